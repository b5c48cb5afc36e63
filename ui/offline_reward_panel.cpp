// The offline panel's multipliers, its claim and the step the next offer starts from.
#include "ui/offline_reward_panel.h"

#include <algorithm>
#include <string>

#include "ads/ads_manager.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "shell/saturating.h"
#include "ui/ads_button_controller.h"

namespace {
// This string serves two roles: it is the event name for the claim-type events and the "source"
// value of the ads_show and ads_viewed events, so changing it alters both kinds of report.
constexpr const char* kSource = "OfflineReward";
}

// Clamping comes first, so a negative count reads as step 0 and one above 6 as step 6. Steps 2 to
// 6 share the 5 and 10 pair; a count of 4 passes both tests and gives x5 for the video, x10 for
// gems.
OfflineRewardPanel::Multipliers OfflineRewardPanel::MultipliersOf(int offlineRewardCount) {
  const int step = std::clamp(offlineRewardCount, 0, kLastStep);
  if (step == 0) return {2, 3};
  if (step == 1) return {3, 5};
  return {5, 10};
}

void OfflineRewardPanel::SetupData(double gold) {
  sentEvent_ = false;
  ClaimRewardPanel::SetupData(gold, false);
  for (Button* button : {BtnX2, BtnX3, BtnClaim})
    if (button) button->interactable = true;
  if (!AdsButtonController)
    AdsButtonController = gameObject().GetComponentInChildren<::AdsButtonController>(true);
  if (AdsButtonController) AdsButtonController->Check();
  // Check runs before this test, so the show event is logged only if the video button is still
  // active after it.
  if (BtnX2 && BtnX2->gameObject().activeSelf()) trc()->LogEvent("ads_show", "source", kSource);
  const Multipliers offer = MultipliersOf(dm()->GD.OfflineRewardCount);
  if (TxtX2) TxtX2->text = "Get x" + std::to_string(offer.Video);
  if (TxtX3) TxtX3->text = "Get x" + std::to_string(offer.Gem);
  // Assigned after the base setup, so this callback replaces whatever was there before.
  ClaimCallback = [this] { OnClaimed(); };
}

void OfflineRewardPanel::OnX2() {
  if (Claimed) return;
  AdsManager::Instance()->ShowRewardVideo([this] { OnX2Done(); });
  // Stays off when the video is not completed: one try per opening.
  if (BtnX2) BtnX2->interactable = false;
}

// Counts the finished video before looking at Claimed: if the reward was claimed while the video
// played, the view still counts but multiplies nothing.
void OfflineRewardPanel::OnX2Done() {
  GameData& gd = dm()->GD;
  gd.AdsShowCount = SaturatingAdd(gd.AdsShowCount, 1);
  if (Claimed) return;
  trc()->LogEvent(kSource, "type", "watchVideo");
  trc()->LogEvent("ads_viewed", "source", kSource);
  Multiply(MultipliersOf(gd.OfflineRewardCount).Video);
}

void OfflineRewardPanel::OnX3() {
  DataManager* store = dm();
  if (Claimed || store->Gem() < kGemPrice) return;
  const int factor = MultipliersOf(store->GD.OfflineRewardCount).Gem;
  store->SetGem(store->Gem() - kGemPrice);
  trc()->LogSpendGem("offline_reward_x2", kGemPrice);
  trc()->LogEvent(kSource, "type", "useGem");
  if (BtnX3) BtnX3->interactable = false;
  Multiply(factor);
}

// Both multiplier paths end here, and BeginClaim lets only a claim that may start go on. The
// product is taken from GoldBefore, not from Gold, so multipliers cannot stack: 1000 gold at step
// 1 becomes 3000 by video or 5000 by gems. Setting sentEvent_ tells OnClaimed that this was not a
// plain claim.
void OfflineRewardPanel::Multiply(int factor) {
  if (!BeginClaim()) return;
  for (Button* button : {BtnX2, BtnX3})
    if (button) button->interactable = false;
  sentEvent_ = true;
  Gold = GoldBefore * factor;
  claimAfterCountUp_ = true;
  DoubleReward(GoldBefore, Gold, true);
}

void OfflineRewardPanel::OnClaimed() {
  GameData& gd = dm()->GD;
  if (gd.CanShowLoginReward) OnLoginRewardDue.Invoke();
  if (!sentEvent_) {
    trc()->LogEvent(kSource, "type", "claimNow");
    gd.OfflineRewardCount = SaturatingAdd(gd.OfflineRewardCount, 1);
  }
  // From 2 on, the count also moves on here, whatever the kind of claim, and passing 6 returns it
  // to 0. Plain claims alone go 0, 1, 3, 5, 0: at 1 the first addition gives 2 and this one 3. A
  // multiplied claim leaves 0 and 1 unchanged but takes 3 to 4.
  if (gd.OfflineRewardCount >= 2) {
    gd.OfflineRewardCount = SaturatingAdd(gd.OfflineRewardCount, 1);
    if (gd.OfflineRewardCount > kLastStep) gd.OfflineRewardCount = 0;
  }
}
