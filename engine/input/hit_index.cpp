// Building the cached target list and its screen grid, and answering hit tests from it.
#include "engine/input/hit_index.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/input/collider_2d.h"
#include "engine/input/pointer_targets.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/vertical_layout_group.h"

namespace {
bool SameView(const CameraView& a, const CameraView& b) {
  return a.position == b.position && a.orthographicSize == b.orthographicSize && a.screenSize == b.screenSize;
}
bool Finite(Vector2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

void HitIndex::Build(Engine& engine, const CameraView& view, PointerTargets& targets) {
  valid_ = false;
  nodes_.clear();
  entries_.clear();
  layout_.clear();
  canvases_.clear();
  groups_.clear();
  colliders_.clear();
  everywhere_.clear();
  const uint64_t before = PointerScene::version;

  struct Found {
    Entry entry;
    Vector2 lo, hi;  // screen box; non-finite: everywhere
  };
  std::vector<Found> found;
  std::vector<int32_t> path;  // nodes from the root down to the last visited object
  struct NodeRect {
    bool has;
    Rect rect;
  };
  std::vector<NodeRect> rects;
  SceneWalk walk(engine, view);
  auto toScreen = [&](const Affine2D& m, Vector2 p) { return view.WorldToScreen(m.Apply(p)).xy(); };
  auto visit = [&](GameObject& object, const WalkState& state, uint32_t index) {
    while (!path.empty() && nodes_[static_cast<size_t>(path.back())].object != object.parent())
      path.pop_back();
    const int32_t node = static_cast<int32_t>(nodes_.size());
    const int32_t parent = path.empty() ? -1 : path.back();
    nodes_.push_back(
        {&object, parent, object.overrideSorting, object.sortingOrder, state.clipped, state.clip});
    rects.push_back({state.hasRect, state.rect});
    path.push_back(node);
    const Rect parentRect = parent >= 0 && rects[static_cast<size_t>(parent)].has
                                ? rects[static_cast<size_t>(parent)].rect
                                : Rect{};
    ContentSizeFitter* fitter = nullptr;
    VerticalLayoutGroup* group = nullptr;
    for (const KindedComponent& kc : walk.components()) {
      Component& c = *kc.component;
      if (kc.kinds & kKindCanvas) {
        auto& canvas = static_cast<Canvas&>(c);
        canvases_.push_back({c.handle(), &canvas, canvas.sortingOrder});
      } else if (kc.kinds & kKindCanvasGroup) {
        auto& g = static_cast<CanvasGroup&>(c);
        groups_.push_back({c.handle(), &g, g.blocksRaycasts ? 1 : 0});
      } else if ((kc.kinds & kKindSizeFitter) && !fitter) {
        fitter = static_cast<ContentSizeFitter*>(&c);
      } else if ((kc.kinds & kKindLayoutGroup) && !group) {
        group = static_cast<VerticalLayoutGroup*>(&c);
      }
    }
    // The walk ran these on its way in; a hit test from the index runs them again in the same order.
    if (state.hasRect && fitter) layout_.push_back({fitter->handle(), fitter, nullptr, parentRect});
    if (state.hasRect && group) layout_.push_back({group->handle(), nullptr, group, state.rect});
    if (!state.blocksRaycasts) return false;
    if (!(state.kinds & (kKindGraphic | kKindCollider))) return true;
    const DrawKey uiKey = DrawKey::Of(state, index);
    const DrawKey worldKey{0, state.sortingOrder, index};
    for (const KindedComponent& kc : walk.components()) {
      Component& c = *kc.component;
      if (!(kc.kinds & (kKindGraphic | kKindCollider))) continue;
      Entry e{&c, node, {}, Shape::Rect, state.world, {}, {}, {}};
      Vector2 lo, hi;
      if (kc.kinds & kKindGraphic) {
        if (!static_cast<Graphic&>(c).raycastTarget) {
          targets.SetAside(c);
          continue;
        }
        if (!state.inCanvas || !state.hasRect) continue;
        e.key = uiKey;
        e.rect = state.rect;
        lo = {state.rect.x, state.rect.y};
        hi = {state.rect.x + state.rect.width, state.rect.y + state.rect.height};
      } else {
        auto& col = static_cast<Collider2D&>(c);
        if (!col.raycastTarget) {
          targets.SetAside(c);
          continue;
        }
        e.key = worldKey;
        e.offset = col.offset;
        if (typeid(col) == typeid(BoxCollider2D)) {
          e.shape = Shape::Box;
          e.size = static_cast<BoxCollider2D&>(col).size;
          lo = e.offset - e.size * 0.5f;
          hi = e.offset + e.size * 0.5f;
        } else if (typeid(col) == typeid(CircleCollider2D)) {
          e.shape = Shape::Circle;
          float r = static_cast<CircleCollider2D&>(col).radius;
          e.size = {r, r};
          lo = e.offset - e.size;
          hi = e.offset + e.size;
        } else {
          e.shape = Shape::Other;
        }
      }
      Found f{e, {NAN, NAN}, {NAN, NAN}};
      if (e.shape != Shape::Other) {
        Vector2 corners[4] = {toScreen(e.world, lo), toScreen(e.world, {lo.x, hi.y}),
                              toScreen(e.world, {hi.x, lo.y}), toScreen(e.world, hi)};
        f.lo = f.hi = corners[0];
        for (Vector2 p : corners) {
          f.lo = {std::min(f.lo.x, p.x), std::min(f.lo.y, p.y)};
          f.hi = {std::max(f.hi.x, p.x), std::max(f.hi.y, p.y)};
        }
        // Hits are tested exactly in local units; the box only has to hold them despite rounding.
        f.lo = f.lo - Vector2{1, 1};
        f.hi = f.hi + Vector2{1, 1};
      }
      found.push_back(f);
    }
    return true;
  };
  walk.Run(visit, nullptr, [](const GameObject& object) { return object.pointerTargetsInTree() > 0; });
  // Layout that moved something while the walk went down may have left earlier boxes behind.
  if (PointerScene::version != before) return;

  std::stable_sort(found.begin(), found.end(),
                   [](const Found& a, const Found& b) { return b.entry.key < a.entry.key; });
  cellSize_ = 64;
  columns_ = std::max(1, static_cast<int>(std::ceil(view.screenSize.x / cellSize_)));
  rows_ = std::max(1, static_cast<int>(std::ceil(view.screenSize.y / cellSize_)));
  if (!std::isfinite(view.screenSize.x) || !std::isfinite(view.screenSize.y) || columns_ > 4096 ||
      rows_ > 4096)
    columns_ = rows_ = 1;
  cells_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), {});
  for (const Found& f : found) {
    const uint32_t i = static_cast<uint32_t>(entries_.size());
    entries_.push_back(f.entry);
    if (f.entry.shape == Shape::Box || f.entry.shape == Shape::Circle) colliders_.push_back(i);
    if (Finite(f.lo) && Finite(f.hi))
      Place(i, f.lo, f.hi);
    else
      Place(i, {-INFINITY, -INFINITY}, {INFINITY, INFINITY});
  }
  version_ = PointerScene::version;
  view_ = view;
  activeScene_ = engine.Scenes().GetActiveScene();
  valid_ = true;
}

