// Building the cached target list and its screen grid, and answering hit tests from it.
#include "engine/input/hit_index.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/input/collider_2d.h"
#include "engine/input/pointer_targets.h"
#include "engine/render/component_kinds.h"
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
  placing_.clear();
  cellsOf_.clear();
  entries_.clear();
  byNode_.clear();
  nodeOf_.clear();
  found_.clear();
  foundCells_.clear();
  path_.clear();
  rects_.clear();
  layout_.clear();
  canvases_.clear();
  groups_.clear();
  colliders_.clear();
  const uint64_t before = PointerScene::version;
  // The walk sees every earlier move; the ones made while it goes down (layout) are taken at the first
  // hit test. Dropped rather than skipped, so that the objects listed so far are listed again.
  PointerScene::DropMoves();
  movesTaken_ = PointerScene::movedBase;
  PointerScene::DropHidden();
  hiddenTaken_ = PointerScene::hiddenBase;
  PointerScene::DropAdded();
  addedTaken_ = PointerScene::addedBase;

  ComponentKinds& kinds = engine.GetService<ComponentKinds>();
  SceneWalk walk(engine, view);
  walk.Run([&](GameObject& object, const WalkState& state,
               uint32_t index) { return Visit(walk, kinds, targets, object, state, index); },
           nullptr, [](const GameObject& object) { return object.pointerTargetsInTree() > 0; });
  for (int32_t n : path_) placing_[static_cast<size_t>(n)].end = static_cast<int32_t>(nodes_.size());
  // Layout that changed a rectangle while the walk went down may have left earlier boxes behind.
  if (PointerScene::version != before) return;

  cellSize_ = 64;
  columns_ = std::max(1, static_cast<int>(std::ceil(view.screenSize.x / cellSize_)));
  rows_ = std::max(1, static_cast<int>(std::ceil(view.screenSize.y / cellSize_)));
  if (!std::isfinite(view.screenSize.x) || !std::isfinite(view.screenSize.y) || columns_ > 4096 ||
      rows_ > 4096)
    columns_ = rows_ = 1;
  // The cells keep their storage from build to build.
  cells_.resize(static_cast<size_t>(columns_) * static_cast<size_t>(rows_));
  Finish(view);
  version_ = PointerScene::version;
  view_ = view;
  activeScene_ = engine.Scenes().GetActiveScene();
  valid_ = true;
}

