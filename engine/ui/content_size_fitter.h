// Sizes an interface object to the preferred height of the vertical layout group on the same object.
#pragma once

#include "engine/component.h"

class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode verticalFit = FitMode::PreferredSize;

  // Resizes now; the canvas layout pass calls it every frame, before the layout group places children.
  void Fit();
  // The same, given the parent's rectangle.
  void FitIn(const Rect& parentRect);
};
