// A booster panel's uses and refusals, its reports, and the timer texts and bar.
#include "ui/booster_panel.h"

#include <algorithm>
#include <sstream>

#include "ads/ads_manager.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "shell/language.h"
#include "shell/saturating.h"
#include "tables/game_play_resource.h"
#include "ui/ads_button_controller.h"
#include "ui/notice_ui.h"
#include "ui/ui_controller.h"

namespace {
// Runs the common life of a booster: open or use from stock, pay by video or gems, then refresh
// the timers. Each path that pays checks the time cap before anything is spent and ends in the
// derived panel's OnBuyDone, which adds the seconds. Subclasses supply stock, durations and
// labels, while kind_ selects reports, the stage lock and the clock format. LoadSec must have
// filled sec and totalsec before the cap is tested.
std::string TwoDigits(long long value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}
// The key's text, or `fallback` where no language file is loaded.
std::string KeyOr(const char* key, const char* fallback) {
  // GetKey hands back the key itself when it has no text, which is how a missing translation is
  // recognised.
  std::string text = Language::GetKey(key);
  return text == key ? fallback : text;
}
}  // namespace

// Negative time counts as zero. For 3725 seconds Hours gives 01:02:05, MinutesOfHour 02:05 and
// TotalMinutes 62:05.
std::string BoosterPanel::ClockText(int seconds, Clock clock) {
  const long long t = std::max(0, seconds);
  switch (clock) {
    case Clock::Hours:
      return TwoDigits(t / 3600) + ":" + TwoDigits(t / 60 % 60) + ":" + TwoDigits(t % 60);
    case Clock::MinutesOfHour:
      return TwoDigits(t / 60 % 60) + ":" + TwoDigits(t % 60);
    case Clock::TotalMinutes:
      break;
  }
  return TwoDigits(t / 60) + ":" + TwoDigits(t % 60);
}

std::string BoosterPanel::AddMinutesText(int seconds) {
  std::ostringstream minutes;
  // Dividing as a real number keeps part minutes: 90 seconds print as 1.5, while 600 print as
  // plain 10.
  minutes << static_cast<double>(seconds) / 60;
  return Language::Format(KeyOr("ADD_10_MINUTES", "+{0} minutes"), {minutes.str()});
}

std::string BoosterPanel::FastGiftText(int seconds) {
  return Language::Format(KeyOr("FAST_GIFT_DES_2", "+{0} seconds"), {std::to_string(seconds)});
}

void BoosterPanel::Awake() {
  PanelUIController::Awake();
  LoadSec();
  if (TxtAddTime) TxtAddTime->text = AddTimeText();
}

bool BoosterPanel::OverCap() const {
  // The sum is widened first so that it cannot overflow int. Landing exactly on the cap is
  // allowed: with sec 600 and totalsec 3600, 3000 seconds left still fit and 3001 do not.
  return static_cast<long long>(TimeLeft()) + sec > totalsec;
}

bool BoosterPanel::StageLocked() const {
  return dm()->CurrentStage() < gpr()->UnlockButtonConfig.FastGiftUnlockStage && !dm()->GD.DoneFastGenTut;
}

void BoosterPanel::Report(const char* type, const char* numbered) {
  trc()->LogEvent(kind_.Event, "type", kind_.NumberedReports ? numbered : type);
}

void BoosterPanel::OnOpenNormal() {
  // Reloaded here because OverCap below depends on both values.
  LoadSec();
  // With nothing held, or no room under the cap, the stock stays untouched and the paid panel
  // opens instead.
  if (Stock() > 0 && !OverCap()) {
    FlashUseEffect(GOEffectUse, TEffectUse, gameObject());
    UseStock();
    OnBuyDone(false);
    Report("useNow", "3");
    return;
  }
  OnOpen(false);
}

void BoosterPanel::OnOpen(bool free) {
  if (kind_.AdsButton) CheckAdsButton(AdsButtonController, gameObject(), kind_.Event);
  PanelUIController::OnOpen();
  OnTextChange();
  if (Free) Free->SetActive(free);
  if (NotFree) NotFree->SetActive(!free);
  // A free use skips the stage lock, so a tutorial can offer the booster below the unlock stage.
  if (free || !kind_.StageLock) return;
  const bool locked = StageLocked();
  if (locked && NotFree) NotFree->SetActive(false);
  // Stages are stored from zero and shown from one, so an unlock stage of 4 reads "Unlock at Stage
  // 5".
  if (TxtUnlock)
    TxtUnlock->text =
        locked ? "Unlock at Stage " + std::to_string(gpr()->UnlockButtonConfig.FastGiftUnlockStage + 1) : "";
}

