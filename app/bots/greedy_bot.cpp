// The greedy player's choices, in order: open a pot, merge a pair, buy, unlock a slot, discard; and the
// claim of a result panel while one is open.
#include "app/bots/greedy_bot.h"

#include <algorithm>
#include <vector>

#include "battlefield/gameplay_controller.h"
#include "battlefield/grid_plant_controller.h"
#include "battlefield/plant_controller.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input/input_queue.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "player/data_manager.h"
#include "tables/game_play_resource.h"
#include "ui/ad_card_view.h"
#include "ui/panel_ui_controller.h"
#include "ui/ui_controller.h"

bool GreedyBot::StartWhenFieldReady() {
  if (!GameplayController::Find()) return false;  // still on the splash
  GameObject::Create("Bot")->AddComponent<GreedyBot>();
  Debug::Log("The greedy bot plays");
  return true;
}

namespace {
constexpr int kDragSteps =
    4;  // pointer moves between press and release: past the drag threshold, like a finger
}

Vector2 GreedyBot::ScreenOf(const Transform& transform) {
  Vector3 screen = Camera::MainView().WorldToScreen(transform.position());
  return screen.xy();
}

bool GreedyBot::Movable(const PlantController* plant) {
  return plant && plant->CanTouch && !plant->IsPot && !plant->IsGoldPlant && plant->Level >= 0;
}

void GreedyBot::Tap(Vector2 screen) {
  gestures_.push_back({Gesture::Down, screen});
  gestures_.push_back({Gesture::Up, screen});
}

void GreedyBot::Drag(Vector2 from, Vector2 to) {
  gestures_.push_back({Gesture::Down, from});
  for (int i = 1; i <= kDragSteps; ++i)
    gestures_.push_back({Gesture::Move, Vector2::Lerp(from, to, static_cast<float>(i) / kDragSteps)});
  gestures_.push_back({Gesture::Up, to});
}

void GreedyBot::Update() {
  if (Engine::Current().IsApplicationPaused()) return;  // nobody plays a game that is in the background
  if (!gestures_.empty()) {
    // One pointer event per frame, so the event system sees every step of a gesture.
    Gesture g = gestures_.front();
    gestures_.pop_front();
    if (g.kind == Gesture::Down) Input::PushPointerDown(g.screen);
    if (g.kind == Gesture::Move) Input::PushPointerMove(g.screen);
    if (g.kind == Gesture::Up) Input::PushPointerUp(g.screen);
    return;
  }
  sinceDecision_ += Time::unscaledDeltaTime();
  if (sinceDecision_ < thinkInterval) return;
  sinceDecision_ = 0;
  if (TryCloseAdCard()) return;
  if (TryTutorial()) return;
  shopRest_ = std::max(0.0f, shopRest_ - thinkInterval);
  if (TryProgressPanels()) return;
  if (Time::timeScale() > 0)
    Decide();
  else if (!TryBoosterPanel() && !TryTreePanels())
    TryClaimPanel() || TryShopSlotPanels();
}

bool GreedyBot::Usable(const Button* button) {
  return button && button->gameObject().activeInHierarchy() && button->IsInteractable();
}

bool GreedyBot::TapButton(const Button* button) {
  if (!Usable(button)) return false;
  Canvas::ForceUpdateCanvasOf(button->gameObject());
  Tap(ScreenOf(button->transform()));
  return true;
}

bool GreedyBot::TryCloseAdCard() {
  auto* card = FindObjectOfType<AdCardView>();
  if (!card || !card->GOCard || !card->GOCard->activeInHierarchy()) return false;
  Button* close = card->BtnClose;
  if (close && close->gameObject().activeInHierarchy() && close->IsInteractable()) {
    Canvas::ForceUpdateCanvasOf(close->gameObject());
    Tap(ScreenOf(close->transform()));
  }
  return true;  // nothing else is in reach while the card covers the screen
}

