// Lifting a figure out of the world layer into a canvas order, and putting it back.
#include "art/lifted_figure.h"

#include <algorithm>

#include "art/skeleton_art.h"
#include "art/skeleton_art_layer.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"

// Follows the owner's sorting override and moves the figure between the world layer and its
// canvas. LateUpdate calls SetLifted when the override flips, or when the order changes during a
// lift. SetLifted hands over the views and sorting orders, Draw then paints the handed-over views,
// and OnDisable uses the same path to put everything back.
void LiftedFigure::LateUpdate() {
  const bool lift = Owner && Owner->overrideSorting;
  const int order = Owner ? Owner->sortingOrder : 0;
  if (lift != lifted_ || (lift && order != order_)) SetLifted(lift, order);
}

void LiftedFigure::OnDisable() {
  SetLifted(false, 0);
}

void LiftedFigure::SetLifted(bool lifted, int order) {
  if (lifted && !lifted_) {
    // Saved just on the step from ground to lifted: on an order change mid-lift the riders already
    // carry the lifted order, which would overwrite their own.
    riderOrders_.clear();
    for (Canvas* rider : Riders) riderOrders_.push_back(rider ? rider->sortingOrder : 0);
  }
  for (SkeletonAnimation* view : Views)
    if (view) view->inCanvas = lifted;
  if (Canvas* canvas = GetComponent<Canvas>()) canvas->sortingOrder = lifted ? order : 0;
  for (size_t i = 0; i < Riders.size() && i < riderOrders_.size(); ++i)
    if (Riders[i]) Riders[i]->sortingOrder = lifted ? order : riderOrders_[i];
  lifted_ = lifted;
  order_ = order;
}

void LiftedFigure::Draw(Renderer& renderer, const DrawContext& context) {
  if (!lifted_) return;
  const SkeletonArt& art = Engine::Current().GetService<SkeletonArt>();
  std::vector<const SkeletonAnimation*> shown;
  for (const SkeletonAnimation* view : Views)
    if (view && view->Data() && view->visible && view->gameObject().activeInHierarchy())
      shown.push_back(view);
  // Pot under plant, as on the ground.
  std::stable_sort(shown.begin(), shown.end(),
                   [&art](const SkeletonAnimation* a, const SkeletonAnimation* b) {
                     // The sort is stable, so views on one layer keep their order in Views.
                     return art.LayerOf(a->Data()->Name()) < art.LayerOf(b->Data()->Name());
                   });
  for (const SkeletonAnimation* view : shown)
    art.Draw(renderer, view->Data()->Name(), WorldPoseOf(*view, context));
}
