// The store's one-second clock in the running game: what each tick counts down, what it ends, and when
// the clock runs at all.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "ads/ads_manager.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "tests/support/game_fixture.h"
#include "ui/ads_free_gem_button_controller.h"
#include "ui/ui_controller.h"

namespace {

// Calls store->UpdateTimer by hand to examine single ticks, or advances real time to see when the
// clock itself runs. Start seeds a veteran record, optionally changed by the caller, and empties
// the field before a test sets its counters. Many tests set a counter to 1 and tick twice, because
// boosters, the angry state and research reach their end on one tick and are finished off on the
// next. Slot and free gem waits end within a single tick.
class StoreClockTest : public GameTest {
 protected:
  void Start(const std::function<void(GameData&)>& seed = {}) {
    GameData gd = Veteran();
    // The change is made before the record is stored, so the game loads it as saved data.
    if (seed) seed(gd);
    SeedRecord(gd);
    StartGame();
    Frames(2);
    field->DespawnEnemies();
    field->CSpawnEnemy.Stop();
  }
};

TEST_F(StoreClockTest, EachTickLowersEveryRunningBoosterThroughItsEventAndClearsFlagsWithNoTimeLeft) {
  Start();
  GameData& gd = GD();
  gd.TimeDoubleRich = 2;
  gd.DoubleRiching = true;
  gd.TimeAutoMerge = 1;
  gd.AutoMergeing = true;
  // A flag left on with no seconds behind it; one tick must clear it.
  gd.TimeSlowDown = 0;
  gd.SlowDowning = true;
  int doubleRichEvents = 0, autoMergeEvents = 0;
  Connection a = store->OnTimeDoubleRichChange.Connect([&] { ++doubleRichEvents; });
  Connection b = store->OnTimeAutoMergeChange.Connect([&] { ++autoMergeEvents; });

  store->UpdateTimer();
  EXPECT_EQ(GD().TimeDoubleRich, 1);
  EXPECT_EQ(GD().TimeAutoMerge, 0);
  EXPECT_TRUE(GD().AutoMergeing) << "cleared on the next tick";
  EXPECT_EQ(doubleRichEvents, 1);
  EXPECT_EQ(autoMergeEvents, 1);
  EXPECT_FALSE(GD().SlowDowning) << "no seconds left: the flag is cleared";

  store->UpdateTimer();
  EXPECT_FALSE(GD().AutoMergeing);
  EXPECT_EQ(GD().TimeAutoMerge, 0) << "never below 0";
  // The second tick changed nothing, so it raised no event either.
  EXPECT_EQ(autoMergeEvents, 1) << "a count at 0 is left alone";
}

TEST_F(StoreClockTest, AngryStopsOnTheTickAfterItsCountReachedZero) {
  Start([](GameData& gd) { gd.GridPlant[0] = 2; });
  field->StartAngry();
  // Set after StartAngry, so the next tick brings the count to 0 whatever length the start gave
  // it.
  store->SetTimeAngry(1);
  PlantController* plant = Slot(0)->CurrentPlant();
  ASSERT_TRUE(plant && plant->Angrying);

  store->UpdateTimer();
  EXPECT_EQ(GD().TimeAngry, 0);
  EXPECT_TRUE(GD().Angrying) << "still running on the tick that reached 0";
  EXPECT_TRUE(plant->Angrying);

  store->UpdateTimer();
  EXPECT_FALSE(GD().Angrying);
  EXPECT_FALSE(plant->Angrying) << "the battlefield was told to stop";
}

TEST_F(StoreClockTest, TheClockTicksOnRealTimeWhileAPanelHoldsGameTimeAndStopsInTheBackground) {
  Start([](GameData& gd) { gd.TimeDoubleRich = 100; });
  // A tenth of a second moves the test off the tick boundary, so the ten seconds below contain
  // exactly ten ticks.
  AdvanceReal(0.1);
  const int start = GD().TimeDoubleRich;
  engine->GetTime().timeScale = 0;
  AdvanceReal(10);
  EXPECT_EQ(GD().TimeDoubleRich, start - 10) << "one second a tick, game time standing";
  engine->GetTime().timeScale = 1;

  engine->SetApplicationPause(true);
  Frames(FramesFor(5));  // the window keeps drawing while in the background
  EXPECT_EQ(GD().TimeDoubleRich, start - 10) << "no ticks in the background";
  EXPECT_FALSE(store->UpdateTimerRunning());
  engine->SetApplicationPause(false);
  EXPECT_TRUE(store->UpdateTimerRunning());
  // Ten ticks before the pause plus the five seconds spent in the background.
  EXPECT_EQ(GD().TimeDoubleRich, start - 15) << "the time away is credited in one step";
  AdvanceReal(0.9);
  EXPECT_EQ(GD().TimeDoubleRich, start - 15) << "the first tick after a return waits its second";
}

TEST_F(StoreClockTest, TheInterstitialCooldownCountsOnTheStoreClock) {
  Start();
  AdsManager* ads = AdsManager::Instance();
  ads->TimeShowAd = 2;
  store->UpdateTimer();
  store->UpdateTimer();
  // One tick more than the count needs: 2, 1, 0 and then still 0.
  store->UpdateTimer();
  EXPECT_EQ(ads->TimeShowAd, 0);
}

TEST_F(StoreClockTest, AFreeGemWaitEndsAtZeroResetsItsCountAndRefreshesTheButtons) {
  Start();
  GameData& gd = GD();
  gd.CountWatchFreeGem = 3;
  gd.TimeWatchFreeGem = 1;
  gd.CountWatchFreeGemMoneyTree = 3;
  // One second longer than the other wait, which shows that the two end independently.
  gd.TimeWatchFreeGemMoneyTree = 2;
  AdsFreeGemButtonController* button = FindObjectOfType<AdsFreeGemButtonController>();
  ASSERT_NE(button, nullptr);
  button->Check();
  ASSERT_FALSE(button->BtnWatch->interactable);

  store->UpdateTimer();
  // The count goes from 1 straight to -1, the value for no wait, within the same tick.
  EXPECT_EQ(GD().TimeWatchFreeGem, -1);
  EXPECT_EQ(GD().CountWatchFreeGem, 0);
  EXPECT_TRUE(button->BtnWatch->interactable) << "the buttons were refreshed";
  EXPECT_EQ(GD().TimeWatchFreeGemMoneyTree, 1);
  EXPECT_EQ(GD().CountWatchFreeGemMoneyTree, 3);
  store->UpdateTimer();
  EXPECT_EQ(GD().TimeWatchFreeGemMoneyTree, -1);
  EXPECT_EQ(GD().CountWatchFreeGemMoneyTree, 0);
}

TEST_F(StoreClockTest, ASlotWaitThatRunsOutOffersTheUnlockOnTheNextSlot) {
  Start();
  struct Case {
    int before;
    int after;
  };
  // -1 means no wait is running and stays as it is. 1, 0 and -3 all become -2, the unlock offer,
  // while 5 simply counts down to 4.
  for (Case c : {Case{1, -2}, Case{0, -2}, Case{-3, -2}, Case{-1, -1}, Case{5, 4}}) {
    store->GD.TimeUnlockSlot = c.before;
    store->UpdateTimer();
    EXPECT_EQ(GD().TimeUnlockSlot, c.after) << c.before;
  }
}

TEST_F(StoreClockTest, TheSlotWaitSetsUpTheWaitingSlotAgain) {
  Start([](GameData& gd) { gd.TimeUnlockSlot = 50; });
  GridPlantController* next = Slot(GD().SlotUnlockedCount);
  ASSERT_TRUE(next->GOTextTimeWait->activeSelf());
  // Writing the field does not touch the slot's display; the tick that ends the wait has to
  // refresh it.
  GD().TimeUnlockSlot = 1;
  store->UpdateTimer();
  EXPECT_EQ(GD().TimeUnlockSlot, -2);
  EXPECT_TRUE(next->GOTextOpenNow->activeSelf());
  EXPECT_FALSE(next->GOTextTimeWait->activeSelf());
}

TEST_F(StoreClockTest, AResearchFinishesOnTheTickAfterItsTimeRanOutAndTheLabTimeShowsTheLongerTrack) {
  Start([](GameData& gd) {
    gd.CurrentStage = 6;
    gd.LabResearch.Auto = {0, 5000, LabResearchState::Cooldown};
    gd.LabResearch.Manual = {2, 90000, LabResearchState::Cooldown};
  });
  // Both times are set again because the clock may already have taken seconds while the game
  // started.
  GD().LabResearch.Auto.Time = 1;
  GD().LabResearch.Manual.Time = 90000;
  int leveled = 0, shown = 0, changes = 0;
  Connection a = store->OnLabResearchLeveled.Connect([&] { ++leveled; });
  Connection b = store->OnLabTimeChange.Connect([&](int seconds) {
    shown = seconds;
    ++changes;
  });

  store->UpdateTimer();
  EXPECT_EQ(GD().LabResearch.Auto.State, LabResearchState::Leveling);
  EXPECT_EQ(GD().LabResearch.Auto.Level, 0);
  // The longer track is shown: 90000 - 1, not the one that has just run out.
  EXPECT_EQ(shown, 89999);
  EXPECT_EQ(changes, 1) << "one lab time per tick, with both tracks running";
  // 89999 seconds are one day of 86400 plus 3599, which is 59 minutes and 59 seconds.
  EXPECT_EQ(UIController::Instance()->TxtLabTime->text, "1.00:59:59") << "a day count in front";

  // Only this tick raises the level and frees the track, while the other keeps counting.
  store->UpdateTimer();
  EXPECT_EQ(GD().LabResearch.Auto.Level, 1);
  EXPECT_EQ(GD().LabResearch.Auto.State, LabResearchState::Waiting);
  EXPECT_EQ(leveled, 1);
  EXPECT_EQ(GD().LabResearch.Manual.Time, 89998);
}

TEST_F(StoreClockTest, OfflineSecondsAdvanceAResearchAndNegativeOnesLengthenIt) {
  Start();
  LabResearchPlayerSingleData track{3, 100, LabResearchState::Cooldown};
  store->UpdateLabResearchData(track, -50);
  // The seconds are subtracted as given: 100 - (-50) = 150. Ignoring negative time away is left to
  // CalcOfflineTime.
  EXPECT_EQ(track.Time, 150);
  store->UpdateLabResearchData(track, std::numeric_limits<int>::max());
  EXPECT_EQ(track.State, LabResearchState::Leveling);
  EXPECT_LT(track.Time, 0) << "no wrap-around to a long research";
  // Only a track in Cooldown uses up time; a waiting one keeps its 100 seconds.
  LabResearchPlayerSingleData waiting{3, 100, LabResearchState::Waiting};
  store->UpdateLabResearchData(waiting, 10);
  EXPECT_EQ(waiting.Time, 100);
}

TEST(LabTimeText, IsHoursMinutesSecondsWithDaysInFront) {
  EXPECT_EQ(UIController::TimeSpanText(0), "00:00:00");
  // 3725 = 1 x 3600 + 2 x 60 + 5.
  EXPECT_EQ(UIController::TimeSpanText(3725), "01:02:05");
  EXPECT_EQ(UIController::TimeSpanText(86400), "1.00:00:00");
  EXPECT_EQ(UIController::TimeSpanText(-5), "-00:00:05");
  // The smallest int has no positive counterpart, so simply negating it would overflow. Only the
  // sign is checked.
  EXPECT_EQ(UIController::TimeSpanText(std::numeric_limits<int>::min()).substr(0, 1), "-");
}

}  // namespace
