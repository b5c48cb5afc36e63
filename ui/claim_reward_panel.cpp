// Claiming a panel's gold: once per opening, by a tap, a countdown or after a video's count-up.
#include "ui/claim_reward_panel.h"

#include <string>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/platform/platform.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "player/tool_helper.h"
#include "shell/language.h"
#include "tables/game_play_resource.h"
#include "ui/ui_controller.h"

namespace {
// Pays a panel's gold at most once per opening, whichever claim comes first. SetupData resets the
// claim, stores the amount, freezes game time and may start the auto-claim. Buttons and countdowns
// then meet in BeginClaim, which sets Claimed and stops the other countdowns, before the gold is
// added. Waits here use real time, since the time scale is zero while the panel is up.
void SetText(Text* text, std::string value) {
  if (text) text->text = std::move(value);
}
void Show(Button* button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}
}  // namespace

std::string ClaimRewardPanel::GetX(int multiplier) {
  std::string text = Language::GetKey("GET_X");
  if (text == "GET_X") text = "GET x{0}";  // no language file loaded
  return Language::Format(text, {std::to_string(multiplier)});
}

bool ClaimRewardPanel::VideoOffered() {
  return Platform::IsNetworkReachable() && dm()->TimeDoubleRich() <= 0;
}

void ClaimRewardPanel::AskInterstitial() const {
  // With a configured stage of 10, the ad is asked for from stored stage 9 on, and only after a
  // claim made by the player or by a video.
  if (ClaimByAction && dm()->CurrentStage() > gpr()->AdsConfig.StageStartShowFullBuyPlant - 2)
    dm()->ShowInterstitialAds();
}

void ClaimRewardPanel::SetupData(double gold, bool x2) {
  PanelUIController::OnOpen();
  Claimed = false;
  claimAfterCountUp_ = false;
  autoClaims_.clear();
  // Equal amounts mark an undoubled reward; OnClaimBtn relies on this when it reports.
  Gold = GoldBefore = gold;
  ClaimByAction = false;
  SetText(TxtGold, ToolHelper::FormatDouble(gold));
  SetText(TxtCloseTime, "");
  SetText(TxtClaimTime, "");
  if (x2) {
    // The payable amount doubles at once: 50 gives Gold 100 and GoldBefore 50. The count-up
    // changes only the text, so claiming early still pays 100.
    Gold = 2 * gold;
    DoubleReward(gold, Gold, false);
  }
  Time::SetTimeScale(0);
  if (AutoClose) StartAutoClaim();
}

void ClaimRewardPanel::PlayClaimArea(std::string_view state) {
  if (AnimShowBtnClaim) AnimShowBtnClaim->Play(state);
  Show(BtnWatch, state != "IdleClaim");
  // BtnClaim is hidden in "IdleWatch" alone, so any other state name leaves it visible.
  Show(BtnClaim, state != "IdleWatch");
}

void ClaimRewardPanel::StartAutoClaim() {
  if (Claimed) return;
  COnClaim = StartCoroutine(IOnClaim(), "ClaimRewardPanel.IOnClaim");
  // COnClaim holds only the newest countdown; the list keeps the older ones reachable so that all
  // can be stopped.
  autoClaims_.push_back(COnClaim);
}

Routine ClaimRewardPanel::IOnClaim() {
  // A TimeClose of zero or less skips the loop and claims immediately.
  for (int n = TimeClose; n > 0; --n) {
    SetText(TxtCloseTime, "Auto claim in " + std::to_string(n));
    co_await RealSeconds(1);
  }
  SetText(TxtCloseTime, "");
  OnClaim();
}

void ClaimRewardPanel::CountdownBtnClaim() {
  SetText(TxtCloseTime, "");
  SetText(TxtClaimTime, "");
  TCountdown.Kill();
  TCountdown = Tween::DelayedCall(
      0.25f,
      [this] {
        // Tested again when the delay ends, because the reward may have been claimed or the panel
        // closed meanwhile.
        if (!Claimed && IsOpen)
          CCountdownBtnClaim = StartCoroutine(ICountdownBtnClaim(), "ClaimRewardPanel.ICountdownBtnClaim");
      },
      true);
  TCountdown.SetTarget(&gameObject());
}

