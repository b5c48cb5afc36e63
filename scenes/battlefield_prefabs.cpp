// Plant and glow-tile builders.
#include "scenes/battlefield_prefabs.h"

#include "art/lifted_figure.h"
#include "battlefield/plant_controller.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/bone_follower.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/engine.h"
#include "engine/prefab.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/bullet_prefab.h"
#include "scenes/scene_kit.h"
#include "shell/clock_process.h"

namespace BattlefieldPrefabs {

// Builds the plant with its pot, the gold clock and the glow tile in code. The three getters each
// hold one function-local static Prefab that pairs a name with a build function, so callers always
// get the same object and may keep its address. A build function receives a root and adds
// components, world canvases and pictures under it. Within the plant the skeleton views come
// first, because the shot anchors and the lifted figure point at them. Loading a skeleton needs
// the engine's AnimationSystem service.
SkeletonAnimation* SkeletonView(GameObject* parent, const char* name, std::string_view path) {
  GameObject* object = GameObject::Create(name, parent);
  auto* view = object->AddComponent<SkeletonAnimation>();
  view->skeletonDataAsset = Engine::Current().GetService<AnimationSystem>().LoadSkeleton(path);
  return view;
}

namespace {

// Gives back the anchor's transform and writes its follower through the last parameter, so one
// call fills a pair of plant fields. The follower takes the bone's position but not its rotation.
Transform* ShotAnchor(GameObject* root, SkeletonAnimation* plant, const char* name, const char* bone,
                      BoneFollower** follower) {
  GameObject* anchor = GameObject::Create(name, root);
  *follower = anchor->AddComponent<BoneFollower>();
  (*follower)->SetSkeletonAnimation(plant);
  (*follower)->SetBone(bone);
  (*follower)->positionOnly = true;
  return &anchor->transform();
}

void BuildPlant(GameObject& root) {
  auto* plant = root.AddComponent<PlantController>();
  // The touch area sits on a canvas drawn above the slot's own (order 2), whose buy button covers the slot.
  GameObject* touch = &SceneKit::WorldCanvas(&root, "TouchCanvas", {1.6f, 1.6f}, 3)->gameObject();
  // Fully transparent, yet left as a raycast target, so it catches touches without being seen.
  // Canvas sizes are in world units and picture sizes run at 100 to one, so 160 fills the 1.6
  // canvas.
  SceneKit::Picture(touch, "TouchArea", "", {0, 0}, {160, 160}, Color::clear());
  plant->SkePlant = SkeletonView(&root, "Plant", "animations/plant");
  plant->SkePot = SkeletonView(&root, "Pot", "animations/pot");
  plant->TfBullet = ShotAnchor(&root, plant->SkePlant, "TfBullet", "bullet", &plant->BulletFollowBone);
  plant->TfBullet2 = ShotAnchor(&root, plant->SkePlant, "TfBullet2", "bullet2", &plant->BulletFollowBone2);
  plant->TfBullet3 = ShotAnchor(&root, plant->SkePlant, "TfBullet3", "bullet3", &plant->BulletFollowBone3);
  // Keeping the address is fine because the prefab is a function-local static that lasts until the
  // program ends.
  plant->PfBullet = &BulletPrefab::Bullet();
  plant->SpeedBullet = 12;  // world units per second
  // While dragged the figure is drawn over the slots' locks and prices, its level label on top of it.
  auto* lift =
      SceneKit::WorldCanvas(&root, "LiftCanvas", {0.1f, 0.1f})->gameObject().AddComponent<LiftedFigure>();
  // The lift works on the skeleton views and the level canvas built here, so a new visible part of
  // the plant has to be added to Views or Riders to be lifted with it.
  lift->Owner = &root;
  lift->Views = {plant->SkePlant, plant->SkePot};
  Canvas* level = SceneKit::WorldCanvas(&root, "LevelCanvas", {1.8f, 0.5f}, 5);
  lift->Riders = {level};
  GameObject* canvas = &level->gameObject();
  canvas->transform().SetLocalPosition({-0.28f, -0.78f, 0});  // left of the art's level badge
  plant->TxtLevel = SceneKit::Label(canvas, "TxtLevel", "Level 1", 28, {0, 0}, {180, 50});
  plant->PfClockGoldPlant = &GoldClock();
  plant->GOEffectAngry = GameObject::Create("EffectAngry", &root);
  // Both effects are built inactive, so a new plant shows neither.
  plant->GOEffectAngry->SetActive(false);
  plant->GOEffectGrow = GameObject::Create("EffectGrow", &root);
  plant->GOEffectGrow->SetActive(false);
}

// A dark dial with a golden pie that empties and the seconds on it; over a dragged pot too (order 9).
void BuildGoldClock(GameObject& root) {
  auto* clock = root.AddComponent<ClockProcess>();
  GameObject* canvas = &SceneKit::WorldCanvas(&root, "ClockCanvas", {0.8f, 0.8f}, 9)->gameObject();
  Image* dial = SceneKit::Picture(canvas, "Dial", "", {0, 0}, {80, 80}, Color{0.22f, 0.14f, 0.06f, 0.9f});
  // A radius of half the side turns the 80-unit square into a disc, as 21 does for the 42-unit
  // face. The face covers the middle of the 56-unit pie and leaves (56 - 42) / 2 = 7 units of gold
  // at each side.
  dial->cornerRadius = 40;
  clock->Prg = SceneKit::Picture(canvas, "Prg", "", {0, 0}, {56, 56}, Color::FromRgb(0xF7C531));
  clock->Prg->type = Image::Type::Filled;
  clock->Prg->fillMethod = Image::FillMethod::Radial360;
  clock->Prg->fillOrigin = 2;  // from the top
  Image* face = SceneKit::Picture(canvas, "Face", "", {0, 0}, {42, 42}, Color{0.22f, 0.14f, 0.06f, 1});
  face->cornerRadius = 21;
  // The clock lies above the pot, so its images must let touches through or they would block
  // dragging.
  for (Image* image : {dial, clock->Prg, face}) image->raycastTarget = false;
  clock->Txt = SceneKit::Label(canvas, "Txt", "", 30, {0, 0}, {60, 40});
}

void BuildGlowTile(GameObject& root) {
  GameObject* canvas = &SceneKit::WorldCanvas(&root, "GlowCanvas", {2, 2})->gameObject();
  Image* glow = SceneKit::Picture(canvas, "Glow", "slot_glow", {0, 0}, {200, 200}, Color{1, 1, 0.6f, 0.6f});
  // Lets touches through to whatever lies under the glow.
  glow->raycastTarget = false;
}

}  // namespace

const Prefab& Plant() {
  static const Prefab prefab("Plant", BuildPlant);
  return prefab;
}

const Prefab& GoldClock() {
  static const Prefab prefab("GoldClock", BuildGoldClock);
  return prefab;
}

const Prefab& GlowTile() {
  static const Prefab prefab("GlowTile", BuildGlowTile);
  return prefab;
}

}  // namespace BattlefieldPrefabs