bool HitIndex::Visit(SceneWalk& walk, ComponentKinds& kinds, PointerTargets& targets, GameObject& object,
                     const WalkState& state, uint32_t index) {
  auto& found = found_;
  auto& path = path_;
  auto& rects = rects_;
  while (!path.empty() && nodes_[static_cast<size_t>(path.back())].object != object.parent()) {
    placing_[static_cast<size_t>(path.back())].end = static_cast<int32_t>(nodes_.size());
    path.pop_back();
  }
  const int32_t node = static_cast<int32_t>(nodes_.size());
  const int32_t parent = path.empty() ? -1 : path.back();
  const bool parentInCanvas = parent >= 0 && nodes_[static_cast<size_t>(parent)].inCanvas;
  object.KeepForPointer();
  nodes_.push_back({&object, parent, object.overrideSorting, object.sortingOrder, state.clipped, state.clip,
                    state.inCanvas, false, state.sortingOrder, false, state.blocksRaycasts});
  placing_.push_back({state.world, state.rect, -1, 0, 0, false});
  rects.push_back({state.hasRect, state.rect});
  path.push_back(node);
  const Rect parentRect = parent >= 0 && rects[static_cast<size_t>(parent)].has
                              ? rects[static_cast<size_t>(parent)].rect
                              : Rect{};
  ContentSizeFitter* fitter = nullptr;
  VerticalLayoutGroup* group = nullptr;
  bool mask = false;
  for (const KindedComponent& kc : walk.components()) {
    Component& c = *kc.component;
    if (kc.kinds & kKindCanvas) {
      auto& canvas = static_cast<Canvas&>(c);
      if (!parentInCanvas) nodes_.back().rootCanvas = true;
      canvases_.push_back({node, &canvas, canvas.sortingOrder});
    } else if (kc.kinds & kKindCanvasGroup) {
      auto& g = static_cast<CanvasGroup&>(c);
      groups_.push_back({node, &g, g.blocksRaycasts ? 1 : 0});
    } else if (kc.kinds & kKindRectMask) {
      mask = true;  // the same choice as the walk's
    } else if ((kc.kinds & kKindSizeFitter) && !fitter) {
      fitter = static_cast<ContentSizeFitter*>(&c);
    } else if ((kc.kinds & kKindLayoutGroup) && !group) {
      group = static_cast<VerticalLayoutGroup*>(&c);
    }
  }
  placing_.back().mask = mask && state.hasRect;
  // The walk ran these on its way in; a hit test from the index runs them again in the same order.
  if (state.hasRect && fitter) layout_.push_back({node, fitter, nullptr, parentRect});
  if (state.hasRect && group) layout_.push_back({node, nullptr, group, state.rect});
  if (!state.blocksRaycasts) return false;
  const DrawKey uiKey = DrawKey::Of(state, index);
  const DrawKey worldKey{0, state.sortingOrder, index};
  auto list = [&](Component& c, uint32_t k) {
    Entry e{&c, node, {}, Shape::Rect, state.world, {}, {}, {}};
    if (k & kKindGraphic) {
      if (!static_cast<Graphic&>(c).raycastTarget) {
        targets.SetAside(c);
        return;
      }
      if (!state.inCanvas || !state.hasRect) return;
      e.key = uiKey;
      e.rect = state.rect;
    } else {
      auto& col = static_cast<Collider2D&>(c);
      if (!col.raycastTarget) {
        targets.SetAside(c);
        return;
      }
      e.key = worldKey;
      e.offset = col.offset;
      if (typeid(col) == typeid(BoxCollider2D)) {
        e.shape = Shape::Box;
        e.size = static_cast<BoxCollider2D&>(col).size;
      } else if (typeid(col) == typeid(CircleCollider2D)) {
        e.shape = Shape::Circle;
        float r = static_cast<CircleCollider2D&>(col).radius;
        e.size = {r, r};
      } else {
        e.shape = Shape::Other;
      }
    }
    found.push_back(e);
  };
  if (state.kinds & (kKindGraphic | kKindCollider))
    for (const KindedComponent& kc : walk.components())
      if (kc.kinds & (kKindGraphic | kKindCollider)) list(*kc.component, kc.kinds);
  // Disabled ones too: hit tests read the switch, so turning one on or off keeps the list.
  for (const auto& owned : object.components())
    if (!owned->enabled())
      if (uint32_t k = kinds.Of(*owned); k & (kKindGraphic | kKindCollider)) list(*owned, k);
  return true;
}

void HitIndex::Finish(const CameraView& view) {
  auto& found = found_;
  // Draw order follows walk order, which node order keeps.
  for (Entry& e : found) e.key.index = static_cast<uint32_t>(e.node);
  auto& order = order_;
  order.resize(found.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  // Highest key first; targets of one object keep their order.
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    if (found[a].key < found[b].key) return false;
    if (found[b].key < found[a].key) return true;
    return a < b;
  });
  for (auto& cell : cells_) cell.clear();
  dead_ = 0;
  entries_.clear();
  cellsOf_.clear();
  colliders_.clear();
  byNode_.resize(found.size());
  for (uint32_t j : order) {
    const uint32_t i = static_cast<uint32_t>(entries_.size());
    byNode_[j] = i;
    entries_.push_back(found[j]);
    Entry& e = entries_.back();
    if (e.shape == Shape::Box || e.shape == Shape::Circle) colliders_.push_back(i);
    const CellRange r = foundCells_.empty() ? Cells(e, view) : foundCells_[j];
    cellsOf_.push_back(r);
    for (int32_t y = r.y0; y <= r.y1; ++y)
      for (int32_t x = r.x0; x <= r.x1; ++x) cells_[static_cast<size_t>(y * columns_ + x)].push_back(i);
  }
  SpanEntries();
}

void HitIndex::SpanEntries() {
  size_t k = 0;
  for (size_t n = 0; n < nodes_.size(); ++n) {
    placing_[n].entriesBegin = static_cast<uint32_t>(k);
    for (; k < byNode_.size() && entries_[byNode_[k]].node == static_cast<int32_t>(n); ++k)
      entries_[byNode_[k]].key.index = static_cast<uint32_t>(n);
    placing_[n].entriesEnd = static_cast<uint32_t>(k);
  }
  nodeOf_.clear();
}

