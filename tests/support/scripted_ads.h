// A scripted mediation service for tests, and a game fixture that plays with it: the test decides when a
// video is ready, fails, is closed early or pays.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "ads/ads_interface.h"
#include "ads/ads_manager.h"
#include "ads/mediation_service.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "tests/support/game_fixture.h"

class ScriptedMediationService : public MediationService {
 public:
  bool RewardedReady = true;
  bool InterstitialLoaded = true;
  bool FailShow = false;        // rewarded shows fail, reported on the next frame as a network would
  bool FailShowAtOnce = false;  // rewarded shows fail inside the show call itself
  int Inits = 0, RewardedShows = 0, InterstitialShows = 0, InterstitialLoads = 0, BannerLoads = 0;
  bool Validated = false, BannerDisplayed = false, Showing = false;

  // ---- the viewer ----
  void WatchToEnd() {
    Showing = false;
    OnRewardedVideoAdEnded.Invoke();
    OnRewardedVideoAdRewarded.Invoke();
    OnRewardedVideoAdClosed.Invoke();
  }
  void CloseEarly() {
    Showing = false;
    OnRewardedVideoAdClosed.Invoke();
  }
  void CloseInterstitial() {
    Showing = false;
    OnInterstitialAdClosed.Invoke();
  }
  void BannerArrives(bool loaded) {
    if (loaded)
      OnBannerAdLoaded.Invoke();
    else
      OnBannerAdLoadFailed.Invoke("scripted");
  }

  void Init(const std::string&) override { ++Inits; }
  void ValidateIntegration() override { Validated = true; }
  void ShouldTrackNetworkState(bool) override {}
  void SetAdaptersDebug(bool) override {}
  bool IsRewardedVideoAvailable() override { return RewardedReady; }
  void ShowRewardedVideo() override {
    ++RewardedShows;
    if (FailShowAtOnce) {
      OnRewardedVideoAdShowFailed.Invoke("scripted");
      return;
    }
    if (FailShow) {
      failurePending_ = true;
      return;
    }
    Showing = true;
    OnRewardedVideoAdOpened.Invoke();
  }
  bool IsInterstitialReady() override { return InterstitialLoaded; }
  void LoadInterstitial() override { ++InterstitialLoads; }
  void ShowInterstitial() override {
    ++InterstitialShows;
    Showing = true;
    OnInterstitialAdOpened.Invoke();
  }
  void LoadBanner() override { ++BannerLoads; }
  void DisplayBanner() override { BannerDisplayed = true; }
  void HideBanner() override { BannerDisplayed = false; }
  void DestroyBanner() override { BannerDisplayed = false; }
  void OnApplicationPauseChanged(bool) override {}
  std::string AdvertiserId() override { return "scripted"; }
  void Update() override {
    if (failurePending_) OnRewardedVideoAdShowFailed.Invoke("scripted");
    failurePending_ = false;
  }

 private:
  bool failurePending_ = false;
};

// A provider of its own, behind the mediation provider in the facade's list.
class ScriptedAdsProvider : public Component, public IAdsInterface {
 public:
  bool VideoReady = true, InterstitialReady = true;
  int VideoShows = 0, InterstitialShows = 0, BannerCalls = 0;
  std::function<void()> onReward, onClose;

  void Reward() {
    if (auto paid = std::exchange(onReward, nullptr)) paid();
  }
  void CloseEarly() { onReward = nullptr; }

  bool IsVideoRewardAdsReady() override { return VideoReady; }
  void LoadRewardedVideo() override {}
  void ShowVideoAds(std::function<void()> reward, std::function<void()> close) override {
    ++VideoShows;
    onReward = std::move(reward);
    onClose = std::move(close);
  }
  bool IsInterstitialAdsReady() override { return InterstitialReady; }
  void LoadInterstitial() override {}
  void ShowInterstitial() override { ++InterstitialShows; }
  void ShowBanner() override { ++BannerCalls; }
  void HideBanner() override { ++BannerCalls; }
  void LoadBanner() override { ++BannerCalls; }
};

// The real game with the scripted service in place of the desktop demo.
class ScriptedAdsTest : public GameTest {
 protected:
  void StartGame() {
    GameObject* object = GameObject::Create("ScriptedMediationService");
    Engine::Current().Scenes().DontDestroyOnLoad(object);
    service = object->AddComponent<ScriptedMediationService>();
    GameTest::StartGame();
    ads = AdsManager::Instance();
  }

  ScriptedMediationService* service = nullptr;
  AdsManager* ads = nullptr;
};
