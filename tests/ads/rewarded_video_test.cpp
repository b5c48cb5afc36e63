// Rewarded videos through the real scene: who is paid and in what order, pause and sound around the
// video, and every way a video does not pay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/platform/platform.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "tests/support/scripted_ads.h"
#include "ui/drone_panel.h"
#include "ui/notice_ui.h"
#include "ui/ui_controller.h"

namespace {

// The tests ask for a rewarded video, directly or through the drone panel, and then make the
// scripted service end it: watched through, closed early, or failed at once or later. What follows
// is read from the caller's callback, the achievement counter, the time scale, the mute flags and
// the last notice. SetUp fixes reachability and the stage before the game starts, because the
// scene works from the seeded record. A true result from the show call means only that a provider
// took the request, not that anything will be paid.
class RewardedVideoTest : public ScriptedAdsTest {
 protected:
  void SetUp() override {
    ScriptedAdsTest::SetUp();
    // Fixes the network state, so the notices do not depend on the machine that runs the tests.
    Platform::SetReachabilityOverride(true);
    GameData gd = Veteran();
    gd.CurrentStage = 20;  // achievements count from stage 13
    SeedRecord(gd);
    StartGame();
    Frames(2);
  }
  int WatchedAchievement() { return GD().Achievement.ProgressWatchVideoAds.Quantity; }
  // True only if both channels are muted. A false result therefore does not prove that both are
  // audible, which is why the test with the music switch off asks about each channel by itself.
  bool Muted() {
    Audio& audio = Audio::Current();
    return audio.IsMuted(AudioChannel::Music) && audio.IsMuted(AudioChannel::Effect1);
  }
  std::string Notice() { return NoticeUI::Instance()->LastNotice; }
};

TEST_F(RewardedVideoTest, TheCallerIsPaidFirstAndTheAchievementCountsSecond) {
  std::vector<std::string> order;
  const int before = WatchedAchievement();
  ASSERT_TRUE(ads->ShowRewardVideo([&] {
    order.push_back("panel");
    // This runs inside the callback, the one moment at which the order of the two payments can be
    // seen.
    EXPECT_EQ(WatchedAchievement(), before) << "the achievement waits for the caller";
  }));
  EXPECT_TRUE(ads->ShowReward);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(Muted());
  EXPECT_EQ(ads->TimeShowAd, 180);
  service->WatchToEnd();
  EXPECT_EQ(order, std::vector<std::string>{"panel"});
  EXPECT_EQ(WatchedAchievement(), before + 1);
  EXPECT_FALSE(Muted());
  // The service reports the same video a second time. The callback must be used up by the first
  // report, so the list stays at one entry.
  service->WatchToEnd();
  EXPECT_EQ(order.size(), 1u) << "a repeated report pays nothing more";
}

TEST_F(RewardedVideoTest, TheDronePanelsVideoDeliversAndHandsTheGameBackRunning) {
  DronePanel* drone = UIController::Instance()->DronePanel;
  drone->OnOpen();
  ASSERT_TRUE(drone->BtnVideo->gameObject().activeSelf()) << "the video offer shows";
  EXPECT_TRUE(drone->BtnVideo->interactable);
  const int count = GD().AdsShowCount;
  drone->OnBuyVideo();
  EXPECT_EQ(Time::timeScale(), 0);
  service->WatchToEnd();
  // Gives the panel half a real second to finish closing before its state and the time scale are
  // read.
  AdvanceReal(0.5);
  EXPECT_EQ(GD().AdsShowCount, count + 1);
  EXPECT_FALSE(drone->IsOpen);
  EXPECT_EQ(Time::timeScale(), 1) << "closing the panel un-pauses the game";
}

TEST_F(RewardedVideoTest, ClosedEarlyNothingIsPaidTheSoundComesBackAndTheCooldownRuns) {
  GD().BGMOn = false;
  bool paid = false;
  const int before = WatchedAchievement();
  ASSERT_TRUE(ads->ShowRewardVideo([&] { paid = true; }));
  service->CloseEarly();
  EXPECT_FALSE(paid);
  EXPECT_EQ(WatchedAchievement(), before);
  EXPECT_TRUE(Audio::Current().IsMuted(AudioChannel::Music)) << "the player's music switch is off";
  EXPECT_FALSE(Audio::Current().IsMuted(AudioChannel::Effect1));
  // The cooldown starts even though nothing was paid, and three real seconds later it stands at
  // 180 - 3 = 177.
  EXPECT_EQ(ads->TimeShowAd, 180);
  AdvanceReal(3);
  EXPECT_EQ(ads->TimeShowAd, 177) << "the cooldown counts real seconds";
}

// Nobody else would un-pause the game after a video that did not pay with no panel open.
TEST_F(RewardedVideoTest, AVideoThatDoesNotPayNeverLeavesTheGameFrozen) {
  ASSERT_TRUE(ads->ShowRewardVideo([] {}));
  service->CloseEarly();
  EXPECT_EQ(Time::timeScale(), 1);

  // From here the show call still succeeds and the failure is reported later, so a frame has to
  // pass before the outcome can be checked.
  service->FailShow = true;
  ASSERT_TRUE(ads->ShowRewardVideo([] { ADD_FAILURE() << "a failed video pays nothing"; }));
  Frames(1);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(Notice(), "Can't show video this time!");
  EXPECT_FALSE(Muted());
}

// A provider may report inside the show call: what the show set up must not outlive that report.
TEST_F(RewardedVideoTest, AShowThatFailsAtOnceLeavesNoFlagNoPauseAndNoMute) {
  service->FailShowAtOnce = true;
  // The call returns true although the video has already failed by then. No frame is run before
  // the checks, so the pause, the mute and the flag must be undone by the time the call returns.
  ASSERT_TRUE(ads->ShowRewardVideo([] { ADD_FAILURE() << "a failed video pays nothing"; }));
  EXPECT_FALSE(ads->ShowReward) << "the next return's offline panel is not swallowed";
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(Muted());
  EXPECT_EQ(Notice(), "Can't show video this time!");
}

TEST_F(RewardedVideoTest, WithAPanelOpenThePanelKeepsTheGamePaused) {
  DronePanel* drone = UIController::Instance()->DronePanel;
  drone->OnOpen();
  drone->OnBuyVideo();
  service->CloseEarly();
  EXPECT_TRUE(drone->IsOpen);
  EXPECT_EQ(Time::timeScale(), 0);
  service->FailShow = true;
  // Closing the first video early left the offer usable, so the same button can be pressed again.
  // This time the video fails, and the open panel must still hold the pause.
  drone->OnBuyVideo();
  Frames(1);
  EXPECT_EQ(NoticeUI::Instance()->LastNotice, "Can't show video this time!");
  EXPECT_EQ(Time::timeScale(), 0);
  drone->OnClose();
  AdvanceReal(0.5);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(RewardedVideoTest, WithoutAReadyVideoThePlayerIsToldWhy) {
  struct Case {
    bool network, interstitial;
    std::string notice;
  };
  service->RewardedReady = false;
  // With the network off, that is the reason given even though an interstitial is loaded. With the
  // network on, the interstitial decides between the loading notice and no notice at all.
  for (const Case& c : {Case{false, true, "No internet connection!"},
                        Case{true, false, "Reward video is loading!"}, Case{true, true, ""}}) {
    SCOPED_TRACE(c.notice);
    // The last case expects an empty notice, so the text left by the case before it would make it
    // fail.
    NoticeUI::Instance()->LastNotice.clear();
    Platform::SetReachabilityOverride(c.network);
    service->InterstitialLoaded = c.interstitial;
    EXPECT_FALSE(ads->ShowRewardVideo([] { ADD_FAILURE(); }));
    EXPECT_EQ(Notice(), c.notice);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(ads->ShowReward);
  }
  // All three refusals happen before a provider is asked to show anything.
  EXPECT_EQ(service->RewardedShows, 0);
}

}  // namespace
