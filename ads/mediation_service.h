// The outside ad-mediation service as the game reaches it: its operations and its events. The events are
// raised on the main thread, possibly while the game is paused.
#pragma once

#include <string>

#include "engine/event.h"
#include "shell/singleton.h"

class MediationService : public SingletonCore<MediationService> {
 public:
  virtual void Init(const std::string& appKey) = 0;
  virtual void ValidateIntegration() = 0;
  virtual void ShouldTrackNetworkState(bool track) = 0;
  virtual void SetAdaptersDebug(bool debug) = 0;
  virtual bool IsRewardedVideoAvailable() = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial() = 0;
  // An adaptive full-width banner at the bottom of the screen.
  virtual void LoadBanner() = 0;
  virtual void DisplayBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;
  virtual void OnApplicationPauseChanged(bool paused) = 0;
  virtual std::string AdvertiserId() = 0;

  Event<> OnRewardedVideoAdOpened;
  Event<> OnRewardedVideoAdClicked;
  Event<> OnRewardedVideoAdClosed;
  Event<bool> OnRewardedVideoAvailabilityChanged;
  Event<> OnRewardedVideoAdStarted;
  Event<> OnRewardedVideoAdEnded;
  Event<> OnRewardedVideoAdRewarded;
  Event<std::string> OnRewardedVideoAdShowFailed;

  Event<> OnInterstitialAdReady;
  Event<std::string> OnInterstitialAdLoadFailed;
  Event<> OnInterstitialAdShowSucceeded;
  Event<std::string> OnInterstitialAdShowFailed;
  Event<> OnInterstitialAdClicked;
  Event<> OnInterstitialAdOpened;
  Event<> OnInterstitialAdClosed;

  Event<> OnBannerAdLoaded;
  Event<std::string> OnBannerAdLoadFailed;
  Event<> OnBannerAdClicked;
  Event<> OnBannerAdScreenPresented;
  Event<> OnBannerAdScreenDismissed;
  Event<> OnBannerAdLeftApplication;
};
