// Starts the mediation service and answers its events for the rest of the game: sound, pause, the
// cooldown, the failure notice and where the bottom bar sits over the banner.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "shell/singleton.h"

class MediationAdsController : public SingletonCore<MediationAdsController> {
 public:
  std::string appKey;
  std::function<void()> onUserEarnedReward;  // never filled by this game
  std::function<void()> onAdClosed;
  std::string advID;
  bool InterstitialReward = false;

  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  void OnRewardedClosed();
  void OnRewardedShowFailed(const std::string& error);
  void OnInterstitialClosed();
  void OnBannerLoaded();
  std::vector<Connection> connections_;
  bool rewardedThisShow_ = false;  // the open video paid, so its caller un-pauses the game
};
