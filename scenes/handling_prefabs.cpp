// Trash can, generator, merge effect and pick-up builders.
#include "scenes/handling_prefabs.h"

#include "battlefield/gameplay_controller.h"
#include "battlefield/grid_plant_controller.h"
#include "battlefield/spawnable_item.h"
#include "battlefield/trash_can.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/game_object.h"
#include "engine/input/collider_2d.h"
#include "engine/prefab.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_table.h"
#include "scenes/battlefield_prefabs.h"
#include "scenes/gameplay_layout.h"
#include "scenes/scene_kit.h"

namespace HandlingPrefabs {

namespace {

void BuildMergeEffect(GameObject& root) {
  SkeletonAnimation* view = BattlefieldPrefabs::SkeletonView(&root, "Effect", "animations/merge_effect");
  view->startingAnimation = "play";
}

// What flies to the counters and buttons, all the same size on the way.
void RegisterPickUpSprites() {
  SpriteTable& sprites = SpriteTable::Get();
  for (const char* id : {"icon_gold", "icon_gem", "icon_water", "icon_key", "icon_angry", "icon_fast_gen"})
    if (!sprites.Find(id)) sprites.Register(id, {80, 80});
}

void BuildPickUp(GameObject& root) {
  RegisterPickUpSprites();
  auto* item = root.AddComponent<SpawnableItem>();
  // Under the main screen's canvas (10): a coin on its way never hides a button's price or label, and it
  // slips under the counter it lands on.
  GameObject* canvas = &SceneKit::WorldCanvas(&root, "PickUpCanvas", {0.8f, 0.8f}, 9)->gameObject();
  item->Img = SceneKit::Picture(canvas, "Img", "icon_gold", {0, 0}, {80, 80});
  item->Img->raycastTarget = false;
  item->Particle = GameObject::Create("Trail", &root);
}

}  // namespace

void BuildHandling(GameplayController* field) {
  GameObject* trash = GameObject::Create("TrashCan");
  trash->transform().SetLocalPosition(kTrashCanPosition);
  auto* can = trash->AddComponent<TrashCan>();
  // The body answers taps at any time; the wider drop area is on only while the can is out.
  trash->AddComponent<BoxCollider2D>()->size = {1.6f, 1.6f};
  GameObject* drop = GameObject::Create("DropArea", trash);
  auto* area = drop->AddComponent<BoxCollider2D>();
  area->size = {2.2f, 2.2f};
  can->Col = area;
  can->SkeTrash = BattlefieldPrefabs::SkeletonView(trash, "Trash", "animations/trash");

  GameObject* trashSlot = GameObject::Create("TrashSlot", trash);
  auto* slot = trashSlot->AddComponent<GridPlantController>();
  slot->IsTrash = true;
  slot->InitDone = true;
  slot->ID = -1;
  field->TrashGridPlant = slot;

  GameObject* generator = GameObject::Create("Generator");
  generator->transform().SetLocalPosition(kGeneratorPosition);
  field->FastGenSke = BattlefieldPrefabs::SkeletonView(generator, "FastGenSke", "animations/generator");
  field->FastGenSke->startingAnimation = "idle";
  field->FastGenSke->startingLoop = true;

  field->PfMergeEffect = &MergeEffect();
}

const Prefab& MergeEffect() {
  static const Prefab prefab("MergeEffect", BuildMergeEffect);
  return prefab;
}

const Prefab& PickUp() {
  static const Prefab prefab("PickUp", BuildPickUp);
  return prefab;
}

}  // namespace HandlingPrefabs
