// The ad facade: outlives scene loads and hands each request to its providers, in the order of its
// child objects. Banner requests go to the first provider only, so the mediation provider comes first.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"

class IAdsInterface;

struct AdsFullCondition {
  int adsCooldown = 0;  // the facade's own minimum gap, in game seconds, between interstitial attempts
};

class AdsController : public Component {
 public:
  // The live facade, or null before one started.
  static AdsController* Instance();

  std::vector<IAdsInterface*> adsController;  // the providers, in child order
  float adsFullTimestamp = 0;                 // game time of the last interstitial attempt
  AdsFullCondition adsFullCondition;

  bool IsRewardVideoAdsReady();
  void ShowVideoReward(std::function<void()> onReward, std::function<void()> onClose);
  void ShowInterstitial();
  void ShowBanner();
  void HideBanner();
  void LoadBanner();

  void Start() override;

 private:
  void CollectProviders();
};
