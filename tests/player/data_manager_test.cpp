// The player store: a new player, loading old and broken records, setters, new days, level selectors,
// chapters and the progress counters.
#include <gmock/gmock.h>

#include <limits>

#include "player/game_data_json.h"
#include "tests/support/store_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using ::testing::HasSubstr;

// Tests write a record into the preferences first, if they need one, and then call StartStore,
// which loads it. Starting the store without a record gives a new player.
class DataManagerTest : public StoreTest {
 protected:
  // A stored record of a player who has been playing for a while.
  std::string SeasonedRecord(int highestPlantLevel) {
    GameData gd;
    gd.Gold = 12345.5;
    gd.Gem = 7;
    gd.HighestPlantLevel = highestPlantLevel;
    gd.SlotUnlockedCount = 6;
    gd.CurrentStage = 20;
    gd.DoneHardTut = true;
    // Marked as played today, so that loading does not count as a new day and the missions below
    // survive.
    gd.LastOnlineDay = Today();
    // An hour ago.
    gd.TimeOffline = DateTime::Now().AddSeconds(-3600);
    gd.GridPlant[0] = 3;
    // The order matters: ID 8 is the stage mission, and tests reach it as DailyMission[2].
    for (int id : {0, 1, 8, 2, 3}) gd.DailyMission.emplace_back(id);
    return WriteGameData(gd, tables->DailyMissionData);
  }
};

TEST_F(DataManagerTest, ANewPlayerStartsWithTheDefaultRecordAndStoresNothingUntilTheFirstSave) {
  StartStore();
  const GameData& gd = store->GD;
  EXPECT_TRUE(store->DataLoaded);
  EXPECT_EQ(gd.Gold, 400);
  EXPECT_EQ(gd.Gem, 0);
  EXPECT_EQ(gd.SlotUnlockedCount, 5);
  // Each cell of an empty grid holds -1; plant levels start at 0.
  EXPECT_EQ(gd.GridPlant, GameData::EmptyGrid());
  EXPECT_EQ(gd.LastOnlineDay, Today());
  EXPECT_FALSE(store->CheckCalcOfflineTime) << "no offline earnings at the first start";
  EXPECT_FALSE(gd.CanShowLoginReward) << "the first day is not a new day";
  ASSERT_EQ(gd.DailyMission.size(), 5u);
  EXPECT_EQ(gd.DailyMission[0].ID, 0);
  EXPECT_TRUE(gd.DailyMission[0].Done) << "the login mission completes when drawn";
  EXPECT_EQ(gd.DailyMission[1].ID, 1);
  EXPECT_GE(gd.DailyMission[2].ID, 7);
  // The new record lives in memory only, while the lab flag checked next is already stored.
  EXPECT_FALSE(GamePrefs::HasKey(Constants::PP_PLAYER_DATA));
  EXPECT_EQ(GamePrefs::GetInt(Constants::PP_NEW_USER_LAB), 1);
}

TEST_F(DataManagerTest, QuittingSavesTheRecordWithTheTutorialFlagAndARestartLoadsItBack) {
  // Both runs use this directory, which is how the preferences of the first reach the second.
  TempDir dir;
  Restart(dir.path());
  StartStore();
  engine->Quit();
  std::string first = GamePrefs::GetString(Constants::PP_PLAYER_DATA);
  // Gold is written as a floating-point number and Gem as an integer, so the stored text differs
  // even for whole amounts.
  EXPECT_THAT(first, HasSubstr("\"Gold\":400.0,\"Gem\":0,"));
  EXPECT_THAT(first, HasSubstr("\"SlotUnlockedCount\":5,"));
  EXPECT_THAT(first, HasSubstr("\"DoneHardTut\":true"));
  EXPECT_THAT(first, HasSubstr("\"GridPlant\":[-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1]"));
  // A copy, because the restart replaces the store it came from.
  GameData saved = store->GD;

  Restart(dir.path());
  StartStore();
  EXPECT_TRUE(store->CheckCalcOfflineTime);
  GameData reloaded = store->GD;
  // The time is taken out of the comparison by copying it over; every other field must come back
  // equal.
  reloaded.TimeOffline = saved.TimeOffline;
  EXPECT_EQ(reloaded, saved);
  EXPECT_TRUE(log.Contains("Loading Data..."));
}

