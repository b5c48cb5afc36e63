// Fast generation bought from stock, a video or gems, and the auto-merge tutorial it leads on to.
#include "ui/fast_gen_panel.h"

#include <algorithm>

#include "ads/ads_manager.h"
#include "battlefield/gameplay_controller.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "shell/saturating.h"
#include "tables/game_play_resource.h"
#include "ui/ads_button_controller.h"
#include "ui/booster_panel.h"
#include "ui/tutorial_controller.h"
#include "ui/ui_controller.h"

namespace {
// Starts fast generation from stock, gems or a video, then leads a new player on to the auto-merge
// tutorial. OnOpenNotFree uses a stocked booster without opening the panel, and otherwise opens it
// with its prices or an unlock note; OnOpenFree shows the free button instead. The purchases meet
// in OnBuyDone, which starts the effect, sets the tutorial timers and reports the daily mission.
constexpr const char* kEvent = "BuyGenPlantBoost";
}

void FastGenPanel::Awake() {
  PanelUIController::Awake();
  sec = gpr()->BoosterConfig.FastGenTime;
  totalsec = gpr()->BoosterConfig.FastGenMaxTime;
  if (TxtAddTime) TxtAddTime->text = BoosterPanel::FastGiftText(sec);
}

void FastGenPanel::OnOpenNotFree() {
  DataManager* store = dm();
  if (store->BoostFastGen() > 0) {
    BoosterPanel::FlashUseEffect(GOEffectUse, TEffectUse, gameObject());
    // Passes false because this route never opened the panel, so there is nothing to close.
    OnBuyDone(false);
    store->SetBoostFastGen(store->BoostFastGen() - 1);
    uic()->UpdateFastGenBtn();
    trc()->LogEvent(kEvent, "type", "useNow");
    return;
  }
  OnOpen();
  if (NotFree) NotFree->SetActive(true);
  if (BtnFree) BtnFree->gameObject().SetActive(false);
  if (TxtUnlock) TxtUnlock->text = "";
  const int unlockStage = gpr()->UnlockButtonConfig.FastGiftUnlockStage;
  // Before the unlock stage, and with the tutorial still to do, the prices give way to a note.
  // Stages count from zero, so an unlock stage of 4 reads "Stage 5".
  if (store->CurrentStage() < unlockStage && !store->GD.DoneFastGenTut) {
    if (NotFree) NotFree->SetActive(false);
    if (TxtUnlock) TxtUnlock->text = "Unlock at Stage " + std::to_string(unlockStage + 1);
  }
}

void FastGenPanel::OnOpenFree() {
  OnOpen();
  if (TxtUnlock) TxtUnlock->text = "";
  if (NotFree) NotFree->SetActive(false);
  if (BtnFree) BtnFree->gameObject().SetActive(true);
}

void FastGenPanel::OnOpen() {
  PanelUIController::OnOpen();
  gpc()->UpdateTimeFastGenPanel();
  BoosterPanel::CheckAdsButton(AdsButtonController, gameObject(), kEvent);
}

void FastGenPanel::OnWatch(bool eventsend) {
  AdsManager::Instance()->ShowRewardVideo([this] { OnBuyVideoDone(); });
  // The flag governs only the events; the video and its reward callback are requested either way.
  if (!eventsend) return;
  trc()->LogEvent(kEvent, "type", "watchVideo");
  trc()->LogEvent("ads_viewed", "source", kEvent);
}

void FastGenPanel::OnBuy() {
  DataManager* store = dm();
  if (store->Gem() < kGemPrice) return;
  store->SetGem(store->Gem() - kGemPrice);
  trc()->LogSpendGem("buy_fast_gen", kGemPrice);
  OnBuyDone(true);
  trc()->LogEvent(kEvent, "type", "useGem");
}

void FastGenPanel::OnBuyVideoDone() {
  GameData& gd = dm()->GD;
  gd.AdsShowCount = SaturatingAdd(gd.AdsShowCount, 1);
  OnBuyDone(true);
}

void FastGenPanel::OnBuyDone(bool close) {
  // The second test avoids running the close steps on a panel that is not open.
  if (close && IsOpen) OnClose();
  GameData& gd = dm()->GD;
  // Only the first use gets here. Four seconds later the timer sets ShowAutoMergeTut, just ahead
  // of the five-second timer below that reads it, so the order of the two delays matters.
  if (!gd.DoneFastGenTut) {
    gd.DoneFastGenTut = true;
    uic()->CheckButtons();
    TShowAutoMergeTut.Kill();
    TShowAutoMergeTut = Tween::DelayedCall(
        4,
        [] {
          GameData& record = dm()->GD;
          if (record.DoneFastGenTut && !record.ShowAutoMergeTut) record.ShowAutoMergeTut = true;
        },
        true);
    TShowAutoMergeTut.SetTarget(&gameObject());
  }
  // Restarted on each use, so several uses in quick succession leave one pending tutorial. The
  // flags are read when the timer fires, not when it is set.
  TAutoMergeTut.Kill();
  TAutoMergeTut = Tween::DelayedCall(
      5,
      [] {
        const GameData& record = dm()->GD;
        if (!record.DoneAutoMergeTut && record.ShowAutoMergeTut) tc()->ShowAutoMergeTut();
      },
      true);
  TAutoMergeTut.SetTarget(&gameObject());
  gpc()->StartFastGen(false);
  UIController* ui = uic();
  if (ui->ShowingBtn) ui->StopShowBtn();
  dm()->CheckAndIncreaseDailyMission(DailyMissionRequest::UseFastGenBoost, 1);
}

void FastGenPanel::ShowTimeLeft(const std::string& text, float barWidth) {
  if (TxtTimeLeft) TxtTimeLeft->text = text;
  // The clamp keeps the bar between empty and its full width, so a negative width is drawn as 0.
  if (ImgProcess)
    RectTransform::Of(ImgProcess->gameObject())
        ->SetSize({std::clamp(barWidth, 0.0f, BoosterPanel::kBarWidth), BoosterPanel::kBarHeight});
}