bool HitIndex::TakeAdded(Engine& engine, const CameraView& view, PointerTargets& targets) {
  if (addedTaken_ < PointerScene::addedBase) return false;
  const auto& added = PointerScene::added;
  const size_t from = static_cast<size_t>(addedTaken_ - PointerScene::addedBase);
  if (from == added.size()) return true;
  added_.assign(added.begin() + static_cast<std::ptrdiff_t>(from), added.end());
  PointerScene::DropAdded();
  addedTaken_ = PointerScene::addedBase;
  std::sort(added_.begin(), added_.end());
  added_.erase(std::unique(added_.begin(), added_.end()), added_.end());
  // Out first, wherever they were listed.
  removed_.assign(nodes_.size(), 0);
  bool any = false;
  for (GameObject* object : added_)
    if (int32_t n = NodeOf(object); n >= 0) {
      any = true;
      std::fill(removed_.begin() + n, removed_.begin() + placing_[static_cast<size_t>(n)].end, 1);
    }
  if (any) RemoveMarked();
  // Then in where they are now, each from the topmost one switched on or moved.
  auto find = [&](const GameObject* object) {
    for (size_t n = 0; n < nodes_.size(); ++n)
      if (nodes_[n].object == object) return static_cast<int32_t>(n);
    return int32_t{-1};
  };
  for (GameObject* object : added_) {
    // Nothing to walk where the walk would not go (a parent its last target left).
    if (!object->activeInHierarchy() || !object->pointerTargetsInTree()) continue;
    bool covered = false;
    for (GameObject* a = object->parent(); a && !covered; a = a->parent())
      covered = std::binary_search(added_.begin(), added_.end(), a);
    // Listed again already: from below a parent listed for another.
    if (covered || find(object) >= 0) continue;
    // Parents the build did not reach held no targets then: they come in with it.
    GameObject* top = object;
    int32_t p = -1;
    while (top->parent() && (p = find(top->parent())) < 0) top = top->parent();
    if (p < 0) return false;  // the roots' order is not kept
    if (!Shown(p)) return false;
    if (!nodes_[static_cast<size_t>(p)].walksBelow) continue;
    const uint64_t before = PointerScene::version;
    Insert(engine, view, targets, *top, p);
    if (PointerScene::version != before) return false;
  }
  // Entries taken out leave their slots empty until there are more of those than of the others.
  if (dead_ > 64 && dead_ > byNode_.size()) {
    found_.clear();
    foundCells_.clear();
    for (uint32_t slot : byNode_) {
      found_.push_back(entries_[slot]);
      foundCells_.push_back(cellsOf_[slot]);
    }
    Finish(view);
    foundCells_.clear();
    return true;
  }
  colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(),
                                  [&](uint32_t slot) { return !entries_[slot].component; }),
                   colliders_.end());
  SpanEntries();
  return true;
}

void HitIndex::RemoveMarked() {
  // Where each node goes: the count of those kept before it (which also maps the ends of subtrees).
  auto& at = at_;
  at.resize(nodes_.size() + 1);
  int32_t kept = 0;
  for (size_t n = 0; n < nodes_.size(); ++n) {
    at[n] = kept;
    if (!removed_[n]) ++kept;
  }
  at[nodes_.size()] = kept;
  size_t w = 0;
  for (size_t n = 0; n < nodes_.size(); ++n) {
    if (removed_[n]) continue;
    Node node = nodes_[n];
    if (node.parent >= 0) node.parent = at[static_cast<size_t>(node.parent)];
    Placing place = placing_[n];
    place.end = at[static_cast<size_t>(place.end)];
    nodes_[w] = node;
    placing_[w] = place;
    rects_[w] = rects_[n];
    ++w;
  }
  nodes_.resize(w);
  placing_.resize(w);
  rects_.resize(w);
  w = 0;
  for (uint32_t slot : byNode_) {
    Entry& e = entries_[slot];
    const size_t n = static_cast<size_t>(e.node);
    if (removed_[n]) {
      const CellRange& r = cellsOf_[slot];
      for (int32_t y = r.y0; y <= r.y1; ++y)
        for (int32_t x = r.x0; x <= r.x1; ++x) {
          auto& cell = cells_[static_cast<size_t>(y * columns_ + x)];
          cell.erase(std::lower_bound(cell.begin(), cell.end(), slot));
        }
      e.component = nullptr;
      ++dead_;
      continue;
    }
    e.node = at[n];
    byNode_[w++] = slot;
  }
  byNode_.resize(w);
  auto compact = [&](auto& list) {
    size_t out = 0;
    for (auto& item : list) {
      const size_t n = static_cast<size_t>(item.node);
      if (removed_[n]) continue;
      list[out] = item;
      list[out].node = at[n];
      ++out;
    }
    list.resize(out);
  };
  compact(layout_);
  compact(canvases_);
  compact(groups_);
  nodeOf_.clear();
}

