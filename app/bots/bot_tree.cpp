// The greedy player's golden pots, money tree and rating prompt: free offers taken by taps, the prompt
// waved away.
#include "ads/ads_manager.h"
#include "app/bots/greedy_bot.h"
#include "battlefield/gameplay_controller.h"
#include "battlefield/grid_plant_controller.h"
#include "battlefield/plant_controller.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "player/data_manager.h"
#include "tables/game_play_resource.h"
#include "ui/ads_free_gem_button_controller.h"
#include "ui/drone_panel.h"
#include "ui/feedback_panel.h"
#include "ui/golden_plant_panel.h"
#include "ui/money_tree_panel.h"
#include "ui/rate_panel.h"
#include "ui/ui_controller.h"

namespace {
constexpr double kTreePressSeconds = 60;  // real seconds between two asks for the money tree
}  // namespace

bool GreedyBot::TryTreeOffers() {
  treeWatched_ = nullptr;  // back on the main screen: the next opening may ask for its video again
  for (GridPlantController* slot : gpc()->GridPlants) {
    PlantController* plant = slot ? slot->CurrentPlant() : nullptr;
    if (plant && plant->IsPot && plant->IsGoldPlant && plant->CanTouch) {
      Tap(ScreenOf(plant->transform()));
      return true;
    }
  }
  // Short of gold with room on the grid: the greyed quick-buy brings the money tree or the drone.
  UIController* ui = uic();
  Button* quick = ui->BtnAddPlant;
  const double now = Time::realtimeSinceStartup();
  if (!quick || quick->IsInteractable() || !quick->gameObject().activeInHierarchy()) return false;
  if (now - lastTreePress_ < kTreePressSeconds || !AdsManager::Instance()->IsReady()) return false;
  if (dm()->Gold() >= ui->QuickBuyPlantCost() || !gpc()->GetFreeGridPlant()) return false;
  lastTreePress_ = now;
  Tap(ScreenOf(quick->transform()));
  return true;
}

bool GreedyBot::TryTreePanels() {
  UIController* ui = uic();
  // One video per opening, and only with one ready: a refused video would be asked for again and again.
  const bool ready = AdsManager::Instance()->IsReady();
  auto once = [this, ready](PanelUIController* panel, const Button* offer) {
    if (!ready || treeWatched_ == panel || !TapButton(offer)) return false;
    treeWatched_ = panel;
    return true;
  };
  if (GoldenPlantPanel* golden = ui->GoldenPlantPanel; golden && golden->IsOpen) {
    const Button* watch = golden->GOBtnWatch ? golden->GOBtnWatch->GetComponent<Button>() : nullptr;
    return once(golden, watch) || TapButton(golden->BtnClaim);
  }
  if (MoneyTreePanel* tree = ui->MoneyTreePanel; tree && tree->IsOpen) {
    const AdsFreeGemButtonController* gems = tree->GemWatch;
    const Button* gem = gems ? gems->BtnWatch : nullptr;
    return once(tree, gem) || once(tree, tree->BtnWatchGold) || TapClose(tree);
  }
  if (DronePanel* drone = ui->DronePanel; drone && drone->IsOpen)
    return once(drone, drone->BtnVideo) || TapClose(drone);
  for (PanelUIController* prompt :
       {static_cast<PanelUIController*>(ui->RatePanel), static_cast<PanelUIController*>(ui->FeedbackPanel)})
    if (prompt && prompt->IsOpen) return TapClose(prompt);
  treeWatched_ = nullptr;
  return false;
}
