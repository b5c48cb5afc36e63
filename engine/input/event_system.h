// Delivers pointer events to the topmost object under the pointer: interface first, then world colliders.
#pragma once

#include <vector>

#include "engine/engine.h"
#include "engine/handle.h"
#include "engine/input/hit_index.h"
#include "engine/pointer_events.h"

class InputQueue;

// Hits: the topmost interface graphic with raycastTarget (inside a canvas; the last drawn first, see
// DrawKey), else the topmost enabled Collider2D with raycastTarget (by sorting order, then walk order:
// later objects lie on top; depth z is not used). Inactive objects, disabled components, subtrees of a
// CanvasGroup with blocksRaycasts false and points outside a RectMask2D are never hit.
//
// Delivery: down, up, click and the drag events go to the hit object or its nearest ancestor with an
// active, enabled handler for them (every such handler on that object). Click: released over the object
// that took the press, with no drag begun. A drag begins on the nearest IDragHandler once the pointer has
// moved dragThreshold canvas units from the press; a pressed object other than the dragged one then gets
// its pointer up at once. While dragging, the dragged object and its subtree are left out of hit tests,
// so enter and exit report what lies beneath it. Enter and exit go to every object of the hovered chain
// (the hit object and its ancestors) that the pointer newly reaches or leaves, hit object first.
// On release: up, click, end drag, then the hover is tested again without leaving anything out. The
// pointer then stays where it was, as a mouse would, until it moves; a Leave ends the hover (a lifted
// finger, or the mouse leaving the window).
class EventSystem : public EngineService {
 public:
  explicit EventSystem(Engine& engine);
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  static EventSystem& Get() { return Engine::Current().GetService<EventSystem>(); }

  bool enabled = true;
  float dragThreshold = 10;  // canvas units at the reference width (1080)

  // Drains the input queue and delivers; the frame calls it in FramePhase::PointerEvents. Without new
  // input, a pointer held down is tested again so objects moving under it get enter and exit.
  void Process();

  // The topmost hit at a screen position, leaving out `ignore` and its subtree. Answered from a kept
  // list of targets (HitIndex) while the scene holds still, by a full walk otherwise.
  GameObject* Raycast(Vector2 screen, const GameObject* ignore = nullptr) const;
  // Whether an interface graphic lies under the screen position.
  bool IsOverUI(Vector2 screen) const;
  // Raycast by a full walk of the scene, never from the kept target list (the list must agree with it).
  GameObject* RaycastByWalk(Vector2 screen, const GameObject* ignore = nullptr, bool* ui = nullptr) const;
  const HitIndex& hitIndex() const { return index_; }

  GameObject* hovered() const;  // the hit object under the pointer
  GameObject* pressed() const;  // the object that took the press
  GameObject* dragged() const;  // the object being dragged
  bool isDragging() const { return dragging_; }
  const PointerEventData& eventData() const { return data_; }

 private:
  GameObject* RaycastImpl(Vector2 screen, const GameObject* ignore, bool* ui) const;
  GameObject* Walk(const CameraView& view, Vector2 screen, const GameObject* ignore, bool* ui) const;
  void HandleMove(Vector2 position, bool stationary);
  void HandleDown(Vector2 position);
  void HandleUp(Vector2 position);
  void HandleLeave();
  void BeginDrag();
  void UpdateHover(GameObject* hit);
  void ResetPress();
  void RefreshData();
  float ThresholdInScreenUnits() const;

  Engine& engine_;
  InputQueue& queue_;
  // Built once the scene held still between two hit tests; then used until something changes.
  mutable HitIndex index_;
  mutable uint64_t settledVersion_ = ~uint64_t{0};
  mutable int stillWalks_ = 0;  // full walks in a row that found the scene as the one before left it
  mutable int buildAfter_ = 1;
  mutable bool built_ = false;
  mutable uint64_t answersAtBuild_ = 0;
  int systemId_ = 0;
  PointerEventData data_;
  std::vector<Handle<GameObject>> hovered_;  // hit object first, then its ancestors
  Handle<GameObject> press_;
  Handle<GameObject> drag_;
  Vector2 position_;
  bool present_ = false;  // the pointer is on screen
  bool pressedDown_ = false;
  bool dragging_ = false;
};
