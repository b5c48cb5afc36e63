// Interstitial pacing and the banner in the real scene: the cooldown, the ads-off switch, sound after an
// interstitial and where the bottom bar sits over the banner.
#include <gtest/gtest.h>

#include <string>

#include "ads/ads_controller.h"
#include "engine/audio/audio.h"
#include "engine/platform/platform.h"
#include "engine/time.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/scripted_ads.h"
#include "ui/setting_panel.h"
#include "ui/ui_controller.h"

namespace {

// Each test runs in the started game scene with a scripted ad service behind the ads manager: it
// triggers an ad through the store or the manager, then makes the service close the ad or deliver
// a banner by hand. The effects are read from the service's counters, the time scale, the mute
// flags and the height of the bottom bar. SetUp depends on its order, since the record has to be
// seeded before the game starts, and the resting height is taken once two frames have run. Later
// bar checks are relative to that height.
class InterstitialBannerTest : public ScriptedAdsTest {
 protected:
  void SetUp() override {
    ScriptedAdsTest::SetUp();
    SeedRecord(Veteran());
    StartGame();
    Frames(2);
    rest = Bar();
  }
  float Bar() { return UIController::Instance()->RtBottomUI->anchoredPosition().y; }
  size_t Lines(const std::string& text) {
    size_t n = 0;
    // The comparison adds 0 or 1, so only lines whose whole text matches are counted, not lines
    // that merely contain it.
    for (const auto& line : log.Lines()) n += line.text == text;
    return n;
  }
  float rest = 0;
};

TEST_F(InterstitialBannerTest, TwoTriggersSixtySecondsApartShowOneInterstitial) {
  store->ShowInterstitialAds();
  ASSERT_EQ(service->InterstitialShows, 1);
  EXPECT_EQ(Time::timeScale(), 0);
  AdvanceReal(30);
  service->CloseInterstitial();
  EXPECT_EQ(Time::timeScale(), 1);
  // Still the full 180 although 30 real seconds passed with the ad on screen: time spent inside
  // the ad does not shorten the cooldown.
  EXPECT_EQ(ads->TimeShowAd, 180);
  // The cooldown runs on real time, whatever the field does meanwhile (a result panel may pause it).
  AdvanceReal(60);
  store->ShowInterstitialAds();
  EXPECT_EQ(service->InterstitialShows, 1);
  // 60 + 121 = 181 seconds since the close, one past the cooldown. The refused trigger in between
  // must not restart it, or 59 seconds would still be left here.
  AdvanceReal(121);
  store->ShowInterstitialAds();
  EXPECT_EQ(service->InterstitialShows, 2) << "once the cooldown has run out";
}

TEST_F(InterstitialBannerTest, AnInterstitialClosingOverAnOpenPanelLeavesTheGamePaused) {
  UIController* ui = UIController::Instance();
  ui->SettingPanel->OnOpen();
  store->ShowInterstitialAds();
  ASSERT_EQ(service->InterstitialShows, 1);
  // Closing the ad may not simply set the time scale to 1, because the setting panel underneath
  // still needs the pause.
  service->CloseInterstitial();
  EXPECT_EQ(Time::timeScale(), 0) << "the panel still shows";
  ui->SettingPanel->OnClose();
  AdvanceReal(1);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(InterstitialBannerTest, MusicSwitchedOffStaysOffAfterAnInterstitial) {
  // With the music switch off, closing the ad has to go back to the player's settings channel by
  // channel. Unmuting everything would pass the effects check but fail the music one.
  GD().BGMOn = false;
  store->ShowInterstitialAds();
  EXPECT_TRUE(Audio::Current().IsMuted(AudioChannel::Effect1));
  service->CloseInterstitial();
  EXPECT_TRUE(Audio::Current().IsMuted(AudioChannel::Music));
  EXPECT_FALSE(Audio::Current().IsMuted(AudioChannel::Effect1));
  EXPECT_GE(service->InterstitialLoads, 2) << "the next one is asked for at once";
}

TEST_F(InterstitialBannerTest, WithNoInterstitialEachProviderSaysSoAndNothingPauses) {
  service->InterstitialLoaded = false;
  // Drops whatever start-up logged, so the count below covers this one trigger.
  log.Clear();
  store->ShowInterstitialAds();
  EXPECT_EQ(Lines("No Interestitial Ads to show"), AdsController::Instance()->adsController.size());
  EXPECT_EQ(Time::timeScale(), 1);
  // An attempt that shows nothing starts no cooldown, so the next trigger can try again straight
  // away.
  EXPECT_EQ(ads->TimeShowAd, 0);
}

TEST_F(InterstitialBannerTest, TheFirstReadyProviderServesAndBannersGoToTheFirstOnly) {
  AdsController* facade = AdsController::Instance();
  auto* second =
      GameObject::Create("SecondProvider", &facade->gameObject())->AddComponent<ScriptedAdsProvider>();
  // Appended behind the scripted service, so it is asked second. The order of this list is the
  // order of preference.
  facade->adsController.push_back(second);

  service->InterstitialLoaded = false;
  store->ShowInterstitialAds();
  EXPECT_EQ(second->InterstitialShows, 1);
  EXPECT_EQ(Lines("No Interestitial Ads to show"), 1u) << "from the provider that was not ready";
  EXPECT_EQ(ads->TimeShowAd, 180);

  service->RewardedReady = false;
  bool paid = false;
  ASSERT_TRUE(ads->ShowRewardVideo([&] { paid = true; }));
  EXPECT_EQ(second->VideoShows, 1);
  EXPECT_EQ(service->RewardedShows, 0);
  second->Reward();
  EXPECT_TRUE(paid);

  const int loads = service->BannerLoads;
  ads->LoadBanner();
  EXPECT_EQ(service->BannerLoads, loads + 1);
  EXPECT_EQ(second->BannerCalls, 0);

  // The first provider's video was switched off above and is still off, so now neither has one to
  // offer.
  second->VideoReady = false;
  EXPECT_FALSE(ads->IsReady());
}

TEST_F(InterstitialBannerTest, AdsSwitchedOffShowNoInterstitialAndNoBanner) {
  ads->TempRemoveAds = true;
  store->ShowInterstitialAds();
  const int loads = service->BannerLoads;
  ads->LoadBanner();
  EXPECT_EQ(service->BannerLoads, loads);
  // A banner can still arrive when ads are already off, and it too must be kept off the screen
  // with the bar left at rest.
  service->BannerArrives(true);
  EXPECT_EQ(service->InterstitialShows, 0);
  EXPECT_FALSE(service->BannerDisplayed);
  EXPECT_EQ(Bar(), rest);
}

TEST_F(InterstitialBannerTest, TheBottomBarMakesRoomForTheBannerByScreenShape) {
  struct Case {
    int width, height;
    float bar;
  };
  // Heights per width are about 2.17, 1.78 and 1.6: the middle shape gets -50, while both the
  // taller and the squatter one get -20.
  for (const Case& c : {Case{1080, 2340, -20}, Case{1080, 1920, -50}, Case{1200, 1920, -20}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Platform::SetScreenSize(c.width, c.height);
    service->BannerArrives(true);
    EXPECT_TRUE(service->BannerDisplayed);
    EXPECT_EQ(ads->BottomBarHeight, c.bar);
    // The hidden height is -150, so the bar rises by the difference: for 1080 x 1920 that is -50 +
    // 150 = 100 above rest, for the other two 130.
    EXPECT_EQ(Bar(), rest + c.bar + 150);
    // Hiding the banner in each round brings the bar back to rest, so the next shape does not
    // build on the last one's offset.
    ads->HideBanner();
    EXPECT_FALSE(service->BannerDisplayed);
    EXPECT_EQ(ads->BottomBarHeight, -150);
    EXPECT_EQ(Bar(), rest);
  }
  service->BannerArrives(false);
  EXPECT_EQ(Bar(), rest) << "a failed banner leaves the bar down";
}

TEST_F(InterstitialBannerTest, AVeteransBannerIsAskedForAtStartAndIntegrationChecksAreForDevelopers) {
  EXPECT_EQ(service->BannerLoads, 1);
  EXPECT_GE(service->Inits, 1);
  EXPECT_FALSE(service->Validated);
}

}  // namespace