void HitIndex::Insert(Engine& engine, const CameraView& view, PointerTargets& targets, GameObject& top,
                      int32_t parent) {
  // The new nodes go after the subtrees of the siblings before `top`; listed children lie in the order
  // of the parent's children.
  const auto& children = nodes_[static_cast<size_t>(parent)].object->children();
  int32_t pos = parent + 1;
  size_t c = 0;
  for (int32_t n = parent + 1; n < placing_[static_cast<size_t>(parent)].end;
       n = placing_[static_cast<size_t>(n)].end) {
    const GameObject* object = nodes_[static_cast<size_t>(n)].object;
    while (c < children.size() && children[c].get() != object && children[c].get() != &top) ++c;
    if (c == children.size() || children[c].get() == &top) break;
    pos = placing_[static_cast<size_t>(n)].end;
  }
  // A sorting override changed above shows at the next hit test, which orders these nodes again too.
  const Node& p = nodes_[static_cast<size_t>(parent)];
  WalkState state;
  state.world = placing_[static_cast<size_t>(parent)].world;
  state.hasRect = rects_[static_cast<size_t>(parent)].has;
  state.rect = rects_[static_cast<size_t>(parent)].rect;
  state.inCanvas = p.inCanvas;
  state.sortingOrder = p.order;
  state.clipped = p.clipped;
  state.clip = p.clip;

  const int32_t n0 = static_cast<int32_t>(nodes_.size());
  const size_t l0 = layout_.size(), c0 = canvases_.size(), g0 = groups_.size();
  found_.clear();
  path_.assign(1, parent);
  ComponentKinds& kinds = engine.GetService<ComponentKinds>();
  SceneWalk walk(engine, view);
  walk.RunFrom(
      top, state, static_cast<uint32_t>(n0),
      [&](GameObject& object, const WalkState& s, uint32_t index) {
        return Visit(walk, kinds, targets, object, s, index);
      },
      [](const GameObject& object) { return object.pointerTargetsInTree() > 0; });
  for (size_t i = 1; i < path_.size(); ++i)
    placing_[static_cast<size_t>(path_[i])].end = static_cast<int32_t>(nodes_.size());
  path_.clear();
  const int32_t k = static_cast<int32_t>(nodes_.size()) - n0;
  if (k == 0) return;
  // Before `pos` only the parent and those above it change: they hold the new nodes. The old nodes from
  // `pos` on move up by k.
  auto shift = [&](int32_t i) { return i >= pos ? i + k : i; };
  for (int32_t n = parent; n >= 0; n = nodes_[static_cast<size_t>(n)].parent)
    placing_[static_cast<size_t>(n)].end += k;
  for (int32_t n = pos; n < n0; ++n) {
    Node& node = nodes_[static_cast<size_t>(n)];
    node.parent = shift(node.parent);
    placing_[static_cast<size_t>(n)].end += k;
  }
  auto fresh = [&](int32_t i) { return i - n0 + pos; };
  for (int32_t n = n0; n < n0 + k; ++n) {
    Node& node = nodes_[static_cast<size_t>(n)];
    if (node.parent >= n0) node.parent = fresh(node.parent);
    placing_[static_cast<size_t>(n)].end = fresh(placing_[static_cast<size_t>(n)].end);
  }
  std::rotate(nodes_.begin() + pos, nodes_.begin() + n0, nodes_.end());
  std::rotate(placing_.begin() + pos, placing_.begin() + n0, placing_.end());
  std::rotate(rects_.begin() + pos, rects_.begin() + n0, rects_.end());
  // Each list beside the nodes: the old items from `pos` on shift, the new ones go in before them.
  auto place = [&](auto& list, size_t first, bool ordered) {
    size_t q = first;
    for (size_t i = 0; i < first; ++i) {
      if (list[i].node >= pos && q == first) q = i;
      list[i].node = shift(list[i].node);
    }
    for (size_t i = first; i < list.size(); ++i) list[i].node = fresh(list[i].node);
    if (ordered)
      std::rotate(list.begin() + static_cast<std::ptrdiff_t>(q),
                  list.begin() + static_cast<std::ptrdiff_t>(first), list.end());
    return q;
  };
  // New entries take new slots, last in every cell they are in, and their place in node order.
  const size_t q =
      static_cast<size_t>(std::partition_point(byNode_.begin(), byNode_.end(),
                                               [&](uint32_t slot) { return entries_[slot].node < pos; }) -
                          byNode_.begin());
  for (size_t i = q; i < byNode_.size(); ++i) entries_[byNode_[i]].node += k;
  const size_t b0 = byNode_.size();
  for (Entry e : found_) {
    e.node = fresh(e.node);
    const uint32_t slot = static_cast<uint32_t>(entries_.size());
    entries_.push_back(e);
    if (e.shape == Shape::Box || e.shape == Shape::Circle) colliders_.push_back(slot);
    const CellRange r = Cells(e, view);
    cellsOf_.push_back(r);
    for (int32_t y = r.y0; y <= r.y1; ++y)
      for (int32_t x = r.x0; x <= r.x1; ++x) cells_[static_cast<size_t>(y * columns_ + x)].push_back(slot);
    byNode_.push_back(slot);
  }
  std::rotate(byNode_.begin() + static_cast<std::ptrdiff_t>(q),
              byNode_.begin() + static_cast<std::ptrdiff_t>(b0), byNode_.end());
  found_.clear();
  place(layout_, l0, true);
  place(canvases_, c0, false);
  place(groups_, g0, false);
  nodeOf_.clear();
}

