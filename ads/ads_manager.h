// Rewarded and interstitial ads. The ad service arrives with its own change; until then no ad is ever
// ready, so callers take their no-ad paths.
#pragma once

#include <functional>

#include "engine/log.h"
#include "shell/singleton.h"

class AdsManager : public SingletonCore<AdsManager> {
 public:
  float TimeShowAd = 0;        // seconds of interstitial cool-down left
  bool TempRemoveAds = false;  // ads off until the game restarts

  bool IsReady() const { return false; }
  void ShowInterstitial() { Debug::Log("Interstitial requested"); }
  // True when a video was started; the callback runs only when the reward is earned.
  bool ShowRewardVideo(std::function<void()> /*onReward*/) { return false; }
};
