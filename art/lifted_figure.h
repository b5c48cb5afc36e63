// A battlefield figure lifted over the interface while its object asks to be drawn on top (a dragged plant).
#pragma once

#include <vector>

#include "engine/render/renderable.h"

class Canvas;
class GameObject;
class SkeletonAnimation;

// Sits on a world canvas under the figure's object. While `Owner` has overrideSorting set, the `Views`
// leave the world's figures and are drawn here, in that canvas at the owner's sorting order, so the
// figure passes over slot locks, prices and labels; the `Riders` (the figure's own labels) take the same
// order and, built after this canvas, stay on top of it. Without the override it draws nothing.
class LiftedFigure : public Renderable {
 public:
  GameObject* Owner = nullptr;
  std::vector<SkeletonAnimation*> Views;
  std::vector<Canvas*> Riders;

  void LateUpdate() override;
  void OnDisable() override;
  void Draw(Renderer& renderer, const DrawContext& context) override;

 private:
  void SetLifted(bool lifted, int order);
  bool lifted_ = false;
  int order_ = 0;
  std::vector<int> riderOrders_;  // the riders' own orders, given back when the figure is put down
};