bool GreedyBot::TryClaimPanel() {
  // A greedy player takes a result panel's video multiplier when one is offered, else claims it with its
  // plain button; a lose panel's offer is skipped.
  for (PanelUIController* panel : uic()->Panels) {
    if (!panel->IsOpen) continue;
    std::vector<Button*> buttons;
    panel->gameObject().GetComponentsInChildren(buttons);
    for (const char* name : {"BtnWatch", "BtnClaim", "BtnSkip"})
      for (Button* button : buttons)
        if (button->gameObject().name() == name && button->gameObject().activeInHierarchy() &&
            button->IsInteractable()) {
          Canvas::ForceUpdateCanvasOf(button->gameObject());
          Tap(ScreenOf(button->transform()));
          return true;
        }
  }
  return false;
}

void GreedyBot::Decide() {
  if (!dm()->DataLoaded) return;
  TryProgress() || TryTreeOffers() || TryOpenPot() || TryMerge() || TryUseBooster() || TryShopAndSlots() ||
      TryBuy() || TryUnlockSlot() || TryDiscard();
}

bool GreedyBot::TryOpenPot() {
  for (GridPlantController* slot : gpc()->GridPlants) {
    PlantController* plant = slot ? slot->CurrentPlant() : nullptr;
    if (plant && plant->IsPot && !plant->ClickedOpenPot && !plant->IsGoldPlant) {
      Tap(ScreenOf(plant->transform()));
      return true;
    }
  }
  return false;
}

bool GreedyBot::TryMerge() {
  std::vector<PlantController*> plants;
  for (GridPlantController* slot : gpc()->GridPlants)
    if (PlantController* plant = slot ? slot->CurrentPlant() : nullptr; Movable(plant) && plant->Level <= 68)
      plants.push_back(plant);
  // Highest pairs first: they grow the garden fastest.
  std::stable_sort(plants.begin(), plants.end(), [](auto* a, auto* b) { return a->Level > b->Level; });
  for (size_t i = 0; i + 1 < plants.size(); ++i) {
    if (plants[i]->Level == plants[i + 1]->Level) {
      Drag(ScreenOf(plants[i + 1]->transform()), ScreenOf(plants[i]->transform()));
      return true;
    }
  }
  return false;
}

bool GreedyBot::TryBuy() {
  UIController* ui = uic();
  Button* button = ui->BtnAddPlant;
  if (!button || !button->IsInteractable() || !gpc()->GetFreeGridPlant()) return false;
  if (dm()->Gold() < ui->plantPriceQuickBuy) return false;
  Canvas::ForceUpdateCanvasOf(button->gameObject());  // its place on screen, even before the first hit test
  Tap(ScreenOf(button->transform()));
  return true;
}

bool GreedyBot::TryUnlockSlot() {
  const GameData& gd = dm()->GD;
  if (gd.SlotUnlockedCount >= GameData::GridSize) return false;
  GridPlantController* next = gpc()->GridPlants[static_cast<size_t>(gd.SlotUnlockedCount)];
  if (!next) return false;
  bool ready = gd.TimeUnlockSlot == -2 || gd.TimeUnlockSlot == 0;
  bool affordableGems =
      next->UnlockType == UnlockType::Gem && gd.TimeUnlockSlot == -1 && dm()->Gem() >= next->Price;
  if (!ready && !affordableGems) return false;
  Tap(ScreenOf(next->transform()));
  return true;
}

bool GreedyBot::TryDiscard() {
  GameplayController* field = gpc();
  if (field->GetFreeGridPlant() || !field->TrashGridPlant) return false;
  PlantController* lowest = nullptr;
  for (GridPlantController* slot : field->GridPlants) {
    PlantController* plant = slot ? slot->CurrentPlant() : nullptr;
    if (Movable(plant) && (!lowest || plant->Level < lowest->Level)) lowest = plant;
  }
  if (!lowest) return false;
  Drag(ScreenOf(lowest->transform()), ScreenOf(field->TrashGridPlant->transform()));
  return true;
}
