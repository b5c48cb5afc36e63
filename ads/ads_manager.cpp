// Rewarded videos, interstitials and the banner: pacing, pause and mute around every ad, the bottom bar.
#include "ads/ads_manager.h"

#include <cmath>

#include "ads/ads_controller.h"
#include "ads/mediation_service.h"
#include "engine/audio/audio.h"
#include "engine/platform/platform.h"
#include "engine/time.h"
#include "tables/game_play_resource.h"

bool AdsManager::IsReady() const {
  AdsController* facade = AdsController::Instance();
  return facade && facade->IsRewardVideoAdsReady();
}

bool AdsManager::HaveInternet() const {
  return Platform::IsNetworkReachable();
}

bool AdsManager::ShowRewardVideo(std::function<void()> onReward) {
  // The caller's reward first, then the achievement counter.
  auto reward = [this, onReward = std::move(onReward)] {
    if (onReward) onReward();
    OnVideoWatched.Invoke();
  };
  if (IsReady()) {
    // Set before the show: a provider may close or fail at once, and its close clears the flag.
    ShowReward = true;
    Time::SetTimeScale(0);
    AdsController::Instance()->ShowVideoReward(reward, nullptr);
    return true;
  }
  if (!HaveInternet()) {
    OnNotice.Invoke("No internet connection!");
    return false;
  }
  MediationService* service = MediationService::Find();
  if (!service || !service->IsInterstitialReady()) OnNotice.Invoke("Reward video is loading!");
  return false;
}

void AdsManager::ShowInterstitial() {
  if (AdsController* facade = AdsController::Instance()) facade->ShowInterstitial();
}

void AdsManager::LoadBanner() {
  if (TempRemoveAds) return;
  if (AdsController* facade = AdsController::Instance()) facade->LoadBanner();
}

void AdsManager::ShowBanner() {
  if (AdsController* facade = AdsController::Instance()) facade->ShowBanner();
}

void AdsManager::HideBanner() {
  if (AdsController* facade = AdsController::Instance()) facade->HideBanner();
  SetBottomBarHeight(kBottomBarNoBanner);
}

void AdsManager::ResetTimeShowAd() {
  TimeShowAd = static_cast<int>(std::trunc(gpr()->AdsConfig.TimeShowPer));
}

void AdsManager::BeforeShowAds() {
  Time::SetTimeScale(0);
  Audio& audio = Audio::Current();
  audio.MuteMusic(true);
  audio.MuteEffects(true);
  ResetTimeShowAd();
}

void AdsManager::AfterShowAds() {
  // Only time away while the video was still up was spent watching it; a video watched and closed in
  // play must not swallow a later return's offline earnings.
  ShowReward = false;
  SoundSwitches sound = PlayerSound ? PlayerSound() : SoundSwitches{};
  Audio& audio = Audio::Current();
  audio.MuteMusic(!sound.Music);
  audio.MuteEffects(!sound.Effects);
}

void AdsManager::RewardAfterVideo() {
  // Ad events may come while the game is paused: the wait is on real time.
  TRewardAfterVideo.Kill();
  TRewardAfterVideo = Tween::DelayedCall(
      0.1f, [this] { StartCoroutine(IRewardAfterVideo(), "IRewardAfterVideo"); }, /*realTime=*/true);
  TRewardAfterVideo.SetTarget(&gameObject());
}

Routine AdsManager::IRewardAfterVideo() {
  co_await NextFrame();
  ResetTimeShowAd();
}

void AdsManager::ResumeUnlessPanelOpen() {
  if (PanelOpen && PanelOpen()) return;
  Time::SetTimeScale(1);
}

float AdsManager::BottomBarHeightFor(int screenWidth, int screenHeight) {
  const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  if (w / h >= 0.6f) return -20;
  return h / w >= 1.8f ? -20 : -50;
}

void AdsManager::PlaceBottomBarOverBanner(int screenWidth, int screenHeight) {
  SetBottomBarHeight(BottomBarHeightFor(screenWidth, screenHeight));
}

void AdsManager::SetBottomBarHeight(float height) {
  BottomBarHeight = height;
  OnBottomBarHeight.Invoke(height);
}
