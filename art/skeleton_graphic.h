// A skeleton view shown inside an interface canvas: drawn in the canvas's order, sized by its rectangle.
#pragma once

#include "engine/ui/graphic.h"

class SkeletonAnimation;

// Sits beside a SkeletonAnimation and draws it through the skeleton's art, centred in this rectangle with
// one figure unit spanning the rectangle's height. The world layer leaves such views alone.
class SkeletonGraphic : public Graphic {
 public:
  void Awake() override;
  void Draw(Renderer& renderer, const DrawContext& context) override;

 protected:
  void OnBeforeAwake() override;

 private:
  SkeletonAnimation* view_ = nullptr;
};