Routine ClaimRewardPanel::ICountdownBtnClaim() {
  for (int n = 3; n > 0; --n) {
    SetText(TxtClaimTime, std::to_string(n));
    co_await RealSeconds(1);
  }
  PlayClaimArea("ShowClaim");
  SetText(TxtClaimTime, "");
  StartAutoClaim();
}

void ClaimRewardPanel::StopAutoClaim() {
  for (RoutineHandle& handle : autoClaims_) handle.Stop();
  autoClaims_.clear();
  COnClaim.Stop();
}

void ClaimRewardPanel::StopCountDownClaim() {
  TCountdown.Kill();
  CCountdownBtnClaim.Stop();
}

void ClaimRewardPanel::DoubleReward(double before, double after, bool claim) {
  StartCoroutine(IDoubleReward(before, after, claim), "ClaimRewardPanel.IDoubleReward");
}

Routine ClaimRewardPanel::IDoubleReward(double before, double after, bool claim) {
  Time::SetTimeScale(0);
  // A fixed share of the difference per frame: from 100 to 200 with a fixed step of 0.02 this is
  // 2, so about 50 frames.
  const double step = (after - before) * static_cast<double>(Time::fixedDeltaTime());
  co_await RealSeconds(0.5);
  // The second condition ends the loop when adding the step no longer changes the value, as
  // happens with very large doubles.
  for (double shown = before; shown < after && shown + step > shown; shown += step) {
    SetText(TxtGold, ToolHelper::FormatDouble(shown));
    co_await NextFrame();
  }
  SetText(TxtGold, ToolHelper::FormatDouble(after));
  if (!claim) co_return;
  // Here BeginClaim has already set Claimed, so OnClaimBtn would return without paying; Pay is
  // called directly instead.
  if (claimAfterCountUp_) {
    ClaimByAction = true;
    Pay();
  } else {
    OnClaimBtn();
  }
}

// Claimed is set before anything else, so whatever tries to claim later gets false and must not
// pay.
bool ClaimRewardPanel::BeginClaim() {
  if (Claimed) return false;
  Claimed = true;
  for (Button* button : {BtnClaim, BtnWatch})
    if (button) button->interactable = false;
  StopAutoClaim();
  StopCountDownClaim();
  return true;
}

void ClaimRewardPanel::OnClaim() {
  if (BeginClaim()) Pay();
}

void ClaimRewardPanel::Pay() {
  // OnClose returns the closing delay. A panel that stays open has none, so its callback runs at
  // once.
  const float delay = CloseOnClaim ? OnClose(false) : 0;
  if (TxtGold) {
    const Vector3 at = TxtGold->transform().position();
    uic()->AddGold(Gold, at, true, true, at);
  } else {
    uic()->AddGold(Gold);
  }
  if (!ClaimCallback) return;
  if (delay <= 0) {
    ClaimCallback();
    return;
  }
  // A callback still waiting from an earlier claim is dropped in favour of this one.
  TClaimCallback.Kill();
  TClaimCallback = Tween::DelayedCall(
      delay,
      [this] {
        // Tested again after the delay, since a new set-up may have cleared the callback in
        // between.
        if (ClaimCallback) ClaimCallback();
      },
      true);
  TClaimCallback.SetTarget(&gameObject());
}

void ClaimRewardPanel::OnClaimBtn() {
  if (Claimed) return;
  // Ends any running count-up and countdown, so none of them changes the text or claims after the
  // tap.
  StopAllCoroutines();
  ClaimByAction = true;
  OnClaim();
  // Reported only for the plain amount; a doubled reward has Gold different from GoldBefore.
  if (Gold == GoldBefore) trc()->LogEvent("ClaimReward", "type", "ClaimNow");
}

// Pays without Pay, so the panel stays open and ClaimCallback is not run. Hiding the claim button
// makes room for what the panel shows next.
void ClaimRewardPanel::OnClaimNotClose() {
  if (!BeginClaim()) return;
  ClaimByAction = true;
  if (TxtGold) {
    const Vector3 at = TxtGold->transform().position();
    uic()->AddGold(Gold, at, true, true, at);
  } else {
    uic()->AddGold(Gold);
  }
  Show(BtnClaim, false);
}