HitIndex::CellRange HitIndex::Cells(const Entry& e, const CameraView& view) const {
  const CellRange all{0, 0, columns_ - 1, rows_ - 1};
  Vector2 lo, hi;
  switch (e.shape) {
    case Shape::Rect:
      lo = {e.rect.x, e.rect.y};
      hi = {e.rect.x + e.rect.width, e.rect.y + e.rect.height};
      break;
    case Shape::Box:
      lo = e.offset - e.size * 0.5f;
      hi = e.offset + e.size * 0.5f;
      break;
    case Shape::Circle:
      lo = e.offset - e.size;
      hi = e.offset + e.size;
      break;
    case Shape::Other:
      return all;  // no box: in every cell
  }
  auto toScreen = [&](Vector2 p) { return view.WorldToScreen(e.world.Apply(p)).xy(); };
  Vector2 corners[4] = {toScreen(lo), toScreen({lo.x, hi.y}), toScreen({hi.x, lo.y}), toScreen(hi)};
  Vector2 slo = corners[0], shi = corners[0];
  for (Vector2 p : corners) {
    slo = {std::min(slo.x, p.x), std::min(slo.y, p.y)};
    shi = {std::max(shi.x, p.x), std::max(shi.y, p.y)};
  }
  // Hits are tested exactly in local units; the box only has to hold them despite rounding.
  slo = slo - Vector2{1, 1};
  shi = shi + Vector2{1, 1};
  if (!Finite(slo) || !Finite(shi)) return all;
  return {CellOf(slo.x, columns_), CellOf(slo.y, rows_), CellOf(shi.x, columns_), CellOf(shi.y, rows_)};
}

int HitIndex::CellOf(float v, int count) const {
  const float c = std::floor(v / cellSize_);
  return c < 0 ? 0 : c >= static_cast<float>(count) ? count - 1 : static_cast<int>(c);
}

void HitIndex::PlaceAgain(uint32_t entry, const CameraView& view) {
  CellRange& e = cellsOf_[entry];
  const CellRange now = Cells(entries_[entry], view);
  if (now.x0 == e.x0 && now.y0 == e.y0 && now.x1 == e.x1 && now.y1 == e.y1) return;
  auto inside = [](int32_t x, int32_t y, const CellRange& r) {
    return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1;
  };
  for (int32_t y = e.y0; y <= e.y1; ++y)
    for (int32_t x = e.x0; x <= e.x1; ++x) {
      if (inside(x, y, now)) continue;
      auto& cell = cells_[static_cast<size_t>(y * columns_ + x)];
      cell.erase(std::lower_bound(cell.begin(), cell.end(), entry));
    }
  for (int32_t y = now.y0; y <= now.y1; ++y)
    for (int32_t x = now.x0; x <= now.x1; ++x) {
      if (inside(x, y, e)) continue;
      auto& cell = cells_[static_cast<size_t>(y * columns_ + x)];
      cell.insert(std::lower_bound(cell.begin(), cell.end(), entry), entry);
    }
  e = now;
}

