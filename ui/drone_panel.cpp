// Drone offer: pay, deliver the plants that fit now and keep the rest for free slots later.
#include "ui/drone_panel.h"

#include "ads/ads_manager.h"
#include "battlefield/gameplay_controller.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "shell/saturating.h"
#include "ui/ads_button_controller.h"
#include "ui/tutorial_controller.h"
#include "ui/ui_controller.h"

// Sells a delivery of plants for gems or a video. Both routes end in OnBuyDone, which adds the
// plants to DronePlantBought, closes the panel and has the gameplay controller check for a
// delivery. Opening is refused while tutorial content shows.
void DronePanel::OnOpen() {
  if (tc()->TutContentShowing()) return;
  PanelUIController::OnOpen();
  uic()->StopDrone();
  if (!AdsButton) AdsButton = gameObject().GetComponentInChildren<AdsButtonController>(true);
  if (AdsButton) {
    AdsButton->Check();
    Button* watch = AdsButton->BtnWatch;
    if (watch && watch->gameObject().activeSelf() && watch->interactable)
      trc()->LogEvent("ads_show", "source", "BuyFairyBonus");
  }
}

void DronePanel::OnClose() {
  PanelUIController::OnClose();
  gpc()->ResetShowDrone();
}

void DronePanel::OnBuyGem() {
  if (dm()->Gem() < kGemPrice) return;
  dm()->SetGem(dm()->Gem() - kGemPrice);
  trc()->LogSpendGem("buy_fairy_bonus", kGemPrice);
  OnBuyDone();
  trc()->LogEvent("BuyFairyBonus", "type", "useGem");
}

void DronePanel::OnBuyVideo() {
  // Nothing is granted at this point; the count, the delivery and the events all wait for the
  // video's callback.
  AdsManager::Instance()->ShowRewardVideo([this] {
    dm()->GD.AdsShowCount = SaturatingAdd(dm()->GD.AdsShowCount, 1);
    OnBuyDone();
    trc()->LogEvent("BuyFairyBonus", "type", "watchVideo");
    trc()->LogEvent("ads_viewed", "source", "BuyFairyBonus");
  });
}

void DronePanel::OnBuyDone() {
  // Raised before CheckGetDrone, so the new plants are already counted when it runs: 2 still owed
  // become 6.
  dm()->GD.DronePlantBought = SaturatingAdd(dm()->GD.DronePlantBought, kPlants);
  OnClose();
  gpc()->CheckGetDrone();
  dm()->CheckAndIncreaseDailyMission(DailyMissionRequest::UseFairyBonus, 1);
}