TEST_F(DataManagerTest, AnOldRecordGetsItsLabLevelsOnceFromTheHighestPlantLevel) {
  std::string text = SeasonedRecord(30);
  size_t lab = text.find(",\"LabResearch\":");
  size_t end = text.find(",\"BestTotalDamage\"");
  ASSERT_NE(lab, std::string::npos);
  // The cut runs from the comma before LabResearch up to the comma before BestTotalDamage, so one
  // comma remains and the text is still valid JSON.
  text.erase(lab, end - lab);  // an earlier version knew nothing of the lab
  GamePrefs::SetString(Constants::PP_PLAYER_DATA, text);
  StartStore();
  EXPECT_EQ(store->GD.LabResearch.Auto.Level, store->AutoLevelPlantOld());
  EXPECT_EQ(store->GD.LabResearch.Manual.Level, store->ShopLevelPlantOld());
  EXPECT_GT(store->GD.LabResearch.Manual.Level, 0);
  EXPECT_EQ(GamePrefs::GetInt(Constants::PP_NEW_USER_LAB), 1);

  store->GD.LabResearch.Manual.Level = 3;
  // The flag set during loading makes this second call leave the level at 3 instead of deriving it
  // again.
  store->CheckNewUserLab();
  EXPECT_EQ(store->GD.LabResearch.Manual.Level, 3) << "only once";
}

TEST_F(DataManagerTest, LabLevelsDerivedForATopPlayerStayInsideTheResearchTables) {
  GamePrefs::SetString(Constants::PP_PLAYER_DATA, SeasonedRecord(69));
  StartStore();
  EXPECT_EQ(store->ShopLevelPlantOld(), 69) << "selectors never leave 0..69";
  // The old selector gives 69 for this player, but the research level taken from it must stop at
  // 59 or it would point past the table.
  EXPECT_LE(store->GD.LabResearch.Manual.Level, 59);
  EXPECT_LE(store->GD.LabResearch.Auto.Level, 59);
}

TEST_F(DataManagerTest, AnUnreadableRecordIsKeptAsideAndANewPlayerStarts) {
  // Broken in two ways: a string where a number belongs, and no closing brace.
  GamePrefs::SetString(Constants::PP_PLAYER_DATA, "{\"Gold\":\"lots\"");
  StartStore();
  // The text is kept byte for byte, so nothing of the old record is lost when the new player's
  // record is saved later.
  EXPECT_EQ(GamePrefs::GetString(Constants::PP_PLAYER_DATA_CORRUPT), "{\"Gold\":\"lots\"");
  EXPECT_TRUE(log.ContainsError("kept as PP_PLAYER_DATA_CORRUPT"));
  EXPECT_EQ(store->GD.Gold, 400);
  // A new player has no earlier session to earn from.
  EXPECT_FALSE(store->CheckCalcOfflineTime);
}

