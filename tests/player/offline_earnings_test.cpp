// Offline earnings in the running game: what time away pays and advances, the panel's multipliers and
// the step they grow by, how time away is measured, and the reminders left on leaving.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "online/notification_controller.h"
#include "shell/language.h"
#include "tests/support/scripted_ads.h"
#include "ui/offline_reward_panel.h"
#include "ui/ui_controller.h"

namespace {

// Seeds a record saved some time ago, starts the game on it, then checks what the store credits
// and what the reward panel offers. Credit arrives by three routes: the start itself, an engine
// pause and resume around a calendar skip, or seconds handed straight to store->CalcOfflineTime.
// Start must run before a test uses ui or panel, since it fills those pointers. It also empties
// the field, so that fighting does not disturb the sums.
class OfflineEarningsTest : public ScriptedAdsTest {
 protected:
  void SetUp() override {
    ScriptedAdsTest::SetUp();
    // Forced on after the base set-up, so the outcome does not depend on the network of the
    // machine running the tests.
    Platform::SetReachabilityOverride(true);
  }
  // A returning player; `away` seconds since the last save, or none to store no time at all.
  void Start(double away, int unlocked = 5) {
    GameData gd = Veteran();
    gd.SlotUnlockedCount = unlocked;
    // Start(3600) stores a save time one hour back. Start(0) leaves practically nothing to credit,
    // which gives a quiet starting point for tests that credit time themselves.
    gd.TimeOffline = DateTime::Now().AddSeconds(-away);
    record = gd;
    SeedRecord(gd);
    StartGame();
    Frames(2);
    field->DespawnEnemies();
    // Clearing the field is not enough: the spawner would fill it again during the frames a test
    // advances.
    field->CSpawnEnemy.Stop();
    ui = UIController::Instance();
    panel = ui->OfflineRewardPanel;
  }
  // Leaves the panel the way it came, so a test can credit time again.
  void ClosePanel() {
    // OnClose runs only on an open panel; the half second of real time afterwards lets the closing
    // finish.
    if (panel->IsOpen) panel->OnClose();
    AdvanceReal(0.5);
  }
  int Plants() {
    int n = 0;
    // Looks at slots 0 to 11 whether unlocked or not; each comparison adds 0 or 1.
    for (int i = 0; i < 12; ++i) n += Slot(i)->CurrentPlant() != nullptr;
    return n;
  }
  double CostBase() { return GamePlayResource::Instance()->PlantDatas[0].CostBase; }

