// The one entry point for rewarded videos, interstitials and the banner. It talks to the game above it
// only through its events and hooks, which the scene connects.
#pragma once

#include <functional>
#include <string>

#include "engine/event.h"
#include "engine/routine.h"
#include "engine/tween.h"
#include "shell/singleton.h"

class AdsManager : public SingletonCore<AdsManager> {
 public:
  // Where the bottom bar sits (anchored height) with no banner below it.
  static constexpr float kBottomBarNoBanner = -150;

  int TimeShowAd = 0;       // seconds of interstitial cooldown left, counted by the store's clock; not saved
  bool ShowReward = false;  // a rewarded video is up; the offline-earnings check reads and clears it
  bool TempRemoveAds = false;  // interstitials and banner off until the game restarts; not saved
  float BottomBarHeight = kBottomBarNoBanner;  // last height given to the bottom bar

  struct SoundSwitches {
    bool Music = true;
    bool Effects = true;
  };

  // ---- what the game above provides (connected by the scene) ----
  Event<const std::string&> OnNotice;          // a refusal the player should read
  Event<> OnVideoWatched;                      // after the caller's reward: the watch-video achievement
  Event<> OnVideoAvailable;                    // a rewarded video became available again
  Event<float> OnBottomBarHeight;              // the bottom bar's anchored height
  std::function<bool()> PanelOpen;             // whether a pop-up panel is open (it owns the time scale then)
  std::function<SoundSwitches()> PlayerSound;  // the player's music and effects switches

  bool IsReady() const;
  bool HaveInternet() const;
  // True when a video was started; the callback runs once, only when the reward is earned. During the
  // video the game is paused and muted; after a reward the caller's completion un-pauses it.
  bool ShowRewardVideo(std::function<void()> onReward);
  void ShowInterstitial();
  void LoadBanner();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner() { HideBanner(); }

  void BeforeShowAds();
  void AfterShowAds();
  void RewardAfterVideo();
  // A video or interstitial ended without anyone to un-pause the game: un-pause it unless a panel is open.
  void ResumeUnlessPanelOpen();
  // Places the bottom bar above a banner that has just been shown on a screen of this size in pixels.
  void PlaceBottomBarOverBanner(int screenWidth, int screenHeight);
  static float BottomBarHeightFor(int screenWidth, int screenHeight);
  void SetBottomBarHeight(float height);
  void ResetTimeShowAd();

 private:
  Routine IRewardAfterVideo();
  TweenHandle TRewardAfterVideo;
};