TEST_F(DataManagerTest, OutOfRangeValuesAreRepairedOnLoadWithOneLogLine) {
  std::string text = SeasonedRecord(10);
  auto replace = [&](const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    // A failed ASSERT leaves only this lambda, not the test; it also keeps replace from being
    // called with an invalid position.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  // Both searches rely on the values that SeasonedRecord writes: stage 20, and plant 3 in the
  // first cell.
  replace("\"CurrentStage\":20", "\"CurrentStage\":250");
  replace("\"GridPlant\":[3,", "\"GridPlant\":[99,");
  GamePrefs::SetString(Constants::PP_PLAYER_DATA, text);
  StartStore();
  EXPECT_EQ(store->GD.CurrentStage, 199);
  // A stage too high is pulled back to the last one, but an impossible plant is removed: its cell
  // becomes empty rather than holding the top plant.
  EXPECT_EQ(store->GD.GridPlant[0], -1);
  EXPECT_TRUE(log.Contains("Saved record repaired"));
}

TEST_F(DataManagerTest, CurrentStageSetterCapsAndClearsTheBossFlagOnMultiplesOfFive) {
  StartStore();
  struct Case {
    int value;
    int stored;
    bool bossFlagAfter;
  };
  // The boss flag follows the value passed in, not the one stored. 205 and 206 are both stored as
  // 199, yet 205 clears the flag as a multiple of five and 206 leaves it set.
  for (Case c : {Case{206, 199, true}, Case{205, 199, false}, Case{200, 199, false}, Case{199, 199, true},
                 Case{15, 15, false}}) {
    // Set again in each round, since an earlier case may have cleared it.
    store->GD.DidMeetBoss = true;
    store->SetCurrentStage(c.value);
    EXPECT_EQ(store->GD.CurrentStage, c.stored) << c.value;
    EXPECT_EQ(store->GD.DidMeetBoss, c.bossFlagAfter) << c.value;
  }
  EXPECT_TRUE(GamePrefs::HasKey(Constants::PP_PLAYER_DATA)) << "the stage setter saves";
}

TEST_F(DataManagerTest, GoldRaisesItsEventWithoutSavingGemsRaiseAndSave) {
  StartStore();
  int gold = 0, gems = 0;
  store->OnGoldChange.AddListener([&] { ++gold; });
  store->OnGemChange.AddListener([&] { ++gems; });
  store->SetGold(999);
  EXPECT_EQ(gold, 1);
  EXPECT_FALSE(GamePrefs::HasKey(Constants::PP_PLAYER_DATA));
  store->SetGem(5);
  EXPECT_EQ(gems, 1);
  // The save made for the gems writes the whole record, so the gold set earlier without a save is
  // stored along with it.
  EXPECT_THAT(GamePrefs::GetString(Constants::PP_PLAYER_DATA), HasSubstr("\"Gold\":999.0,\"Gem\":5"));
}

TEST_F(DataManagerTest, OnlyASaveWithTheTutorialFlagMarksTheGuidedTutorialDone) {
  StartStore();
  store->GD.DoneHardTut = false;  // as while the guided tutorial runs
  store->Save(false);
  EXPECT_FALSE(store->GD.DoneHardTut);
  store->Save(true);
  EXPECT_TRUE(store->GD.DoneHardTut);
}

TEST_F(DataManagerTest, SavingBeforeLoadingHasFinishedIsIgnored) {
  // Nothing has loaded a record into this component yet. A save now would write an empty record
  // over the player's real one.
  auto* early = GameObject::Create("store")->AddComponent<DataManager>();
  early->Save(true);
  EXPECT_FALSE(GamePrefs::HasKey(Constants::PP_PLAYER_DATA));
}

TEST_F(DataManagerTest, ANewDayDrawsMissionsAndResetsTheDailyCounters) {
  GamePrefs::SetString(Constants::PP_PLAYER_DATA, SeasonedRecord(10));
  StartStore();
  std::vector<int> sameDay;
  for (auto& m : store->GD.DailyMission) sameDay.push_back(m.ID);
  EXPECT_EQ(sameDay, (std::vector<int>{0, 1, 8, 2, 3})) << "same day: missions kept";
  // A value that a new day must clear and the same day must keep; it serves as the marker for both
  // below.
  store->GD.AdsShowCount = 4;

  calendar->Skip(86400);
  // The reset hangs on this setter: moving the calendar alone changes nothing in the record.
  store->SetLastOnlineDay(Today());
  EXPECT_EQ(store->GD.AdsShowCount, 0);
  EXPECT_TRUE(store->GD.CanShowLoginReward);
  EXPECT_EQ(store->GD.LastOnlineDay, Today());
  EXPECT_EQ(store->GD.DailyMission.size(), 5u);
  EXPECT_TRUE(store->GD.DailyMission[0].Done);

  store->GD.AdsShowCount = 2;
  store->SetLastOnlineDay(Today());
  EXPECT_EQ(store->GD.AdsShowCount, 2) << "no second new day on the same day";

  const int day = Today();
  // The day value repeats after 365 days. The assertion below stops the test if it does not, as
  // could happen across a leap day, because the year check would then prove nothing.
  calendar->Skip(365 * 86400.0);
  ASSERT_EQ(Today(), day);
  store->SetLastOnlineDay(Today());
  EXPECT_EQ(store->GD.AdsShowCount, 0) << "the same day a year later is a new day";
}

TEST_F(DataManagerTest, ALoadComparesTheYearToo) {
  struct Case {
    int storedYear;  // 0: a record from before the year was kept
    bool newDay;
  };
  const int year = DateTime::Now().Year();
  // A record without a year is given the benefit of the doubt: with the same day it counts as
  // today, so the counter stays at 4. Last year's record with the same day resets it to 0.
  for (Case c : {Case{0, false}, Case{year, false}, Case{year - 1, true}}) {
    SCOPED_TRACE(c.storedYear);
    GameData gd;
    gd.DoneHardTut = true;
    gd.LastOnlineDay = Today();
    gd.LastOnlineYear = c.storedYear;
    gd.AdsShowCount = 4;
    for (int id : {0, 1, 8, 2, 3}) gd.DailyMission.emplace_back(id);
    std::string text = WriteGameData(gd, tables->DailyMissionData);
    // The year is written as 0 in this case, so the whole key can be found and cut out to give a
    // record that lacks it.
    const std::string key = ",\"LastOnlineYear\":0";
    if (c.storedYear == 0) {
      ASSERT_NE(text.find(key), std::string::npos);
      text.erase(text.find(key), key.size());
    }
    GamePrefs::SetString(Constants::PP_PLAYER_DATA, text);
    StartStore();
    EXPECT_EQ(store->GD.AdsShowCount, c.newDay ? 0 : 4);
    EXPECT_EQ(store->GD.LastOnlineYear, year) << "the year is kept from now on";
    // Each case needs fresh preferences and a fresh engine, so the fixture is taken down and set
    // up by hand. The last SetUp is matched by the framework's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(DataManagerTest, ShopLevelFollowsTheManualResearchThenTheTopThresholds) {
  StartStore();
  store->GD.LabResearch.Manual.Level = 12;
  struct Case {
    int highest;
    int shop;
  };
  // Up to plant level 66 the shop follows the manual research, here 12. From 67 on the thresholds
  // take over and give 60, then 61 for both 68 and 69.
  for (Case c : {Case{0, 12}, Case{66, 12}, Case{67, 60}, Case{68, 61}, Case{69, 61}}) {
    store->GD.HighestPlantLevel = c.highest;
    EXPECT_EQ(store->ShopLevelPlant(), c.shop) << c.highest;
    EXPECT_EQ(store->HighestCanBuyLevelPlant(), c.shop);
  }
  store->GD.LabResearch.Auto.Level = 80;
  EXPECT_EQ(store->AutoLevelPlant(), 58) << "capped by the automatic research table";
}

TEST_F(DataManagerTest, ChaptersAndKeys) {
  StartStore();
  struct Case {
    int stage;
    int chapter;
  };
  // The pairs sit on both sides of each border: chapter 1 begins at stage 50 and chapter 2 at 120.
  // 200 lies past the last stage, 199, and falls back to chapter 0.
  for (Case c :
       {Case{0, 0}, Case{49, 0}, Case{50, 1}, Case{119, 1}, Case{120, 2}, Case{199, 2}, Case{200, 0}})
    EXPECT_EQ(store->ChapterByStage(c.stage), c.chapter) << c.stage;
  store->GD.KeyEarn = 55;
  EXPECT_EQ(store->GetKeyByChap(0), 55);
  // Keys count toward the chapters in turn: of 55 keys, 50 are used up by chapter 0, which leaves
  // 5 here and none for the next.
  EXPECT_EQ(store->GetKeyByChap(1), 5);
  EXPECT_EQ(store->GetKeyByChap(2), 0) << "never negative";
}

TEST_F(DataManagerTest, CountersStandStillBelowTheMissionGate) {
  GamePrefs::SetString(Constants::PP_PLAYER_DATA, SeasonedRecord(10));
  StartStore();
  auto& missions = store->GD.DailyMission;
  // One below the gate; stage 13, set further down, is the first where the same two calls count.
  store->GD.CurrentStage = 12;
  store->CheckAndIncreaseDailyMission(DailyMissionRequest::VictoryStage, 1);
  store->CheckAndIncreaseAchieKillMiniBoss();
  EXPECT_EQ(missions[2].Quantity(), 0);
  EXPECT_EQ(store->GD.Achievement.ProgressKillMiniBoss.Quantity, 0);
  EXPECT_FALSE(store->DailyMissionNotice());

  store->GD.CurrentStage = 13;
  store->CheckAndIncreaseDailyMission(DailyMissionRequest::VictoryStage, 1);
  store->CheckAndIncreaseAchieKillMiniBoss();
  EXPECT_EQ(missions[2].Quantity(), 1);
  EXPECT_TRUE(missions[2].Done) << "the stage mission's target is 1";
  EXPECT_EQ(store->GD.Achievement.ProgressKillMiniBoss.Quantity, 1);
  // The notice follows from the mission that has just been completed; while nothing was done it
  // was false.
  EXPECT_TRUE(store->DailyMissionNotice());
}

TEST_F(DataManagerTest, AchievementTracksCountOnlyTheirOwnTier) {
  StartStore();
  // Above the mission gate of 13, so that a counter standing still can only be due to its tier.
  store->GD.CurrentStage = 20;
  auto& a = store->GD.Achievement;
  store->CheckAndIncreaseAchieGetPlant(10);  // condition 0 is plant level 10: track 1
  // One level above the target does not count: the tier wants exactly 10, not at least 10.
  store->CheckAndIncreaseAchieGetPlant(11);
  EXPECT_EQ(a.ProgressAchieGetPlant1.Quantity, 1);
  EXPECT_EQ(a.ProgressAchieGetPlant2.Quantity, 0);
  store->CheckAndIncreaseAchieVictoryStage(14);  // tier 0 targets stage 14
  store->CheckAndIncreaseAchieVictoryStage(15);
  EXPECT_EQ(a.ProgressVictoryStage.Quantity, 1);
  store->CheckAndIncreaseAchieUnlockSlot(8);
  EXPECT_EQ(a.ProgressUnlockSlot.Quantity, 1);
}

TEST_F(DataManagerTest, ProgressCountersStopAtTheTopOfTheIntRange) {
  constexpr int kTop = std::numeric_limits<int>::max();
  GamePrefs::SetString(Constants::PP_PLAYER_DATA, SeasonedRecord(10));
  StartStore();
  auto& a = store->GD.Achievement;
  auto& victory = store->GD.DailyMission[2];  // the stage mission
  // Each track starts at the largest int, where one more step would overflow.
  a.ProgressAchieGetPlant1.Quantity = a.ProgressVictoryStage.Quantity = a.ProgressUnlockSlot.Quantity = kTop;
  a.ProgressKillMiniBoss.Quantity = a.ProgressCompleteDailyMission.Quantity = kTop;
  a.ProgressWatchVideoAds.Quantity = kTop;
  // Written to the field directly. One below the top plus the 5 added later would overshoot by 4,
  // so this checks a step larger than the room left, not just a counter already full.
  victory._Quantity = kTop - 1;
  // The arguments match the first tier of each track, and the record's stage 20 is past the gate.
  // The calls therefore really try to count, and the cap is what holds them.
  store->CheckAndIncreaseAchieGetPlant(10);
  store->CheckAndIncreaseAchieVictoryStage(14);
  store->CheckAndIncreaseAchieUnlockSlot(8);
  store->CheckAndIncreaseAchieKillMiniBoss();
  store->CheckAndIncreaseAchieCompleteDailyMission();
  store->CheckAndIncreaseAchieWatchVideoAds();
  store->CheckAndIncreaseDailyMission(DailyMissionRequest::VictoryStage, 5);
  for (int quantity : {a.ProgressAchieGetPlant1.Quantity, a.ProgressVictoryStage.Quantity,
                       a.ProgressUnlockSlot.Quantity, a.ProgressKillMiniBoss.Quantity,
                       a.ProgressCompleteDailyMission.Quantity, a.ProgressWatchVideoAds.Quantity})
    EXPECT_EQ(quantity, kTop);
  EXPECT_EQ(victory.Quantity(), kTop);
  EXPECT_TRUE(victory.Done);
}

}  // namespace
