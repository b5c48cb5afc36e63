// The mediation provider: shows the outside service's rewarded videos and interstitials for the facade,
// and keeps an interstitial loaded.
#pragma once

#include <functional>
#include <string>

#include "ads/ads_interface.h"
#include "engine/event.h"
#include "shell/core_behaviour.h"

class MediationService;

class LegacyMediationAdsController : public CoreBehaviour, public IAdsInterface {
 public:
  static constexpr float kInterstitialCheckSeconds = 15;  // game time between two load checks

  std::string appKey;
  std::function<void()> onUserEarnedReward;  // kept from the last ShowVideoAds
  std::function<void()> onAdClosed;
  float timeStamp = 0;  // game time of the last interstitial load check

  bool IsVideoRewardAdsReady() override;
  void LoadRewardedVideo() override {}  // the service keeps a rewarded video loaded on its own
  void ShowVideoAds(std::function<void()> onReward, std::function<void()> onClose) override;
  bool IsInterstitialAdsReady() override;
  void LoadInterstitial() override;
  void ShowInterstitial() override;
  void ShowBanner() override;
  void HideBanner() override;
  void LoadBanner() override;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnRewarded();
  void OnClosed();
  Connection rewarded_, rewardedClosed_;
};
