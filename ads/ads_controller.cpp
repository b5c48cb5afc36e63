// The ad facade: the first ready provider serves each request.
#include "ads/ads_controller.h"

#include "ads/ads_interface.h"
#include "ads/ads_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "shell/singleton_lookup.h"

using Quorvane::Tools::SingletonSlot;

// Routes rewarded video, interstitial and banner requests to the provider components found on the
// object's children. Start has to run first: it claims the shared slot that Instance reads and
// fills the provider list, which is empty until then. Rewarded and interstitial requests walk the
// list for a ready provider, while banner calls go straight to the front entry and do nothing on
// an empty list.
AdsController* AdsController::Instance() {
  return SingletonSlot<AdsController>::Get();
}

void AdsController::Start() {
  AdsController* live = SingletonSlot<AdsController>::Get();
  // A second instance removes its own object and returns before touching the slot, so the first
  // one stays the live facade.
  if (live && live != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  SingletonSlot<AdsController>::Set(this);
  Engine::Current().Scenes().DontDestroyOnLoad(&gameObject());
  CollectProviders();
  // The house-ad provider's saved data is loaded here once it joins the list.
}

void AdsController::CollectProviders() {
  adsController.clear();
  for (const auto& child : gameObject().children())
    if (auto* provider = child->GetComponent<IAdsInterface>()) adsController.push_back(provider);
}

bool AdsController::IsRewardVideoAdsReady() {
  for (IAdsInterface* provider : adsController)
    if (provider->IsVideoRewardAdsReady()) return true;
  return false;
}

void AdsController::ShowVideoReward(std::function<void()> onReward, std::function<void()> onClose) {
  for (IAdsInterface* provider : adsController) {
    if (!provider->IsVideoRewardAdsReady()) continue;
    // Paused and muted first: a provider that closes or fails at once restores both on its way out.
    AdsManager::Instance()->BeforeShowAds();
    Trace::Event("ad_show rewarded");
    // Moving the callbacks inside a loop works only because the return follows: they are handed
    // over at most once.
    provider->ShowVideoAds(std::move(onReward), std::move(onClose));
    return;
  }
}

void AdsController::ShowInterstitial() {
  const float now = static_cast<float>(Time::time());
  // The gap must be exceeded, not just reached: with a cooldown of 30 and the last attempt at 100,
  // a call at 130 returns and one at 130.5 goes on.
  if (now - adsFullTimestamp <= static_cast<float>(adsFullCondition.adsCooldown)) return;
  for (IAdsInterface* provider : adsController) {
    if (provider->IsInterstitialAdsReady()) {
      provider->ShowInterstitial();
      Trace::Event("ad_show interstitial");
      AdsManager::Instance()->BeforeShowAds();
      break;
    }
    Debug::Log("No Interestitial Ads to show");
  }
  // An attempt that found no ready provider restarts the gap too.
  adsFullTimestamp = now;
}

void AdsController::ShowBanner() {
  if (!adsController.empty()) adsController.front()->ShowBanner();
}

void AdsController::HideBanner() {
  if (!adsController.empty()) adsController.front()->HideBanner();
}

void AdsController::LoadBanner() {
  if (!adsController.empty()) adsController.front()->LoadBanner();
}