void HitIndex::Place(uint32_t entry, Vector2 lo, Vector2 hi) {
  auto cell = [&](float v, int count) {
    float c = std::floor(v / cellSize_);
    return c < 0 ? 0 : c >= static_cast<float>(count) ? count - 1 : static_cast<int>(c);
  };
  const int x0 = cell(lo.x, columns_), x1 = cell(hi.x, columns_);
  const int y0 = cell(lo.y, rows_), y1 = cell(hi.y, rows_);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) cells_[static_cast<size_t>(y * columns_ + x)].push_back(entry);
}

bool HitIndex::ShapeHolds(const Entry& e) const {
  auto& col = static_cast<const Collider2D&>(*e.component);
  if (col.offset != e.offset) return false;
  if (e.shape == Shape::Box) return static_cast<const BoxCollider2D&>(col).size == e.size;
  return static_cast<const CircleCollider2D&>(col).radius == e.size.x;
}

bool HitIndex::StillHolds(Engine& engine, const CameraView& view) {
  if (PointerScene::version != version_ || !SameView(view, view_) ||
      engine.Scenes().GetActiveScene() != activeScene_)
    return false;
  // What the full walk does before it looks at anything: place the canvases, then the layout.
  Canvas::AlignCanvases(engine, view);
  if (PointerScene::version != version_) return false;
  for (const Layout& l : layout_) {
    if (!l.alive) return false;
    if (l.fitter)
      l.fitter->FitIn(l.in);
    else
      l.group->LayoutIn(l.in);
    if (PointerScene::version != version_) return false;
  }
  for (const auto& w : canvases_)
    if (!w.alive || w.component->sortingOrder != w.value) return false;
  for (const auto& w : groups_)
    if (!w.alive || (w.component->blocksRaycasts ? 1 : 0) != w.value) return false;
  for (uint32_t i : colliders_)
    if (!ShapeHolds(entries_[i])) return false;
  return true;
}

bool HitIndex::Query(Engine& engine, const CameraView& view, Vector2 screen, const GameObject* ignore,
                     PointerTargets& targets, Hit& hit) {
  if (!valid_) return false;
  if (!StillHolds(engine, view)) {
    valid_ = false;
    return false;
  }
  Hit best;
  if (!Finite(screen)) {
    hit = best;  // nothing holds such a point
    ++answers_;
    return true;
  }
  const Vector2 world = view.ScreenToWorld({screen.x, screen.y, 0}).xy();
  auto cell = [&](float v, int count) {
    float c = std::floor(v / cellSize_);
    return c < 0 ? 0 : c >= static_cast<float>(count) ? count - 1 : static_cast<int>(c);
  };
  const auto& candidates =
      cells_[static_cast<size_t>(cell(screen.y, rows_) * columns_ + cell(screen.x, columns_))];
  bool have = false;
  for (uint32_t i : candidates) {
    const Entry& e = entries_[i];
    // The sorting overrides on the way down decide the order of everything here, hit or not.
    bool reached = true;
    for (int32_t n = e.node; n >= 0; n = nodes_[static_cast<size_t>(n)].parent) {
      const Node& node = nodes_[static_cast<size_t>(n)];
      const GameObject& o = *node.object;
      if (o.overrideSorting != node.overrideSorting ||
          (node.overrideSorting && o.sortingOrder != node.sortingOrder)) {
        valid_ = false;
        return false;
      }
      if (&o == ignore || (node.clipped && !node.clip.Contains(screen))) reached = false;
    }
    if (have || !reached) continue;
    Component& c = *e.component;
    Vector2 local;
    if (e.shape == Shape::Rect) {
      auto& g = static_cast<Graphic&>(c);
      if (!g.raycastTarget) {
        targets.SetAside(c);
        continue;
      }
      if (!g.visible || !e.world.ApplyInverse(world, local) || !e.rect.Contains(local)) continue;
    } else {
      auto& col = static_cast<Collider2D&>(c);
      if (!col.raycastTarget) {
        targets.SetAside(c);
        continue;
      }
      if (!e.world.ApplyInverse(world, local) || !col.ContainsLocal(local)) continue;
    }
    best = {nodes_[static_cast<size_t>(e.node)].object, e.key.layer == 1};
    have = true;
  }
  hit = best;
  ++answers_;
  return true;
}