void BoosterPanel::FlashUseEffect(GameObject* effect, TweenHandle& handle, GameObject& owner) {
  if (!effect) return;
  effect->SetActive(true);
  // Ends the timer of an earlier flash; otherwise it would hide the effect partway through the new
  // second.
  handle.Kill();
  handle = Tween::DelayedCall(
      1, [effect] { effect->SetActive(false); }, true);
  handle.SetTarget(&owner);
}

// The pointer is taken by reference, so a button found among the children is kept for later calls.
void BoosterPanel::CheckAdsButton(::AdsButtonController*& ads, GameObject& panel, const char* source) {
  if (!ads) ads = panel.GetComponentInChildren<::AdsButtonController>(true);
  if (!ads) return;
  ads->Check();
  Button* watch = ads->BtnWatch;
  // Check runs first because it may change interactable; the offer is reported only when the
  // button is both active and pressable.
  if (watch && watch->interactable && watch->gameObject().activeSelf())
    trc()->LogEvent("ads_show", "source", source);
}

// The cap is tested before the video starts, as OnBuyVideoDone grants the time without testing it
// again.
void BoosterPanel::OnWatch() {
  if (OverCap()) {
    nu()->ShowNotice("Time limit");
    return;
  }
  AdsManager::Instance()->ShowRewardVideo([this] { OnBuyVideoDone(); });
}

void BoosterPanel::OnBuyVideoDone() {
  GameData& gd = dm()->GD;
  gd.AdsShowCount = SaturatingAdd(gd.AdsShowCount, 1);
  OnBuyDone(true);
  Report("watchVideo", "1");
  if (kind_.AdsButton) trc()->LogEvent("ads_viewed", "source", kind_.Event);
}

// The cap comes before the gems, so a refused use costs nothing. Too few gems end the call without
// a notice.
void BoosterPanel::OnBuy() {
  if (OverCap()) {
    nu()->ShowNotice("Time limit");
    return;
  }
  DataManager* store = dm();
  if (store->Gem() < kGemPrice) return;
  store->SetGem(store->Gem() - kGemPrice);
  if (kind_.SpendReason) trc()->LogSpendGem(kind_.SpendReason, kGemPrice);
  OnBuyDone(false);
  // Paid with gems, the panel has done its work.
  if (IsOpen) OnClose();
  Report("useGem", "2");
}

void BoosterPanel::OnBuyFree() {
  // Neither cap nor price is checked: the free use is always applied and closes the panel.
  OnBuyDone(true);
}

void BoosterPanel::StopBreathing() {
  UIController* ui = uic();
  if (ui->ShowingBtn) ui->StopShowBtn();
}

void BoosterPanel::OnTextChange() {
  // The main screen refreshes hidden panels that have not woken yet.
  if (totalsec <= 0) LoadSec();
  const int t = TimeLeft();
  const std::string text = ClockText(t, kind_.Timer);
  if (TxtTimeLeft) TxtTimeLeft->text = text;
  ShowMainTimer(t, text);
  if (GameObject* label = NotRunningLabel()) {
    const GameData& gd = dm()->GD;
    const bool unlocked = !kind_.StageLock ||
                          gd.CurrentStage >= gpr()->UnlockButtonConfig.FastGiftUnlockStage ||
                          gd.DoneFastGenTut;
    label->SetActive(t <= 0 && unlocked);
  }
  if (ImgProcess) {
    // The share of the cap sets the bar's width: 900 of 3600 seconds give 0.25, or 172.5 of 690.
    // Clamping keeps the bar within its frame when the time left exceeds the cap.
    const float fraction =
        totalsec > 0 ? std::clamp(static_cast<float>(t) / static_cast<float>(totalsec), 0.0f, 1.0f) : 0.0f;
    RectTransform::Of(ImgProcess->gameObject())->SetSize({fraction * kBarWidth, kBarHeight});
  }
}

// Acts only when the holder's state has to change, so regular refreshes do not restart the looping
// animation.
void BoosterPanel::SwitchMainTimer(Text* label, bool running, bool resetPose) {
  GameObject* holder = label ? label->gameObject().parent() : nullptr;
  if (!holder) return;
  if (running && !holder->activeSelf()) {
    holder->SetActive(true);
    if (SkeAnim) SkeAnim->SetAnimation(0, "on", true);
  } else if (!running && holder->activeSelf()) {
    holder->SetActive(false);
    if (SkeAnim) {
      // Clears what the "on" animation left in the pose before "off" begins.
      if (resetPose) {
        SkeAnim->ClearTracks();
        SkeAnim->SetToSetupPose();
      }
      SkeAnim->SetAnimation(0, "off", true);
    }
  }
}
