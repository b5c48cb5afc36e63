// The one walk over the scenes that drawing and pointer hits share, so both agree on what lies on top.
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/render/affine.h"
#include "engine/render/camera.h"
#include "engine/render/component_kinds.h"

// What an object inherits from above: its placement, whether it is interface (under a canvas), its
// sorting order (a root canvas's order, replaced by the nearest object with overrideSorting), the alpha
// and hit switch of transparency groups, and the clip of masks (screen units).
struct WalkState {
  Affine2D world;
  uint32_t kinds = 0;    // ComponentKind bits of the object's enabled components
  bool hasRect = false;  // the object has a RectTransform; `rect` is its local rectangle
  Rect rect;
  bool inCanvas = false;
  int sortingOrder = 0;
  float alpha = 1;
  bool blocksRaycasts = true;
  bool clipped = false;
  Rect clip;

  bool ClipContains(Vector2 screen) const { return !clipped || clip.Contains(screen); }
};

// Narrows a clip to a mask on the local rectangle `r` placed by `world`, as the walk does below a mask.
void ClipToMask(const Affine2D& world, const Rect& r, const CameraView& view, bool& clipped, Rect& clip);

// Drawing order, lowest first: world objects before interface, then by sorting order, then by walk index
// (active scene before the persistent one; parents before children; siblings in order). Hits take the
// reverse: the last drawn is on top.
struct DrawKey {
  int layer = 0;  // 0 world, 1 interface
  int sortingOrder = 0;
  uint32_t index = 0;

  bool operator<(const DrawKey& o) const {
    if (layer != o.layer) return layer < o.layer;
    if (sortingOrder != o.sortingOrder) return sortingOrder < o.sortingOrder;
    return index < o.index;
  }
  static DrawKey Of(const WalkState& s, uint32_t index) {
    return {s.inCanvas ? 1 : 0, s.sortingOrder, index};
  }
};

struct KindedComponent {
  Component* component;
  uint32_t kinds;
};

// Before walking, screen canvases are placed in front of the camera. On the way down every RectTransform
// is brought in line with its parent, its size fitter and layout group run, so placements read during the
// walk are current (the same work as Canvas::UpdateCanvases, done in the one pass).
class SceneWalk {
 public:
  SceneWalk(Engine& engine, const CameraView& view);

  // Visits every active object of the active and the persistent scene, depth first, leaving out `skip`
  // and everything below it: visit(GameObject&, const WalkState&, uint32_t index). During the visit,
  // components() lists the object's enabled components with their kinds. A visit that returns false
  // leaves out what lies below the object, and so does `enter(const GameObject&)` returning false for it
  // and all below it; indices stay in walk order. Layout is brought up to date only where the walk goes.
  template <class Visit>
  void Run(Visit&& visit, const GameObject* skip = nullptr) {
    Run(visit, skip, [](const GameObject&) { return true; });
  }
  template <class Visit, class EnterIf>
  void Run(Visit&& visit, const GameObject* skip, EnterIf&& enter) {
    index_ = 0;
    WalkState top;
    if (Scene* active = engine_.Scenes().GetActiveScene()) RunScene(*active, top, visit, skip, enter);
    RunScene(engine_.Scenes().Persistent(), top, visit, skip, enter);
  }
  // The same walk over one object's subtree, given the state its parent passes down and the index it
  // starts from.
  template <class Visit, class EnterIf>
  void RunFrom(GameObject& object, const WalkState& parent, uint32_t index, Visit&& visit, EnterIf&& enter) {
    index_ = index;
    Walk(object, parent, visit, nullptr, enter);
  }
  std::span<const KindedComponent> components() const { return current_; }

 private:
  template <class Visit, class EnterIf>
  void RunScene(Scene& scene, const WalkState& top, Visit& visit, const GameObject* skip, EnterIf& enter) {
    const auto& roots = scene.roots();
    for (size_t i = 0; i < roots.size(); ++i) Walk(*roots[i], top, visit, skip, enter);
  }
  template <class Visit, class EnterIf>
  void Walk(GameObject& object, const WalkState& parent, Visit& visit, const GameObject* skip,
            EnterIf& enter) {
    if (!object.activeInHierarchy() || &object == skip || !enter(std::as_const(object))) return;
    WalkState state = parent;
    Enter(object, state);
    using Result = decltype(visit(object, static_cast<const WalkState&>(state), index_));
    if constexpr (std::is_same_v<Result, bool>) {
      if (!visit(object, static_cast<const WalkState&>(state), index_++)) return;
    } else {
      visit(object, static_cast<const WalkState&>(state), index_++);
    }
    const auto& children = object.children();
    for (size_t i = 0; i < children.size(); ++i) Walk(*children[i], state, visit, skip, enter);
  }
  // Turns the parent's state (in `state`) into this object's.
  void Enter(GameObject& object, WalkState& state);

  Engine& engine_;
  CameraView view_;
  ComponentKinds& kinds_;
  std::vector<KindedComponent> current_;
  uint32_t index_ = 0;
};
