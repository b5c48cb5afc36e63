// The desktop's demo service in the real scene: its settings, its card's countdown on real time, and the
// headless default that closes a finished card by itself.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "ads/ads_manager.h"
#include "ads/demo_mediation_service.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_dir.h"
#include "ui/ad_card_view.h"

namespace {

// Checks the demo ad service's settings and then its behaviour inside the running game. The
// settings test works on AdsSettings alone. The others go through the DemoMediationTest fixture:
// Start boots the game with a seeded record and looks up the service and AdsManager, then the test
// moves time on with Frames and AdvanceReal and compares what the service, the manager and the
// card view report.
TEST(AdsSettingsTest, KeysOfTheWrongKindAreLoggedAndKeepTheirValue) {
  Logging::LogCapture log;
  AdsSettings settings;
  settings.Apply(nlohmann::json::parse(R"({"fill": "flaky", "fill_rate": 0.25, "seed": 9, "load_seconds": 0.5,
                                           "self_close": false, "app_key": "0a1B2c3D"})"),
                 "test");
  EXPECT_EQ(settings.Fill, AdsFill::Flaky);
  EXPECT_EQ(settings.FillRate, 0.25f);
  EXPECT_EQ(settings.Seed, 9u);
  EXPECT_EQ(settings.LoadSeconds, 0.5f);
  EXPECT_EQ(settings.SelfCloseCard, AdsSettings::SelfClose::Off);
  EXPECT_EQ(settings.AppKey, "0a1B2c3D");
  // The first round moves the fields to known values, so the comparisons below show that a refused
  // key keeps its last value.
  const AdsSettings kept = settings;
  settings.Apply(
      nlohmann::json::parse(R"({"fill": "sometimes", "fill_rate": 2, "seed": -1, "load_seconds": "1",
                                           "self_close": "yes", "app_key": "12345"})"),
      "test");
  EXPECT_EQ(settings.Fill, kept.Fill);
  EXPECT_EQ(settings.FillRate, kept.FillRate);
  EXPECT_EQ(settings.Seed, kept.Seed);
  EXPECT_EQ(settings.LoadSeconds, kept.LoadSeconds);
  EXPECT_EQ(settings.SelfCloseCard, kept.SelfCloseCard);
  EXPECT_EQ(settings.AppKey, kept.AppKey);
  // One error for each of the six bad keys. The capture spans both rounds, so the valid round must
  // have logged none.
  EXPECT_EQ(log.ErrorCount(), 6u);
}

// Starts the game on demand rather than in SetUp, so a test can choose its settings or start a
// second time.
class DemoMediationTest : public GameTest {
 protected:
  void Start(const std::string& settingsJson = "") {
    if (!settingsJson.empty()) {
      // The temporary stream closes at the end of this statement, so the file is complete before
      // StartEngine gets the directory.
      std::ofstream(dir.path() / "settings.json") << settingsJson;
      StartEngine(dir.path());
      calendar = std::make_unique<ScopedVirtualWallClock>(StartTime());
      InstallGame(*engine);
    }
    SeedRecord(Veteran());
    StartGame();
    // Looked up afresh on each Start, since a test that starts twice must not go on with pointers
    // from the first game.
    demo = dynamic_cast<DemoMediationService*>(MediationService::Find());
    ASSERT_NE(demo, nullptr);
    ads = AdsManager::Instance();
  }
  AdCardView* View() { return Engine::Current().FindObjectOfType<AdCardView>(); }

  TempDir dir;
  DemoMediationService* demo = nullptr;
  AdsManager* ads = nullptr;
};

TEST_F(DemoMediationTest, AWatchedCardPaysAfterFiveRealSecondsAndClosesByItselfHeadless) {
  Start();
  ASSERT_TRUE(ads->IsReady()) << "the splash waited for the first video";
  AdvanceReal(2.1);  // the banner asked for at start takes its time
  EXPECT_TRUE(demo->BannerShown()) << "the veteran's banner came with it";
  int paid = 0;
  ASSERT_TRUE(ads->ShowRewardVideo([&] { ++paid; }));
  Frames(1);
  ASSERT_EQ(demo->Showing(), DemoMediationService::Card::Rewarded);
  EXPECT_TRUE(View()->GOCard->activeInHierarchy());
  EXPECT_TRUE(View()->BtnSkip->gameObject().activeInHierarchy());
  // 4.5 seconds fall short of the five and 0.6 more pass them, at 5.1. `paid` is a counter, so a
  // second payout would show as well.
  AdvanceReal(4.5);
  EXPECT_EQ(paid, 0);
  AdvanceReal(0.6);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(demo->Showing(), DemoMediationService::Card::None);
  // The service has already dropped the card; the view is given one frame to follow.
  Frames(1);
  EXPECT_FALSE(View()->GOCard->activeInHierarchy());
}