  GameData record;
  UIController* ui = nullptr;
  OfflineRewardPanel* panel = nullptr;
};

TEST_F(OfflineEarningsTest, GoldAndPlantsGrowWithTheTimeAwayUpToSixHours) {
  struct Case {
    double away;
    double units;  // of CostBase
    int plants;
  };
  // One unit is earned per 300 seconds. Gold is paid in fractions, so 299 seconds give 299/300 of
  // a unit, but no plant. 21600 / 300 = 72 is the ceiling: 90000 seconds would be 300 units and
  // still pay 72.
  for (const Case& c :
       {Case{299, 299.0 / 300, 0}, Case{300, 1, 1}, Case{21600, 72, 72}, Case{90000, 72, 72}}) {
    SCOPED_TRACE(c.away);
    SetUp();
    // All twelve slots are unlocked, so the 72 plants earned in the long cases are cut to 12 by
    // the number of slots alone.
    Start(c.away, 12);
    ASSERT_TRUE(panel->IsOpen);
    EXPECT_NEAR(panel->Gold, c.units * CostBase(), 1e-6);
    EXPECT_EQ(Plants(), std::min(c.plants, 12)) << "one plant per five minutes, as far as slots go";
    TearDown();
  }
}

TEST_F(OfflineEarningsTest, UnderAMinuteAwayOpensNothingAndANewPlayerGetsNoCredit) {
  Start(59);
  EXPECT_FALSE(panel->IsOpen);
  EXPECT_EQ(Plants(), 0);
  // Goes past SecondsAway, which already turns a future save time into 0, so CalcOfflineTime has
  // to cope with a negative figure itself.
  store->CalcOfflineTime(-3600);  // a clock set back
  EXPECT_FALSE(panel->IsOpen);
}

TEST_F(OfflineEarningsTest, AReturnAfterALongVideoShowsNoPanelAndTheNextReturnDoes) {
  Start(0);
  ASSERT_TRUE(ads->ShowRewardVideo([] {}));
  engine->SetApplicationPause(true);
  // 120 seconds is enough to open the panel after an ordinary pause, as the second half of this
  // test shows. Its absence here is therefore due to the running video.
  calendar->Skip(120);
  engine->SetApplicationPause(false);
  EXPECT_FALSE(panel->IsOpen) << "the time away was the video";
  service->WatchToEnd();
  engine->SetApplicationPause(true);
  calendar->Skip(120);
  engine->SetApplicationPause(false);
  EXPECT_TRUE(panel->IsOpen);
}

TEST_F(OfflineEarningsTest, AVideoWatchedInPlayDoesNotSwallowALaterReturn) {
  Start(0);
  ASSERT_TRUE(ads->ShowRewardVideo([] {}));
  // This video ends without any pause. If it left a mark meant for the next resume, the hour
  // credited below would be lost.
  service->WatchToEnd();
  AdvanceReal(1);
  store->CalcOfflineTime(3600);
  EXPECT_TRUE(panel->IsOpen);
}

TEST_F(OfflineEarningsTest, TimeAwayAdvancesRealTimeTimersButNotAngryAndNeverBelowZero) {
  Start(0);
  GameData& gd = GD();
  gd.TimeAngry = 100;
  gd.TimeDoubleRich = 100;
  gd.TimeAutoMerge = 1000;
  gd.TimeSlowDown = 50;
  gd.TimeFastGen = 30;
  gd.TimeUnlockSlot = 200;
  // The values are level, seconds left and state: level 1 with 900 seconds to go.
  gd.LabResearch.Manual = {1, 900, LabResearchState::Cooldown};
  gd.CountWatchFreeGem = 3;
  gd.TimeWatchFreeGem = 100;
  // The fraction is dropped: 500 whole seconds are taken, so 1000 becomes 500 and 900 becomes 400.
  // Rounding up would leave 499 and 399.
  store->CalcOfflineTime(500.7);
  EXPECT_EQ(gd.TimeAngry, 100) << "angry time left is still left";
  EXPECT_EQ(gd.TimeFastGen, 30);
  EXPECT_EQ(gd.TimeDoubleRich, 0) << "never below 0";
  EXPECT_EQ(gd.TimeAutoMerge, 500);
  EXPECT_EQ(gd.TimeSlowDown, 0);
  EXPECT_EQ(gd.TimeUnlockSlot, -2) << "the slot now offers its unlock";
  // Slots count from 0, so the number of unlocked slots is also the index of the first locked one.
  EXPECT_TRUE(Slot(gd.SlotUnlockedCount)->GOTextOpenNow->activeSelf());
  EXPECT_EQ(gd.LabResearch.Manual.Time, 400);
  // -1 stands for no wait running; reaching it also clears the watch count, which was 3.
  EXPECT_EQ(gd.TimeWatchFreeGem, -1);
  EXPECT_EQ(gd.CountWatchFreeGem, 0);
}

TEST_F(OfflineEarningsTest, HugeAndBackwardTimesNeitherOverflowNorLengthenAnything) {
  Start(0);
  GameData& gd = GD();
  gd.TimeDoubleRich = 100;
  gd.TimeUnlockSlot = 200;
  gd.LabResearch.Auto = {0, 300, LabResearchState::Cooldown};
  store->CalcOfflineTime(-5000);
  EXPECT_EQ(gd.TimeDoubleRich, 100);
  EXPECT_EQ(gd.TimeUnlockSlot, 200);
  EXPECT_EQ(gd.LabResearch.Auto.Time, 300);
  // Far beyond the range of an int, so the seconds must be limited before they are subtracted from
  // the int counters.
  store->CalcOfflineTime(1e15);
  EXPECT_EQ(gd.TimeDoubleRich, 0);
  EXPECT_EQ(gd.TimeUnlockSlot, -2);
  // Time away only brings the research to Leveling with its time below zero. The level itself is
  // raised by a later clock tick.
  EXPECT_EQ(gd.LabResearch.Auto.State, LabResearchState::Leveling);
  EXPECT_LT(gd.LabResearch.Auto.Time, 0);
}

TEST_F(OfflineEarningsTest, TimeAwayIsMeasuredBetweenInstantsAndARecordThatNeverSavedGivesNone) {
  Start(0);
  const DateTime now = DateTime::UtcNow();
  // Saved an hour ago by a device five hours east: the text keeps its offset, the instant is what counts.
  GD().TimeOffline = *DateTime::ParseIso8601(now.AddHours(5 - 1).ToIso8601().substr(0, 19) + "+05:00");
  // If it is 12:00 UTC, the text reads 16:00+05:00, which is 11:00 UTC. Cutting the text to 19
  // characters drops the fraction of a second, hence the tolerance of 1.
  EXPECT_NEAR(store->SecondsAway(), 3600, 1);
  GD().TimeOffline = DateTime::Now().AddSeconds(600);
  EXPECT_EQ(store->SecondsAway(), 0) << "the clock was set back";
  GD().TimeOffline = DateTime::MinValue();
  // Without a special case, year 1 would count as some two thousand years away.
  EXPECT_EQ(store->SecondsAway(), 0) << "year 1: never saved";
}

TEST_F(OfflineEarningsTest, AClockChangeWhileAwayIsNotCredited) {
  const char* before = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer getenv returned; afterwards that pointer only
  // tells whether the variable was set.
  const std::string saved = before ? before : "";
  setenv("TZ", "America/New_York", 1);
  Start(0);
  // 01:00 standard time on the morning the clocks go forward; the fixture's now is 08:00 summer time.
  GD().TimeOffline = DateTime(2026, 3, 8, 6, 0, 0, DateTimeKind::Utc).ToLocalTime();
  // Taken between two UTC instants: 06:00 to 12:00 is six hours. Subtracting the wall-clock
  // readings 01:00 and 08:00 would give seven.
  const double expected =
      (DateTime::UtcNow() - DateTime(2026, 3, 8, 6, 0, 0, DateTimeKind::Utc)).TotalSeconds();
  EXPECT_NEAR(store->SecondsAway(), expected, 1e-3) << "not an hour more";
  // The zone belongs to the whole process, so it is put back for the tests that follow.
  if (before)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
}

TEST_F(OfflineEarningsTest, AYearOneRecordGetsNoCreditAtStart) {
  GameData gd = Veteran();
  gd.TimeOffline = DateTime::MinValue();
  SeedRecord(gd);
  StartGame();
  Frames(2);
  EXPECT_FALSE(UIController::Instance()->OfflineRewardPanel->IsOpen);
  EXPECT_EQ(store->OfflineSeconds, 0);
}

TEST_F(OfflineEarningsTest, TheMultiplierRowsByStep) {
  struct Case {
    int count, video, gem;
  };
  // Steps 0 and 1 have their own rows and everything from 2 up shares the last. Out-of-range steps
  // use the nearest row: -3 reads as 0, 9 as the last.
  for (const Case& c :
       {Case{0, 2, 3}, Case{1, 3, 5}, Case{2, 5, 10}, Case{6, 5, 10}, Case{-3, 2, 3}, Case{9, 5, 10}}) {
    const OfflineRewardPanel::Multipliers m = OfflineRewardPanel::MultipliersOf(c.count);
    EXPECT_EQ(m.Video, c.video) << c.count;
    EXPECT_EQ(m.Gem, c.gem) << c.count;
  }
}

TEST_F(OfflineEarningsTest, AtStepOneTheVideoTriplesAndGemsQuintupleAndTheStepStays) {
  Start(0);
  GD().OfflineRewardCount = 1;
  panel->SetupData(100);
  EXPECT_EQ(panel->TxtX2->text, "Get x3");
  EXPECT_EQ(panel->TxtX3->text, "Get x5");
  const double gold = store->Gold();
  panel->BtnX2->onClick.Invoke();
  // Disabled as soon as it is pressed, so a second press cannot start another video for the same
  // reward.
  EXPECT_FALSE(panel->BtnX2->interactable);
  service->WatchToEnd();
  AdvanceReal(3);
  EXPECT_DOUBLE_EQ(store->Gold(), gold + 300);
  EXPECT_EQ(GD().OfflineRewardCount, 1);
  EXPECT_FALSE(panel->IsOpen);

  // Exactly the price, so the purchase must leave 0 gems.
  store->SetGem(5);
  panel->SetupData(100);
  EXPECT_TRUE(panel->BtnX3->interactable);
  panel->BtnX3->onClick.Invoke();
  AdvanceReal(3);
  EXPECT_EQ(store->Gem(), 0);
  // Still measured from the first balance: 3 x 100 from the video plus 5 x 100 from the gems.
  EXPECT_DOUBLE_EQ(store->Gold(), gold + 800);
  EXPECT_EQ(GD().OfflineRewardCount, 1);

  store->SetGem(4);
  panel->SetupData(100);
  // Called directly rather than through the button, so the handler's own check of the gems is what
  // is tested.
  panel->OnX3();
  EXPECT_EQ(store->Gem(), 4) << "four gems buy nothing";
  EXPECT_TRUE(panel->IsOpen);
}

TEST_F(OfflineEarningsTest, PlainClaimsMoveTheStepOnAndItWrapsAfterSix) {
  Start(0);
  struct Case {
    int before;
    bool multiplied;
    int after;
  };
  // A plain claim at 1 goes to 3, passing over 2. A multiplied claim leaves 0 alone but moves 2 to
  // 3, and 6 returns to 0 either way.
  for (const Case& c : {Case{0, false, 1}, Case{1, false, 3}, Case{2, true, 3}, Case{6, false, 0},
                        Case{6, true, 0}, Case{0, true, 0}}) {
    SCOPED_TRACE(testing::Message() << c.before << (c.multiplied ? " x" : " plain"));
    GD().OfflineRewardCount = c.before;
    store->SetGem(10);
    panel->SetupData(100);
    if (c.multiplied)
      panel->OnX3();
    else
      panel->BtnClaim->onClick.Invoke();
    AdvanceReal(3);
    EXPECT_EQ(GD().OfflineRewardCount, c.after);
    EXPECT_FALSE(panel->IsOpen);
  }
}

TEST_F(OfflineEarningsTest, ResumingCreditsThePauseAndLeavingSchedulesOneSetOfReminders) {
  Start(0);
  GD().TimeDoubleRich = 1000;
  NotificationController* notifications = NotificationController::Instance();
  engine->SetApplicationPause(true);
  calendar->Skip(300);
  // This save must not restart the measured absence. Both halves count: 600 seconds pay two units
  // of gold and take the booster from 1000 to 400.
  store->Save();  // the field may still save while the window is away (a wave starting)
  calendar->Skip(300);
  engine->SetApplicationPause(false);
  EXPECT_TRUE(panel->IsOpen) << "ten minutes away";
  EXPECT_NEAR(panel->Gold, 2 * CostBase(), 1e-6);
  EXPECT_NEAR(GD().TimeDoubleRich, 400, 1);
  ClosePanel();
  calendar->Skip(600);
  // Crediting these 600 seconds would bring the booster from 400 down to 0.
  store->OnApplicationPause(false);  // a second resume with no pause between
  EXPECT_NEAR(GD().TimeDoubleRich, 400, 2) << "the same time away is not credited twice";
  EXPECT_FALSE(panel->IsOpen);

  engine->SetApplicationPause(true);
  engine->SetApplicationPause(false);
  engine->SetApplicationPause(true);
  ASSERT_EQ(notifications->Pending.size(), 2u) << "each pause replaces the reminders";
  const DateTime now = DateTime::Now();
  EXPECT_NEAR((notifications->Pending[0].FireTime - now).TotalMinutes(), 30, 0.01);
  EXPECT_EQ(notifications->Pending[1].FireTime, DateTime::Today().AddHours(35.5)) << "tomorrow 11:30";
  EXPECT_EQ(notifications->Pending[1].Title, Language::GetKey("NOTI_DAILY_REWARD_TITLE"));
  const std::string& title = notifications->Pending[0].Title;
  // Either title is accepted, so the test does not depend on which one is picked.
  EXPECT_TRUE(title == Language::GetKey("NOTI_OFFLINE_TITLE_1") ||
              title == Language::GetKey("NOTI_OFFLINE_TITLE_2"))
      << title;
  // rfind from position 0 tests only the start of the string. The comparison above would also pass
  // if the lookup handed back the bare key.
  EXPECT_NE(title.rfind("NOTI_", 0), 0u) << "read from the language file";
}

}  // namespace
