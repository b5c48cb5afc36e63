// The demo mediation service: seeded fill, load delays on real time, and the card's countdown.
#include "ads/demo_mediation_service.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/launch_settings.h"
#include "engine/log.h"
#include "engine/time.h"

// Simulates an ad network with a queue of delayed callbacks and a single card slot. Awake must
// come before Init, because Init queues the first rewarded load with the settings read here. Load
// and show requests update flags at once but answer through Later; Update runs the answers that
// are due, and these raise the events. An open card ends in Finish, reached from CloseCard or from
// Update. Timing uses unscaled time, so it goes on while an ad holds the time scale at 0.
void DemoMediationService::Awake() {
  Settings = AdsSettings::Read();
  draws_.seed(Settings.Seed);
}

void DemoMediationService::Init(const std::string& appKey) {
  // Both mediation components start the service; the second start changes nothing.
  if (initialised_) return;
  initialised_ = true;
  advertiserId_ = "demo-" + appKey;
  Debug::Log("Demo mediation started");  // no key or id: those are printed only by the developer-mode checks
  LoadRewarded();
}

void DemoMediationService::ValidateIntegration() {
  integrationValidated_ = true;
  Debug::Log("Demo mediation: integration valid, adapters: demo");
}

bool DemoMediationService::SelfCloses() const {
  switch (Settings.SelfCloseCard) {
    case AdsSettings::SelfClose::On:
      return true;
    case AdsSettings::SelfClose::Off:
      return false;
    case AdsSettings::SelfClose::Auto:
      break;
  }
  // Nobody can close a card on a virtual clock, unless the run replays a window session's taps.
  Engine& engine = Engine::Current();
  return engine.GetClock().IsVirtual() && !engine.GetService<LaunchSettings>().replaysWindowSession;
}

bool DemoMediationService::Fills() {
  switch (Settings.Fill) {
    case AdsFill::Always:
      return true;
    case AdsFill::Never:
      return false;
    case AdsFill::Flaky:
      break;
  }
  // With a rate of 0.7, a draw of 0.4 fills and one of 0.8 does not. Always and Never return
  // earlier and use up no draw.
  return std::uniform_real_distribution<float>(0, 1)(draws_) < Settings.FillRate;
}

void DemoMediationService::Later(float seconds, std::function<void()> run) {
  pending_.push_back({Time::unscaledTime() + seconds, std::move(run)});
}

void DemoMediationService::LoadRewarded() {
  // At most one rewarded video is loading or held, so Init, a failed show and a closed card can
  // all call this without checking first.
  if (rewardedLoaded_ || rewardedLoading_) return;
  rewardedLoading_ = true;
  Later(Settings.LoadSeconds, [this] {
    // Cleared before the draw: otherwise the retry below would stop at the guard and rewarded
    // loading would end for good.
    rewardedLoading_ = false;
    if (Fills()) {
      rewardedLoaded_ = true;
      OnRewardedVideoAvailabilityChanged.Invoke(true);
    } else {
      // A network without fill is asked again after the same wait.
      LoadRewarded();
    }
  });
}

void DemoMediationService::ShowRewardedVideo() {
  if (card_ != Card::None || !rewardedLoaded_) {
    Later(0, [this] { OnRewardedVideoAdShowFailed.Invoke("No video to show"); });
    return;
  }
  // Given up at the request, not when the card opens, so a second request in the same frame takes
  // the failure path above.
  rewardedLoaded_ = false;
  const bool shows = Fills();
  Later(0, [this, shows] {
    OnRewardedVideoAvailabilityChanged.Invoke(false);
    if (!shows) {
      OnRewardedVideoAdShowFailed.Invoke("The demo card could not be shown");
      LoadRewarded();
      return;
    }
    card_ = Card::Rewarded;
    cardOpenedAt_ = Time::unscaledTime();
    OnRewardedVideoAdOpened.Invoke();
    OnRewardedVideoAdStarted.Invoke();
  });
}