TEST_F(DemoMediationTest, SkippingTheCardEarlyPaysNothingAndTheNextVideoLoads) {
  Start();
  AdvanceReal(2.1);
  bool paid = false;
  ASSERT_TRUE(ads->ShowRewardVideo([&] { paid = true; }));
  // Two of the five seconds have passed, so this close counts as a skip.
  AdvanceReal(2);
  demo->CloseCard();
  EXPECT_FALSE(paid);
  EXPECT_EQ(Time::timeScale(), 1);
  // The skipped video is used up although it paid nothing; a new one has to load, which 2.1
  // seconds cover.
  EXPECT_FALSE(ads->IsReady());
  AdvanceReal(2.1);
  EXPECT_TRUE(ads->IsReady());
}

TEST_F(DemoMediationTest, AnInterstitialCardClosesOnlyAfterThreeSeconds) {
  // With self_close off the card waits for CloseCard even in a headless run, which lets the test
  // tell "may be closed" from "closes itself".
  Start(R"({"ads": {"self_close": false, "load_seconds": 1}})");
  AdvanceReal(1.1);
  ads->ShowInterstitial();
  Frames(1);
  ASSERT_EQ(demo->Showing(), DemoMediationService::Card::Interstitial);
  demo->CloseCard();
  EXPECT_EQ(demo->Showing(), DemoMediationService::Card::Interstitial) << "not before its time";
  // Far beyond the three seconds, so a card still showing proves that time alone does not close
  // it. The countdown has to run on real time, as the time scale is 0 meanwhile.
  AdvanceReal(10);
  EXPECT_EQ(demo->Showing(), DemoMediationService::Card::Interstitial) << "a person closes it";
  EXPECT_EQ(Time::timeScale(), 0);
  demo->CloseCard();
  EXPECT_EQ(demo->Showing(), DemoMediationService::Card::None);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(DemoMediationTest, IntegrationChecksAndAdapterLoggingRunOnlyForDevelopers) {
  Start(R"({"ads": {"load_seconds": 1}})");
  Frames(2);
  // Shows that the service did start, so the two false results below come from the absent "dev"
  // key and not from a service that never ran.
  EXPECT_TRUE(demo->Initialised());
  EXPECT_FALSE(demo->IntegrationValidated());
  EXPECT_FALSE(demo->AdaptersDebug());
  Start(R"({"dev": true})");
  Frames(2);
  EXPECT_TRUE(demo->IntegrationValidated());
  EXPECT_TRUE(demo->AdaptersDebug());
}

TEST_F(DemoMediationTest, NoFillMeansNoVideoNoInterstitialAndNoBanner) {
  Start(R"({"ads": {"fill": "never"}})");
  // Much longer than the loads in the other tests need, so nothing being ready means no fill
  // rather than a load still under way.
  AdvanceReal(10);
  EXPECT_FALSE(ads->IsReady());
  EXPECT_FALSE(demo->IsInterstitialReady());
  EXPECT_FALSE(demo->BannerShown());
  EXPECT_EQ(ads->BottomBarHeight, AdsManager::kBottomBarNoBanner);
}

TEST_F(DemoMediationTest, AFlakyServiceFailsTheSameWayForTheSameSeed) {
  // Records twelve loads as a string of 1 for filled and 0 for not. A filled interstitial is shown
  // and given 3.1 seconds to close itself, so that the next load does not find the old one still
  // ready.
  auto Run = [this] {
    std::string fills;
    for (int i = 0; i < 12; ++i) {
      demo->LoadInterstitial();
      AdvanceReal(0.05);
      fills += demo->IsInterstitialReady() ? '1' : '0';
      if (demo->IsInterstitialReady()) {
        demo->ShowInterstitial();
        Frames(1);
        AdvanceReal(3.1);
      }
    }
    return fills;
  };
  Start(R"({"ads": {"fill": "flaky", "fill_rate": 0.5, "seed": 4, "load_seconds": 0}})");
  const std::string first = Run();
  // Both digits must occur; a service that always or never filled would also repeat itself and
  // pass the last comparison.
  EXPECT_NE(first.find('0'), std::string::npos);
  EXPECT_NE(first.find('1'), std::string::npos);
  // A second start with the same seed must begin the sequence again, giving the same twelve digits
  // in the same order.
  Start(R"({"ads": {"fill": "flaky", "fill_rate": 0.5, "seed": 4, "load_seconds": 0}})");
  EXPECT_EQ(Run(), first);
}

}  // namespace
