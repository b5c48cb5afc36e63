// The gameplay scene: twelve slots in a 3 x 4 portrait grid with their locks, prices, timers and buy
// buttons, the battlefield controller, the player store and the object pool.
#include "scenes/gameplay_scene.h"

#include <string>

#include "battlefield/gameplay_controller.h"
#include "battlefield/grid_plant_controller.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/input/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "online/notification_controller.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "scenes/ads_scene.h"
#include "scenes/battlefield_prefabs.h"
#include "scenes/booster_panels.h"
#include "scenes/enemy_prefabs.h"
#include "scenes/gameplay_layout.h"
#include "scenes/gameplay_wiring.h"
#include "scenes/handling_prefabs.h"
#include "scenes/main_screen.h"
#include "scenes/panels.h"
#include "scenes/progress_panels.h"
#include "scenes/scene_kit.h"
#include "scenes/tutorial_scene.h"
#include "shell/smart_pool.h"
#include "shell/sound_clips.h"
#include "shell/sound_controller.h"
#include "tables/game_play_resource.h"
#include "ui/notice_ui.h"
#include "ui/tutorial_controller.h"
#include "ui/ui_controller.h"

namespace {

// The tile under a slot in one chapter's look; the main screen shows the one of the current chapter.
GameObject* SlotBackdrop(GameObject* slot, const char* name, const char* skin, bool shown) {
  // Both looks use the same skeleton and differ only in their skin. The hidden one is built as
  // well, so a change of chapter only has to switch objects on and off.
  SkeletonAnimation* view = BattlefieldPrefabs::SkeletonView(slot, name, "animations/slot_bg");
  view->initialSkinName = skin;
  view->gameObject().SetActive(shown);
  return &view->gameObject();
}

// Builds one slot under the grid. The index decides both the place and the number shown: index 4
// is row 1, column 1, so it sits at (0, 0.4) and its label reads 5.
GridPlantController* BuildSlot(GameObject* grid, int index) {
  GameObject* object = GameObject::Create("Slot_" + std::to_string(index), grid);
  object->transform().SetLocalPosition(GameplayLayout::SlotPosition(index));
  auto* slot = object->AddComponent<GridPlantController>();
  object->AddComponent<BoxCollider2D>()->size = {GameplayLayout::kSlotSize, GameplayLayout::kSlotSize};
  slot->PfGlowTile = &BattlefieldPrefabs::GlowTile();

  // One look starts shown and the other hidden, so a single tile is visible before any chapter is
  // chosen.
  slot->GOSlotBGChapter1 = SlotBackdrop(object, "GOSlotBGChapter1", "chapter1", true);
  slot->GOSlotBGChapter23 = SlotBackdrop(object, "GOSlotBGChapter23", "chapter23", false);
  slot->PlantHolder = &GameObject::Create("PlantHolder", object)->transform();
  slot->SkeEffect = BattlefieldPrefabs::SkeletonView(object, "Effect", "animations/slot_effect");
  slot->TfToFlip.push_back(&slot->SkeEffect->transform());

  // The slot's side in canvas units, for the children of the canvas; WorldCanvas itself takes the
  // side in world units.
  const float size = GameplayLayout::kSlotSize * SceneKit::kCanvasUnitsPerWorldUnit;
  GameObject* canvas =
      &SceneKit::WorldCanvas(object, "SlotCanvas", {GameplayLayout::kSlotSize, GameplayLayout::kSlotSize}, 2)
           ->gameObject();
  slot->TxtIndex = SceneKit::Label(canvas, "TxtIndex", std::to_string(index + 1), 30, {-70, 70}, {50, 40},
                                   Color{1, 1, 1, 0.7f});
  // The button has no face or caption of its own and covers the whole slot. It is made before the
  // lock, so the lock's pictures lie over it; that is why the shade and the icon must not take
  // taps.
  slot->BtnBuy = SceneKit::PushButton(canvas, "BtnBuy", "", {0, 0}, {size, size}, Color::clear());
  slot->BtnBuy->onClick.AddListener([slot] { slot->OnBuy(); });

  slot->GOLock = GameObject::Create("Lock", canvas);
  Image* shade =
      SceneKit::Picture(slot->GOLock, "Shade", "slot_lock", {0, 0}, {size, size}, Color{0, 0, 0, 0.45f});
  shade->raycastTarget = false;
  slot->ImgIcon = SceneKit::Picture(slot->GOLock, "ImgIcon", slot->IconGold, {-70, -40}, {50, 50});
  slot->ImgIcon->raycastTarget = false;
  slot->TxtPrice = SceneKit::Label(slot->GOLock, "TxtPrice", "", 34, {25, -40}, {150, 50});

  // The waiting time and the OPEN text share one spot, so only one of the two holders can be
  // readable at a time. Nothing here hides either.
  slot->GOTextTimeWait = GameObject::Create("TimeWait", canvas);
  slot->TxtTimeLeft = SceneKit::Label(slot->GOTextTimeWait, "TxtTimeLeft", "", 34, {0, -40}, {190, 50});
  slot->GOTextOpenNow = GameObject::Create("OpenNow", canvas);
  SceneKit::Label(slot->GOTextOpenNow, "TxtOpenNow", "OPEN", 40, {0, -40}, {190, 50},
                  Color{1, 0.95f, 0.4f, 1});
  return slot;
}

}  // namespace