void HitIndex::TakeMoves(const CameraView& view) {
  const auto& moved = PointerScene::moved;
  movedNodes_.clear();
  if (movesTaken_ < PointerScene::movedBase) {
    // Some were dropped unseen: every root is placed again.
    for (size_t n = 0; n < nodes_.size(); n = static_cast<size_t>(placing_[n].end))
      movedNodes_.push_back(static_cast<int32_t>(n));
  } else {
    const size_t from = static_cast<size_t>(movesTaken_ - PointerScene::movedBase);
    if (from == moved.size()) return;
    for (size_t i = from; i < moved.size(); ++i)
      if (int32_t n = NodeOf(moved[i]); n >= 0) movedNodes_.push_back(n);
  }
  // Taken, so that the next move of these objects is listed again.
  PointerScene::DropMoves();
  movesTaken_ = PointerScene::movedBase;
  std::sort(movedNodes_.begin(), movedNodes_.end());
  int32_t done = 0;  // nodes before this are placed again already
  for (int32_t top : movedNodes_) {
    if (top < done) continue;  // inside a subtree placed again
    const int32_t end = placing_[static_cast<size_t>(top)].end;
    for (int32_t n = top; n < end; ++n) {
      Node& node = nodes_[static_cast<size_t>(n)];
      Placing& place = placing_[static_cast<size_t>(n)];
      // What the walk passes down, from the parent's state.
      Affine2D world;
      node.clipped = false;
      node.clip = Rect{};
      if (node.parent >= 0) {
        const Node& parent = nodes_[static_cast<size_t>(node.parent)];
        world = placing_[static_cast<size_t>(node.parent)].world;
        node.clipped = parent.clipped;
        node.clip = parent.clip;
      }
      place.world = world * Affine2D::Of(node.object->transform());
      if (place.mask) ClipToMask(place.world, place.rect, view, node.clipped, node.clip);
      for (uint32_t k = place.entriesBegin; k < place.entriesEnd; ++k) {
        const uint32_t entry = byNode_[k];
        entries_[entry].world = place.world;
        PlaceAgain(entry, view);
      }
    }
    done = end;
  }
}

int32_t HitIndex::NodeOf(const GameObject* object) {
  if (nodeOf_.empty()) {
    for (size_t n = 0; n < nodes_.size(); ++n) nodeOf_.push_back({nodes_[n].object, static_cast<int32_t>(n)});
    std::sort(nodeOf_.begin(), nodeOf_.end());
  }
  // Objects the walk never reached (inactive, below a group that lets the pointer through) hold nothing
  // to hit; the pointer is only compared, never followed.
  auto it =
      std::lower_bound(nodeOf_.begin(), nodeOf_.end(), std::pair<const GameObject*, int32_t>{object, -1});
  return it != nodeOf_.end() && it->first == object ? it->second : -1;
}

void HitIndex::TakeHidden() {
  const auto& hidden = PointerScene::hidden;
  if (hiddenTaken_ < PointerScene::hiddenBase) {
    // Some were dropped unseen. While the version holds every listed object lives, and one switched on
    // again or moved is in PointerScene::added, walked again after this; so marking the inactive ones is
    // enough.
    for (Node& node : nodes_)
      if (!node.object->activeInHierarchy()) node.hidden = true;
  } else {
    for (size_t i = static_cast<size_t>(hiddenTaken_ - PointerScene::hiddenBase); i < hidden.size(); ++i)
      if (int32_t n = NodeOf(hidden[i]); n >= 0) nodes_[static_cast<size_t>(n)].hidden = true;
  }
  PointerScene::DropHidden();
  hiddenTaken_ = PointerScene::hiddenBase;
  // Those to be walked again are out until then, so that nothing runs the layout they had.
  const auto& added = PointerScene::added;
  for (size_t i = static_cast<size_t>(addedTaken_ - PointerScene::addedBase); i < added.size(); ++i)
    if (int32_t n = NodeOf(added[i]); n >= 0) nodes_[static_cast<size_t>(n)].hidden = true;
}

bool HitIndex::Shown(int32_t n) const {
  for (; n >= 0; n = nodes_[static_cast<size_t>(n)].parent)
    if (nodes_[static_cast<size_t>(n)].hidden) return false;
  return true;
}

