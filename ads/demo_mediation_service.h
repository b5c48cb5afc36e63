// The desktop's mediation service: sponsored cards drawn by the game instead of a network's videos.
// Availability, load delay and failures come from the settings, so every ad path can be met on purpose.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ads/ads_settings.h"
#include "ads/mediation_service.h"

class DemoMediationService : public MediationService {
 public:
  enum class Card { None, Rewarded, Interstitial };
  static constexpr float kRewardedSeconds = 5;      // real seconds before a rewarded card pays
  static constexpr float kInterstitialSeconds = 3;  // real seconds before an interstitial can close

  AdsSettings Settings;

  // ---- the card and banner, as the views draw them ----
  Card Showing() const { return card_; }
  float CardSecondsLeft() const;
  bool CardCanClose() const { return card_ != Card::None && CardSecondsLeft() <= 0; }
  // The card's close control: a rewarded card closed before its countdown ends pays nothing; an
  // interstitial ignores it until it may close.
  void CloseCard();
  bool BannerShown() const { return bannerShown_; }
  bool Initialised() const { return initialised_; }
  bool AdaptersDebug() const { return adaptersDebug_; }
  bool IntegrationValidated() const { return integrationValidated_; }

  void Init(const std::string& appKey) override;
  void ValidateIntegration() override;
  void ShouldTrackNetworkState(bool track) override { trackNetwork_ = track; }
  void SetAdaptersDebug(bool debug) override { adaptersDebug_ = debug; }
  bool IsRewardedVideoAvailable() override { return rewardedLoaded_; }
  void ShowRewardedVideo() override;
  bool IsInterstitialReady() override { return interstitialLoaded_; }
  void LoadInterstitial() override;
  void ShowInterstitial() override;
  void LoadBanner() override;
  void DisplayBanner() override;
  void HideBanner() override { bannerShown_ = false; }
  void DestroyBanner() override;
  void OnApplicationPauseChanged(bool paused) override { paused_ = paused; }
  std::string AdvertiserId() override { return advertiserId_; }

  void Awake() override;
  void Update() override;

 private:
  struct Pending {
    double at;  // real time
    std::function<void()> run;
  };
  // Every answer reaches the game from this component's frame callback, never inside the request.
  void Later(float seconds, std::function<void()> run);
  bool Fills();
  void LoadRewarded();
  void Finish(bool watched);
  bool SelfCloses() const;

  std::vector<Pending> pending_;
  std::mt19937 draws_;
  Card card_ = Card::None;
  double cardOpenedAt_ = 0;
  bool initialised_ = false, integrationValidated_ = false, trackNetwork_ = false, adaptersDebug_ = false;
  bool paused_ = false;
  bool rewardedLoaded_ = false, rewardedLoading_ = false;
  bool interstitialLoaded_ = false, interstitialLoading_ = false;
  bool bannerLoading_ = false, bannerLoaded_ = false, bannerShown_ = false;
  std::string advertiserId_;
};
