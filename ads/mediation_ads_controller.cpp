// The mediation service's events, answered on the main thread while the game may be paused.
#include "ads/mediation_ads_controller.h"

#include "ads/ads_manager.h"
#include "ads/mediation_service.h"
#include "engine/engine.h"
#include "engine/launch_settings.h"
#include "engine/log.h"
#include "engine/platform/platform.h"
#include "engine/trace.h"

// Connects the mediation service's events to AdsManager, so that sound, time scale and cooldown
// are put right when an ad closes or fails to show. Start initialises the service, subscribes and
// requests the first interstitial; from then on the class reacts to events. The rewarded handlers
// share rewardedThisShow_: opening clears it, a reward sets it, and the close handler reads it to
// decide whether to un-pause the game. The reward event must therefore arrive before the close
// event.
void MediationAdsController::Start() {
  MediationService* service = MediationService::Instance();
  AdsManager* ads = AdsManager::Instance();
  service->Init(appKey);
  if (Engine::Current().GetService<LaunchSettings>().dev) service->ValidateIntegration();
  service->ShouldTrackNetworkState(true);

  connections_.push_back(service->OnRewardedVideoAdOpened.Connect([this] { rewardedThisShow_ = false; }));
  connections_.push_back(service->OnRewardedVideoAdRewarded.Connect([this, ads] {
    rewardedThisShow_ = true;
    // Restarts the interstitial cooldown after 0.1 real seconds and a further frame, not at once.
    ads->RewardAfterVideo();
  }));
  connections_.push_back(service->OnRewardedVideoAdClosed.Connect([this] { OnRewardedClosed(); }));
  connections_.push_back(service->OnRewardedVideoAdEnded.Connect([ads] { ads->ResetTimeShowAd(); }));
  connections_.push_back(service->OnRewardedVideoAdShowFailed.Connect(
      [this](const std::string& error) { OnRewardedShowFailed(error); }));
  connections_.push_back(service->OnRewardedVideoAvailabilityChanged.Connect([ads](bool available) {
    if (available) ads->OnVideoAvailable.Invoke();
  }));

  connections_.push_back(service->OnInterstitialAdClosed.Connect([this] { OnInterstitialClosed(); }));
  connections_.push_back(service->OnInterstitialAdShowFailed.Connect([ads](const std::string& error) {
    Debug::Log("Interstitial failed to show: " + error);
    // The game was paused and muted for this ad, and no close event follows a failed show, so both
    // are undone here.
    ads->AfterShowAds();
    ads->ResumeUnlessPanelOpen();
  }));
  // Requested once the close and failure handlers are in place. Later requests come from the close
  // handler and the provider's periodic check.
  service->LoadInterstitial();

  connections_.push_back(service->OnBannerAdLoaded.Connect([this] { OnBannerLoaded(); }));
  connections_.push_back(service->OnBannerAdLoadFailed.Connect(
      [ads](const std::string&) { ads->SetBottomBarHeight(AdsManager::kBottomBarNoBanner); }));
  // Read after Init, which is where the demo service builds the id.
  advID = service->AdvertiserId();
}

void MediationAdsController::OnApplicationPause(bool paused) {
  // The demo service uses this to keep an open card from closing itself while the game is in the
  // background.
  if (MediationService* service = MediationService::Find()) service->OnApplicationPauseChanged(paused);
}

void MediationAdsController::OnRewardedClosed() {
  Trace::Event(rewardedThisShow_ ? "ad_close rewarded watched" : "ad_close rewarded early");
  AdsManager* ads = AdsManager::Instance();
  ads->AfterShowAds();
  // An early close restarts the interstitial cooldown as well, not just a watched video.
  ads->ResetTimeShowAd();
  // Without a reward no caller will un-pause the game; a panel left open does that itself.
  if (!rewardedThisShow_) ads->ResumeUnlessPanelOpen();
  rewardedThisShow_ = false;
}

void MediationAdsController::OnRewardedShowFailed(const std::string& error) {
  Debug::Log("Rewarded video failed to show: " + error);
  AdsManager* ads = AdsManager::Instance();
  ads->AfterShowAds();
  ads->ResumeUnlessPanelOpen();
  ads->OnNotice.Invoke("Can't show video this time!");
}

void MediationAdsController::OnInterstitialClosed() {
  Trace::Event("ad_close interstitial");
  AdsManager* ads = AdsManager::Instance();
  ads->AfterShowAds();
  ads->ResumeUnlessPanelOpen();  // a panel on show keeps the game paused until it closes
  ads->ResetTimeShowAd();
  // Showing used up the loaded interstitial, so the next is requested now instead of waiting for
  // the provider's periodic check.
  MediationService::Instance()->LoadInterstitial();
}

void MediationAdsController::OnBannerLoaded() {
  AdsManager* ads = AdsManager::Instance();
  // AdsManager::LoadBanner tests this flag at the request, but it may have been set while the
  // banner was loading.
  if (ads->TempRemoveAds) return;
  ads->ShowBanner();
  // A 1080 by 1920 screen has a height to width ratio of 1.78, under 1.8, so the bar goes to -50;
  // 1080 by 2400 gives 2.22 and -20.
  ads->PlaceBottomBarOverBanner(Platform::ScreenWidth(), Platform::ScreenHeight());
}
