// Collects the views of the animation system each frame and hands each to the painter of its skeleton.
#include "art/skeleton_art_layer.h"

#include <algorithm>
#include <cmath>

#include "art/field_art.h"
#include "art/skeleton_art.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/engine.h"
#include "engine/game_object.h"

// The size follows the vertical scale alone. Of the horizontal scale only the sign counts, as the
// mirror flag, so a view stretched sideways is not drawn wider.
SkeletonPose WorldPoseOf(const SkeletonAnimation& view, const DrawContext& context) {
  const Transform& t = view.transform();
  const Vector3 scale = t.lossyScale();
  SkeletonPose pose;
  pose.skin = view.SkinName();
  pose.animation = view.AnimationName();
  pose.time = view.AnimationTime();
  pose.origin = context.ToScreen(t.position());
  pose.unit = context.view.ScreenPerWorld() * std::fabs(scale.y);
  pose.flipX = scale.x < 0;
  pose.alpha = context.alpha;
  return pose;
}

void SkeletonArtLayer::Draw(Renderer& renderer, const DrawContext& context) {
  Engine& engine = Engine::Current();
  auto* animations = engine.FindService<AnimationSystem>();
  if (!animations) return;
  const SkeletonArt& art = engine.GetService<SkeletonArt>();
  items_.clear();
  animations->ForEachView([&](const SkeletonAnimation& view) {
    // Views in a canvas are skipped because SkeletonGraphic draws them; here they would appear a
    // second time.
    if (!view.Data() || view.inCanvas || !view.gameObject().activeInHierarchy()) return;
    items_.push_back({&view, art.LayerOf(view.Data()->Name()), view.transform().position().y});
  });
  // Within a layer a figure at y 2 is drawn before one at y 1, which then overlaps it. The stable
  // sort leaves figures with equal layer and height in the order ForEachView gave, so their
  // overlap doesn't depend on the sort.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.y > b.y;
  });
  for (const Item& item : items_)
    if (item.view->visible) art.Draw(renderer, item.view->Data()->Name(), WorldPoseOf(*item.view, context));
}

void InstallSkeletonArt(Engine& engine) {
  // The layer stands for the whole installation: once it is found, the lawn isn't added again
  // either.
  if (engine.FindObjectOfType<SkeletonArtLayer>()) return;
  GameObject* object = GameObject::Create("SkeletonArt");
  object->AddComponent<SkeletonArtLayer>();
  engine.Scenes().DontDestroyOnLoad(object);
  GameObject* lawn = GameObject::Create("GardenBackdrop");
  lawn->overrideSorting = true;
  lawn->sortingOrder = GardenBackdrop::kSortingOrder;
  lawn->AddComponent<GardenBackdrop>();
  engine.Scenes().DontDestroyOnLoad(lawn);
}