void DemoMediationService::LoadInterstitial() {
  if (interstitialLoaded_ || interstitialLoading_) return;
  interstitialLoading_ = true;
  Later(Settings.LoadSeconds, [this] {
    interstitialLoading_ = false;
    if (Fills()) {
      interstitialLoaded_ = true;
      OnInterstitialAdReady.Invoke();
    } else {
      // Unlike a rewarded load, this is not retried here; a caller has to ask again, as the
      // mediation provider's periodic check does.
      OnInterstitialAdLoadFailed.Invoke("No fill");
    }
  });
}

void DemoMediationService::ShowInterstitial() {
  if (card_ != Card::None || !interstitialLoaded_) {
    Later(0, [this] { OnInterstitialAdShowFailed.Invoke("No interstitial to show"); });
    return;
  }
  interstitialLoaded_ = false;
  Later(0, [this] {
    card_ = Card::Interstitial;
    cardOpenedAt_ = Time::unscaledTime();
    OnInterstitialAdOpened.Invoke();
    OnInterstitialAdShowSucceeded.Invoke();
  });
}

void DemoMediationService::LoadBanner() {
  if (bannerLoading_) return;
  bannerLoading_ = true;
  Later(Settings.LoadSeconds, [this] {
    bannerLoading_ = false;
    bannerLoaded_ = Fills();
    if (bannerLoaded_)
      OnBannerAdLoaded.Invoke();
    else
      OnBannerAdLoadFailed.Invoke("No fill");
  });
}

void DemoMediationService::DisplayBanner() {
  if (bannerLoaded_) bannerShown_ = true;
}

void DemoMediationService::DestroyBanner() {
  // Clears the loaded flag too, so DisplayBanner does nothing until another load fills.
  bannerShown_ = bannerLoaded_ = false;
}

float DemoMediationService::CardSecondsLeft() const {
  if (card_ == Card::None) return 0;
  const float length = card_ == Card::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
  // A rewarded card opened at 100 has 1.5 seconds left at 103.5, and 0 from 105 on.
  return std::max(0.0f, length - static_cast<float>(Time::unscaledTime() - cardOpenedAt_));
}

void DemoMediationService::CloseCard() {
  if (card_ == Card::None) return;
  if (card_ == Card::Interstitial && !CardCanClose()) return;
  Finish(CardCanClose());
}

void DemoMediationService::Finish(bool watched) {
  const Card card = card_;
  // Emptied before the events, so a handler that calls CloseCard finds no card and cannot finish
  // this one twice.
  card_ = Card::None;
  if (card == Card::Rewarded) {
    if (watched) {
      OnRewardedVideoAdEnded.Invoke();
      // The reward must come before the close event below: on close, the listeners drop the kept
      // reward callback and decide whether the video was left early.
      OnRewardedVideoAdRewarded.Invoke();
    }
    OnRewardedVideoAdClosed.Invoke();
    LoadRewarded();
  } else {
    OnInterstitialAdClosed.Invoke();
  }
}

void DemoMediationService::Update() {
  // A card left open in the background closes itself only once the game is back in front.
  if (card_ != Card::None && !paused_ && CardCanClose() && SelfCloses()) Finish(true);
  // The margin lets an answer run this frame when rounding leaves its time a hair ahead of the
  // clock.
  const double now = Time::unscaledTime() + Time::kEpsilon;
  std::vector<Pending> due;
  auto split =
      std::stable_partition(pending_.begin(), pending_.end(), [now](const Pending& p) { return p.at > now; });
  // Due entries leave the queue before they run, since a callback may call Later and grow pending_
  // during the loop. An entry queued that way, even with 0 seconds, waits for the next Update. Due
  // entries run in the order they were queued, not by their times.
  std::move(split, pending_.end(), std::back_inserter(due));
  pending_.erase(split, pending_.end());
  for (Pending& p : due) p.run();
}
