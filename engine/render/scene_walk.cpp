// What rectangles, canvases, transparency groups, masks and sorting overrides pass down the tree.
#include "engine/render/scene_walk.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/vertical_layout_group.h"

namespace {
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that don't meet give a zero size, never a negative one: x spans 0 to 10 and 20 to
  // 30 give x 20, width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

SceneWalk::SceneWalk(Engine& engine, const CameraView& view)
    : engine_(engine), view_(view), kinds_(engine.GetService<ComponentKinds>()) {
  Canvas::AlignCanvases(engine, view);
}

void SceneWalk::Enter(GameObject& object, WalkState& state) {
  const bool parentHasRect = state.hasRect;
  // Only the direct parent counts: an object without a RectTransform hands its children an empty
  // rectangle.
  const Rect parentRect = parentHasRect ? state.rect : Rect{};
  RectTransform* rt = nullptr;
  ContentSizeFitter* fitter = nullptr;
  VerticalLayoutGroup* group = nullptr;
  bool mask = false;
  // One buffer serves the whole walk, so its contents last only until the next object is entered.
  current_.clear();
  state.kinds = 0;
  state.hasRect = false;
  // Set before the components are read, so an outermost canvas on this same object still replaces
  // it.
  if (object.overrideSorting) state.sortingOrder = object.sortingOrder;
  for (auto& owned : object.components()) {
    Component& c = *owned;
    uint32_t k = kinds_.Of(c);
    // Taken before the enabled check: a disabled RectTransform still places the object, though its
    // kind bit is left out.
    if (k & kKindRectTransform) rt = static_cast<RectTransform*>(&c);
    if (!c.enabled()) continue;
    current_.push_back({&c, k});
    state.kinds |= k;
    if (k & kKindCanvas) {
      if (!state.inCanvas) {
        state.inCanvas = true;
        state.sortingOrder = static_cast<Canvas&>(c).sortingOrder;
      }
    } else if (k & kKindCanvasGroup) {
      auto& g = static_cast<CanvasGroup&>(c);
      // Nested groups multiply, so 0.5 inside 0.5 gives 0.25, while hits once switched off stay
      // off further down.
      state.alpha *= g.alpha();
      state.blocksRaycasts = state.blocksRaycasts && g.blocksRaycasts;
    } else if (k & kKindRectMask) {
      mask = true;
    } else if ((k & kKindSizeFitter) && !fitter) {
      fitter = static_cast<ContentSizeFitter*>(&c);
    } else if ((k & kKindLayoutGroup) && !group) {
      group = static_cast<VerticalLayoutGroup*>(&c);
    }
  }
  if (rt) {
    rt->SyncIn(parentRect);
    if (fitter) fitter->FitIn(parentRect);
    state.hasRect = true;
    // Read after the fitter has run, so the layout group and the children get the fitted
    // rectangle.
    state.rect = rt->RectIn({parentRect.width, parentRect.height});
    if (group) group->LayoutIn(state.rect);
  }
  // Comes after the rectangle work, so the transform it reads includes what that work changed.
  state.world = state.world * Affine2D::Of(object.transform());
  if (mask && state.hasRect) {
    ClipToMask(state.world, state.rect, view_, state.clipped, state.clip);
  }
}

void ClipToMask(const Affine2D& world, const Rect& r, const CameraView& view, bool& clipped, Rect& clip) {
  const Vector2 corners[4] = {
      {r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}};
  // The clip is the upright box around all four corners: a 100 by 100 screen square turned 45
  // degrees clips to about 141 by 141.
  Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (Vector2 p : corners) {
    Vector2 w = world.Apply(p);
    Vector2 s = view.WorldToScreen({w.x, w.y, 0}).xy();
    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
  }
  const Rect mask{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  // Until a first mask sets it, `clip` holds no meaningful area to intersect with.
  clip = clipped ? Intersect(clip, mask) : mask;
  clipped = true;
}