bool HitIndex::ShapeHolds(const Entry& e) const {
  auto& col = static_cast<const Collider2D&>(*e.component);
  if (col.offset != e.offset) return false;
  if (e.shape == Shape::Box) return static_cast<const BoxCollider2D&>(col).size == e.size;
  return static_cast<const CircleCollider2D&>(col).radius == e.size.x;
}

bool HitIndex::StillHolds(Engine& engine, const CameraView& view, PointerTargets& targets) {
  // A changed scene or view, or switched-on subtrees another kept list took unseen by this one.
  if (PointerScene::version != version_ || !SameView(view, view_) ||
      engine.Scenes().GetActiveScene() != activeScene_ || addedTaken_ < PointerScene::addedBase)
    return false;
  // What the full walk does before it looks at anything: place the canvases, then the layout (where it
  // still goes).
  TakeHidden();
  Canvas::AlignCanvases(engine, view);
  if (PointerScene::version != version_) return false;
  for (const Layout& l : layout_) {
    if (!Shown(l.node)) continue;
    if (l.fitter)
      l.fitter->FitIn(l.in);
    else
      l.group->LayoutIn(l.in);
    if (PointerScene::version != version_) return false;
  }
  for (auto& w : canvases_)
    if (w.component->sortingOrder != w.value && !Resort(w)) return false;
  for (const auto& w : groups_)
    if ((w.component->blocksRaycasts ? 1 : 0) != w.value) return false;
  for (uint32_t i : colliders_)
    if (!ShapeHolds(entries_[i])) return false;
  TakeMoves(view);
  return TakeAdded(engine, view, targets);
}

bool HitIndex::Query(Engine& engine, const CameraView& view, Vector2 screen, const GameObject* ignore,
                     PointerTargets& targets, Hit& hit) {
  if (!valid_) return false;
  if (!StillHolds(engine, view, targets)) {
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
  const auto& cell =
      cells_[static_cast<size_t>(CellOf(screen.y, rows_) * columns_ + CellOf(screen.x, columns_))];
  // The highest key wins (one key is one object, so ties give the same answer). A sorting override found
  // changed on a candidate's way down gives its subtree new keys before the candidate's is compared; any
  // candidate whose key that changes has the same node on its way, so none was compared before.
  bool have = false;
  DrawKey bestKey;
  for (uint32_t i : cell) {
    const Entry& e = entries_[i];
    bool reached = true;
    for (int32_t n = e.node; n >= 0; n = nodes_[static_cast<size_t>(n)].parent) {
      const Node& node = nodes_[static_cast<size_t>(n)];
      const GameObject& o = *node.object;
      if (o.overrideSorting != node.overrideSorting ||
          (node.overrideSorting && o.sortingOrder != node.sortingOrder))
        Reorder(n);
      if (&o == ignore || node.hidden || (node.clipped && !node.clip.Contains(screen))) reached = false;
    }
    if (!reached || (have && !(bestKey < e.key))) continue;
    Component& c = *e.component;
    if (!c.enabled()) continue;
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
    bestKey = e.key;
    have = true;
  }
  hit = best;
  ++answers_;
  return true;
}

bool HitIndex::Resort(Watched<Canvas>& w) {
  w.value = w.component->sortingOrder;
  Node& node = nodes_[static_cast<size_t>(w.node)];
  // Only a root canvas gives its subtree an order; one canvas there, so that it is the one that does.
  if (!node.rootCanvas) return true;
  for (const auto& other : canvases_)
    if (other.node == w.node && &other != &w) return false;
  node.order = w.value;
  Reorder(w.node);
  return true;
}

void HitIndex::Reorder(int32_t top) {
  Node& changed = nodes_[static_cast<size_t>(top)];
  changed.overrideSorting = changed.object->overrideSorting;
  changed.sortingOrder = changed.object->sortingOrder;
  // Nodes lie in walk order, so each parent is done before its children.
  const int32_t end = placing_[static_cast<size_t>(top)].end;
  for (int32_t n = top; n < end; ++n) {
    Node& node = nodes_[static_cast<size_t>(n)];
    if (!node.rootCanvas)
      node.order = node.overrideSorting ? node.sortingOrder
                   : node.parent >= 0   ? nodes_[static_cast<size_t>(node.parent)].order
                                        : 0;
    const Placing& place = placing_[static_cast<size_t>(n)];
    for (uint32_t k = place.entriesBegin; k < place.entriesEnd; ++k)
      entries_[byNode_[k]].key.sortingOrder = node.order;
  }
}
