// What the ad facade asks of each ad provider (the mediation service, the house ads).
#pragma once

#include <functional>

class IAdsInterface {
 public:
  virtual ~IAdsInterface() = default;
  virtual bool IsVideoRewardAdsReady() = 0;
  virtual void LoadRewardedVideo() = 0;
  // `onReward` runs once when the viewer earns the reward; `onClose` when the video closes (may be empty).
  virtual void ShowVideoAds(std::function<void()> onReward, std::function<void()> onClose) = 0;
  virtual bool IsInterstitialAdsReady() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void LoadBanner() = 0;
};
