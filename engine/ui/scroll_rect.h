// A scroll view: content moved inside a viewport by dragging, held within the content's bounds.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/pointer_events.h"

class RectTransform;

// The content never leaves the viewport's bounds (clamped scrolling); content shorter than the viewport
// sits at its top (and at its left, scrolling sideways). After a drag it glides on (inertia) on real time,
// so lists scroll while the game is paused. Add a RectMask2D to the viewport to clip the rows.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // null: this object's rectangle
  bool vertical = true;
  bool horizontal = false;
  bool inertia = true;
  float decelerationRate = 0.135f;  // speed kept after one second
  // The normalized position, whenever the content moved.
  Event<Vector2> onValueChanged;

  // 0 at the bottom, 1 at the top (1 also when everything fits).
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  // 0 at the left, 1 at the right (0 when everything fits).
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);

  // The content anchored position that puts `target` (a rectangle in the content) at the top of the view:
  // (content's x, content y - target y), both positions taken in this scroll view's local space. Exact
  // when the content's pivot is at the viewport's top at anchored y 0, as for a top-anchored list.
  Vector2 SnapPosition(const RectTransform& target) const;
  // Updates the layout, moves the content there, stops any glide and clamps.
  void SnapTo(const RectTransform& target);

  bool dragging() const { return dragging_; }
  Vector2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  // Pulls the content back within bounds now.
  void Clamp();

  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;
  void LateUpdate() override;

 private:
  struct Bounds {
    Vector2 min, max;
  };
  RectTransform* View() const;
  Rect ViewRect() const;
  Bounds ContentBounds() const;  // in the view's local space
  Vector2 ClampOffset() const;   // view units
  Vector2 ClampOffsetFor(const Rect& view, const Bounds& c) const;
  static Vector2 NormalizedFor(const Rect& view, const Bounds& c);
  void MoveContentBy(Vector2 viewDelta);
  Vector2 ScreenToView(Vector2 screen) const;
  Vector2 NormalizedPosition() const;
  void NotifyIfMoved();
  void NotifyIfMoved(Vector2 normalized);

  bool dragging_ = false;
  Vector2 dragStartPointer_;
  Vector2 dragStartContent_;
  Vector2 velocity_;  // content units per real second
  Vector2 lastContent_;
  bool haveLast_ = false;
  Vector2 lastNormalized_{-1, -1};
};
