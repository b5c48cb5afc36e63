// Vertical stacking of child rectangles.
#include "engine/ui/vertical_layout_group.h"

#include <algorithm>
#include <vector>

#include "engine/ui/rect_transform.h"

namespace {
// Measures and places the active children that have a RectTransform, in child order.
// PreferredHeightIn and LayoutIn gather them through the same helper, so both count the same
// children. Layout takes the object's current rectangle and leaves the work to LayoutIn, which
// sizes all children first, since the stack's total height decides where the first one goes.
std::vector<RectTransform*> LaidOutChildren(const GameObject& object) {
  std::vector<RectTransform*> out;
  for (auto& child : object.children())
    if (child->activeSelf())
      if (RectTransform* rt = RectTransform::Of(*child)) out.push_back(rt);
  return out;
}
}  // namespace

float VerticalLayoutGroup::PreferredHeight() const {
  RectTransform* self = RectTransform::Of(gameObject());
  return PreferredHeightIn(self ? self->size() : Vector2{});
}

float VerticalLayoutGroup::PreferredHeightIn(Vector2 size) const {
  std::vector<RectTransform*> children = LaidOutChildren(gameObject());
  float h = padding.top + padding.bottom;
  if (children.empty()) return h;
  // The early return above matters here: with no children, the unsigned size() - 1 would wrap to a
  // huge number.
  h += spacing * static_cast<float>(children.size() - 1);
  if (!childControlHeight)
    for (RectTransform* c : children) h += c->RectIn(size).height;
  return h;
}

void VerticalLayoutGroup::Layout() {
  if (RectTransform* self = RectTransform::Of(gameObject())) LayoutIn(self->rect());
}

void VerticalLayoutGroup::LayoutIn(const Rect& r) {
  std::vector<RectTransform*> children = LaidOutChildren(gameObject());
  if (children.empty()) return;
  float innerW = r.width - padding.left - padding.right;
  float innerH = r.height - padding.top - padding.bottom;
  float n = static_cast<float>(children.size());
  // With 100 of inner height, spacing 10 and three children, each gets (100 - 20) / 3, about 26.7.
  // Spacing that uses up the height gives 0, not a negative size.
  float sharedH = std::max(0.0f, (innerH - spacing * (n - 1)) / n);

  std::vector<Vector2> sizes;
  sizes.reserve(children.size());
  float total = spacing * (n - 1);
  for (RectTransform* c : children) {
    // A child's own size is worked out against the full rectangle, padding included.
    Rect own = c->RectIn({r.width, r.height});
    Vector2 s{childControlWidth ? innerW : own.width, childControlHeight ? sharedH : own.height};
    sizes.push_back(s);
    total += s.y;
  }
  float h = static_cast<float>(HorizontalOf(childAlignment)) * 0.5f;
  float v = 1.0f - static_cast<float>(VerticalOf(childAlignment)) * 0.5f;  // 0 upper, 1 lower
  // Spare height of 40 puts the stack 0, 20 or 40 below the top padding for upper, middle or lower
  // alignment.
  float y = padding.top + (innerH - total) * v;
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform* c = children[i];
    Vector2 s = sizes[i];
    float x = padding.left + (innerW - s.x) * h;
    // The position is that of the pivot, with y negative downward: a 40 by 20 child at x 10, y 5
    // with a centred pivot goes to (30, -15).
    Vector2 p = c->pivot();
    // Top-left anchors: a child's size is its size delta, its place measured from the top-left corner.
    c->PlaceIn(r, {0, 1}, s, {x + p.x * s.x, -(y + (1 - p.y) * s.y)});
    y += s.y + spacing;
  }
}
