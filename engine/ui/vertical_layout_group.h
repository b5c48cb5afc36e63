// Stacks the active children of an interface object from top to bottom.
#pragma once

#include "engine/component.h"
#include "engine/render/renderer.h"

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Children are given top-left anchors and placed one under the other inside the padding, `spacing` apart;
// `childAlignment` places each child across the inner width and the whole stack within the inner height.
// Children without a RectTransform, and inactive ones, take no place.
class VerticalLayoutGroup : public Component {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false;   // children take the inner width
  bool childControlHeight = false;  // children share the inner height equally (less the spacing)

  // Places the children now; the canvas layout pass calls it every frame.
  void Layout();
  // The same, given this object's current rectangle.
  void LayoutIn(const Rect& rect);
  // Padding plus the children's heights and spacing (controlled heights count as 0), for a given width
  // and height of this object (children stretched across it take their size from it).
  float PreferredHeight() const;
  float PreferredHeightIn(Vector2 size) const;
};
