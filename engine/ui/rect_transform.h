// The layout rectangle of an interface object: anchors in the parent's rectangle, pivot, position and size.
#pragma once

#include <array>
#include <string>

#include "engine/component.h"
#include "engine/math.h"

// Units are the parent's local units (canvas units under a canvas), y up. The parent rectangle is the
// parent object's RectTransform (none: an empty rectangle at the parent's origin). The anchors pick a
// point or a stretch in it (0..1 on each axis); the rectangle's size is the stretch plus sizeDelta; the
// pivot (0..1 within the rectangle) is the object's origin, placed at the anchor reference point plus
// anchoredPosition. The object's Transform local position is kept equal to that pivot position: moving the
// Transform directly (tweens, SetParent keeping the world position) moves anchoredPosition with it, and a
// parent that changes size moves its children as their anchors say the next time they are read or the
// canvases update.
class RectTransform final : public Component {
 public:
  // An active object with a RectTransform, under `parent` (or a root of the scene being built).
  static RectTransform* Create(std::string name, GameObject* parent = nullptr);
  // The RectTransform of `object`, or null.
  static RectTransform* Of(const GameObject& object);

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition();
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  // Sets sizeDelta so that the rectangle gets this size under the current anchors.
  void SetSize(Vector2 size);

  // The rectangle in local units relative to the pivot: x = -pivot.x * width, ...
  Rect rect() const;
  Vector2 size() const;
  // Corners in world units: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetWorldCorners();

  // Brings the Transform in line with the anchors (see above); layout passes call it top-down.
  void Sync() { Resync(ParentRect()); }
  // For walks that already know the parent's rectangle: only acts when it changed since the last sync.
  void SyncIn(const Rect& parentRect);
  Rect RectIn(Vector2 parentSize) const;
  // Layout groups: sets point anchors, size and position at once inside a known parent rectangle; nothing
  // is written when the rectangle is already there.
  void PlaceIn(const Rect& parentRect, Vector2 anchor, Vector2 sizeDelta, Vector2 anchoredPosition);

 private:
  // Hit tests cache what lies under the pointer; a new rectangle above a target must say so.
  void NoteChange(bool differs) const;
  Rect ParentRect() const;
  void Resync(const Rect& parentRect);
  Vector2 AnchorReference(const Rect& parentRect) const;
  void WritePosition(const Rect& parentRect);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  Vector2 anchoredPosition_;
  Vector2 written_;      // the local position last written, to notice outside moves
  Rect syncedIn_;        // the parent rectangle of the last sync
  bool synced_ = false;  // before the first sync the Transform's position is the truth
};