void BuildGameplayScene(Scene&) {
  // Needs the tables object that the boot scene creates and keeps alive across scene loads, so
  // this scene cannot be the first one loaded.
  GamePlayResource::Instance()->PrepareGameplay();
  GameObject::Create("Main Camera")->AddComponent<Camera>();
  GameObject::Create("SmartPool")->AddComponent<Quorvane::Tools::SmartPool>();
  GameObject::Create("SoundController")->AddComponent<SoundController>()->AudioClips = SoundClips::All();
  GameObject::Create("TrackingController")->AddComponent<TrackingController>();
  GameObject::Create("NotificationController")->AddComponent<NotificationController>();

  auto* field = GameObject::Create("GameplayController")->AddComponent<GameplayController>();
  field->PfPlant = &BattlefieldPrefabs::Plant();
  GameObject* grid = GameObject::Create("Grid");
  // Slots are added in index order, so GridPlants[i] is slot i. The wiring relies on this when the
  // store names a slot by its number.
  for (int i = 0; i < GameplayLayout::kColumns * GameplayLayout::kRows; ++i)
    field->GridPlants.push_back(BuildSlot(grid, i));
  field->EnemyPool = &GameObject::Create("EnemyPool")->transform();
  EnemyPrefabs::SetUpField(field);
  HandlingPrefabs::BuildHandling(field);
  // The screen comes before the tutorial and the panels, because their builders take it as an
  // argument.
  UIController* ui = MainScreen::Build();
  ui->BGHolder = &GameObject::Create("BGHolder")->transform();
  ui->TfToFlip.push_back(ui->BGHolder);  // the scenery mirrors; the lanes and the grid keep their sides
  TutorialController* tutorial = TutorialScene::Build(ui);

  GameObject* storeObject = GameObject::Create("DataManager");
  auto* store = storeObject->AddComponent<DataManager>();
  // Sits beside the store and only acts in Start, after this function has built and connected the
  // whole scene.
  storeObject->AddComponent<GameplayStartup>();
  PanelsScene::Panels panels = PanelsScene::BuildPanels(ui);
  ProgressPanels::Build(ui);
  BoosterPanelsScene::Build(ui);
  AdsScene::BuildGameplay(ui, panels.Notice, store);

  // Comes last because many links go through the panel pointers of the screen, and a null one is
  // skipped without a message. Connecting before the panels are built would lose those links.
  GameplayWiring::Connect({.Store = store,
                           .Field = field,
                           .Screen = ui,
                           .Tutorial = tutorial,
                           .Notice = panels.Notice,
                           .WinPanel = panels.WinPanel,
                           .LosePanel = panels.LosePanel,
                           .NewPlantPanel = panels.NewPlantPanel,
                           .GoldenPanel = panels.GoldenPanel});
}
