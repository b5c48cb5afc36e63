// The mediation provider: the facade's requests go to the service; a reward pays the kept callback.
#include "ads/legacy_mediation_ads_controller.h"

#include "ads/ads_manager.h"
#include "ads/mediation_service.h"
#include "engine/engine.h"
#include "engine/launch_settings.h"
#include "engine/time.h"

// Adapts the mediation service to the provider interface that the facade calls. ShowVideoAds
// stores two callbacks and asks for the video; the service's events later reach OnRewarded and
// OnClosed, which use the callbacks up. Start has to connect those events before a reward can be
// paid. Separately, Update requests an interstitial at intervals when none is ready.
void LegacyMediationAdsController::Start() {
  MediationService* service = MediationService::Instance();
  service->Init(appKey);
  rewarded_ = service->OnRewardedVideoAdRewarded.Connect([this] { OnRewarded(); });
  rewardedClosed_ = service->OnRewardedVideoAdClosed.Connect([this] { OnClosed(); });
  // Checking the integration and the adapters' chatter are for developers only.
  if (Engine::Current().GetService<LaunchSettings>().dev) {
    service->ValidateIntegration();
    service->SetAdaptersDebug(true);
  }
  timeStamp = static_cast<float>(Time::time());
}

void LegacyMediationAdsController::OnDestroy() {
  // The handlers capture this object, so they are cut off before it goes away.
  rewarded_.Disconnect();
  rewardedClosed_.Disconnect();
}

void LegacyMediationAdsController::Update() {
  const float now = static_cast<float>(Time::time());
  // Measured in game time, so the checks stop while the time scale is 0. The first comes more than
  // 15 seconds after Start.
  if (now - timeStamp <= kInterstitialCheckSeconds) return;
  timeStamp = now;
  if (!IsInterstitialAdsReady()) LoadInterstitial();
}

bool LegacyMediationAdsController::IsVideoRewardAdsReady() {
  // Without a service the answer is simply "not ready".
  MediationService* service = MediationService::Find();
  return service && service->IsRewardedVideoAvailable();
}

void LegacyMediationAdsController::ShowVideoAds(std::function<void()> onReward,
                                                std::function<void()> onClose) {
  onUserEarnedReward = std::move(onReward);
  onAdClosed = std::move(onClose);
  MediationService::Instance()->ShowRewardedVideo();
}

void LegacyMediationAdsController::OnRewarded() {
  // Taken out first: the reward is paid once, even if the service reports it twice.
  std::function<void()> reward = std::move(onUserEarnedReward);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
  onUserEarnedReward = nullptr;
  if (reward) reward();
  // Restores the sound and clears the video flag, but leaves the time scale as the reward callback
  // set it.
  AdsManager::Instance()->AfterShowAds();
}

void LegacyMediationAdsController::OnClosed() {
  // After an early close the unpaid callback is dropped here, so a later video cannot pay it.
  onUserEarnedReward = nullptr;
  std::function<void()> closed = std::move(onAdClosed);
  // Emptied before the call, so a new show started by the callback keeps the callbacks it stores.
  onAdClosed = nullptr;
  if (closed) closed();
}

bool LegacyMediationAdsController::IsInterstitialAdsReady() {
  MediationService* service = MediationService::Find();
  return service && service->IsInterstitialReady();
}

void LegacyMediationAdsController::LoadInterstitial() {
  MediationService::Instance()->LoadInterstitial();
}

void LegacyMediationAdsController::ShowInterstitial() {
  MediationService::Instance()->ShowInterstitial();
}

void LegacyMediationAdsController::ShowBanner() {
  MediationService::Instance()->DisplayBanner();
}

void LegacyMediationAdsController::HideBanner() {
  MediationService* service = MediationService::Instance();
  service->HideBanner();
  // With the demo service, a destroyed banner needs another LoadBanner before ShowBanner has any
  // effect.
  service->DestroyBanner();
}

void LegacyMediationAdsController::LoadBanner() {
  MediationService::Instance()->LoadBanner();
}
