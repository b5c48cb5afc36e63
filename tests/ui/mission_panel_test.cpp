// The missions panel: today's rows, claims that pay once, the go buttons, the order of the rows, the
// notices, and the main screen's mission row.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "online/tracking_controller.h"
#include "tests/support/progress_fixture.h"
#include "ui/achievement_item.h"
#include "ui/achievement_unlock_panel.h"
#include "ui/daily_mission_item.h"
#include "ui/lab_research_panel.h"
#include "ui/mission_panel.h"
#include "ui/shop_panel.h"
#include "ui/value_water_panel.h"

namespace {

// Seeds chosen missions and achievements, drives the store and the panel, and checks rows, rewards
// and notices. Progress goes into the store, rows show it, and a claim on a row pays the player
// and updates the record. The panel sorts its rows, so a mission's place in the seeded list says
// nothing about its row; lookups go by id or request instead. Closing takes a moment, so tests
// wait 0.4 s before they open another panel or read what appears after it.
class MissionTest : public ProgressTest {
 protected:
  MissionPanel* Panel() { return ui->MissionPanel; }
  // The panel row showing today's mission with `id`.
  DailyMissionItem* RowOf(int id) {
    // Rows without data are skipped, and null is returned when no row has the id, so callers that
    // cannot be sure check the result first.
    for (DailyMissionItem* row : Panel()->DailyMissions)
      if (row->Data() && row->Data()->ID == id) return row;
    return nullptr;
  }
  const DailyMissionData& Table(int id) {
    // The mission's id is also its index in the table, so it must lie within the table's range.
    return GamePlayResource::Instance()->DailyMissionData[static_cast<size_t>(id)];
  }
  // Today's missions, in the order given, none done.
  GameData With(std::vector<int> ids, int stage = 13) {
    GameData gd = At(stage);
    // Clears whatever missions the base record carries, so that the record holds exactly the ids
    // given.
    gd.DailyMission.clear();
    for (int id : ids) gd.DailyMission.emplace_back(id);
    return gd;
  }
};

TEST_F(MissionTest, ANewPlayersListIsLoginFreeGemsABattleMissionAndTwoBoosters) {
  Start(At(13));
  std::set<int> battle, boosters;
  // The list is random, so the ids of many draws are collected. If the five battle missions are
  // equally likely, forty draws miss one of them in about 1 of 1500 runs.
  for (int draw = 0; draw < 40; ++draw) {
    store->GenerateDailyMission();
    const auto& list = GD().DailyMission;
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].ID, 0);
    // The login mission is created already done with a quantity of 1, since being in the game
    // fulfils it.
    EXPECT_TRUE(list[0].Done);
    EXPECT_EQ(list[0].Quantity(), 1);
    EXPECT_EQ(list[1].ID, 1);
    battle.insert(list[2].ID);
    // Both booster places draw from the same ids, so this guards against the same mission twice in
    // one list.
    EXPECT_NE(list[3].ID, list[4].ID);
    boosters.insert({list[3].ID, list[4].ID});
  }
  EXPECT_EQ(battle, (std::set<int>{7, 8, 9, 10, 11}));
  EXPECT_EQ(boosters, (std::set<int>{2, 3, 6})) << "4 and 5 only after their tutorials";
}

TEST_F(MissionTest, SixtyKillsOnATargetOfFiftyShowFiftyAndPayOnce) {
  Start(With({0, 1, 10, 2, 3}));
  for (int i = 0; i < 60; ++i) store->CheckAndIncreaseDailyMission(DailyMissionRequest::KillZombie, 1);
  Panel()->OnOpen();
  DailyMissionItem* row = RowOf(10);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->TxtProcess->text, "50/50");
  // The stored count goes on past the target, and only the text is capped at 50.
  EXPECT_EQ(row->Data()->Quantity(), 60);
  EXPECT_FALSE(Shown(row->BtnGo));
  ASSERT_TRUE(Usable(row->BtnClaim));
  EXPECT_TRUE(Shown(Panel()->GONotiTabMission));

  const double gold = store->Gold();
  const double reward = row->reward;
  EXPECT_GT(reward, 0);
  Press(row->BtnClaim);
  // Calls the claim directly, past the button that is now hidden. The guard against a second
  // payment must therefore be in the claim itself.
  row->OnClaim();
  EXPECT_DOUBLE_EQ(store->Gold(), gold + reward) << "paid once";
  EXPECT_TRUE(row->Data()->Claim);
  EXPECT_TRUE(Shown(row->GOClear));
  EXPECT_FALSE(Shown(row->BtnClaim));
  EXPECT_EQ(GD().Achievement.ProgressCompleteDailyMission.Quantity, 1);
}

TEST_F(MissionTest, ClaimingTheLastOfFiveShowsTheAllFinishedMarkAndCountsOneMission) {
  GameData gd = With({0, 1, 8, 2, 3});
  for (auto& mission : gd.DailyMission) mission.Done = true;
  // Four of the five are already claimed, which leaves mission 3 as the one row that can still
  // pay.
  for (size_t i = 0; i < 4; ++i) gd.DailyMission[i].Claim = true;
  Start(gd);
  Panel()->OnOpen();
  EXPECT_TRUE(Shown(Panel()->GOAllQuestFinished)) << "five done";
  DailyMissionItem* row = RowOf(3);
  ASSERT_EQ(row, Panel()->DailyMissions[0]) << "the one waiting for its claim first";
  const int gems = store->Gem();
  std::vector<std::pair<std::string, int>> reports;
  TrackingController::Instance()->OnEarnGem.AddListener(
      [&reports](const std::string& source, int amount) { reports.emplace_back(source, amount); });
  Press(row->BtnClaim);
  EXPECT_EQ(store->Gem(), gems + Table(3).RewardQuantity);
  // One claim must report its gems once, with the source name and the same amount that was added
  // to the store.
  EXPECT_EQ(reports, (std::vector<std::pair<std::string, int>>{{"daily_mission", Table(3).RewardQuantity}}));
  // The counter grows by claims made in play. The four claims seeded into the record do not count.
  EXPECT_EQ(GD().Achievement.ProgressCompleteDailyMission.Quantity, 1);
  EXPECT_FALSE(Shown(Panel()->GONotiTabMission));
  Panel()->OnClose();
  AdvanceReal(0.4);
  EXPECT_FALSE(Shown(ui->GOBtnMissionNotice));
}

TEST_F(MissionTest, AGoldRowPaysHalfTheShopPriceAtItsSetUp) {
  Start(With({0, 1, 7, 2, 3}));
  Panel()->OnOpen();
  DailyMissionItem* row = RowOf(7);
  ASSERT_NE(row, nullptr);
  const double before = row->reward;
  // The reward is worked out from the price of the level the shop sells at the time the row is set
  // up.
  EXPECT_DOUBLE_EQ(before, field->PlantPrice(store->ShopLevelPlant()) * 0.5);
  // More purchases raise that plant's price, so a row that worked out its reward anew on each read
  // would show a change in the next check.
  GD().PlantBuyCount[static_cast<size_t>(store->ShopLevelPlant())] += 4;
  EXPECT_DOUBLE_EQ(row->reward, before) << "fixed until set up again";
  Panel()->OnClose();
  AdvanceReal(0.4);
  Panel()->OnOpen();
  EXPECT_GT(RowOf(7)->reward, before);
  EXPECT_EQ(RowOf(7)->TxtRewardQty->text[0], '+');
}

TEST_F(MissionTest, GoButtonsLeadToTheirScreensOrOnlyClose) {
  struct Case {
    int id;
    const char* leads;  // "" only closes
  } cases[] = {{0, ""}, {1, "free gem"}, {2, "angry"}, {3, "fast"}, {4, "double"}, {5, "merge"},
               {6, ""}, {7, ""},         {8, ""},      {9, ""},     {10, ""},      {11, ""}};
  Start(With({0, 1, 7, 2, 3}));
  std::string heard;
  Panel()->OnGoFreeGem.AddListener([&heard] { heard = "free gem"; });
  Panel()->OnGoAngry.AddListener([&heard] { heard = "angry"; });
  Panel()->OnGoFastGen.AddListener([&heard] { heard = "fast"; });
  Panel()->OnGoDoubleRich.AddListener([&heard] { heard = "double"; });
  Panel()->OnGoAutoMerge.AddListener([&heard] { heard = "merge"; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // With a single mission in the record, row 0 is sure to be the one under test, whatever the
    // sorting does.
    GD().DailyMission = {DailyMissionPlayerData(c.id)};
    // Cleared for each case, so an empty text afterwards means that no go event was raised and the
    // panel merely closed.
    heard.clear();
    Panel()->OnOpen();
    ASSERT_TRUE(Panel()->IsOpen);
    Panel()->DailyMissions[0]->OnAction();
    EXPECT_FALSE(Panel()->IsOpen);
    EXPECT_EQ(heard, c.leads);
    AdvanceReal(0.4);
  }
}

TEST_F(MissionTest, RowsOrderUnclaimedFirstThenWaitingThenFurthestAlong) {
  GameData gd = With({0, 1, 9, 2, 3});
  gd.DailyMission[0].Done = gd.DailyMission[0].Claim = true;  // claimed: last
  gd.DailyMission[1]._Quantity = 4;
  gd.DailyMission[2]._Quantity = 7;
  gd.DailyMission[4].Done = true;  // waits for its claim: first
  Start(gd);
  Panel()->OnOpen();
  std::vector<int> shown;
  for (DailyMissionItem* row : Panel()->DailyMissions) shown.push_back(row->Data()->ID);
  // Mission 3 is done and waits for its claim, so it leads. Then come the open ones by progress: 9
  // with 7, 1 with 4 and 2 with nothing. Mission 0 is claimed and goes last.
  EXPECT_EQ(shown, (std::vector<int>{3, 9, 1, 2, 0}));
}

TEST_F(MissionTest, TheMissionsButtonOpensThePanelFromItsStageAndItsDotCountsAchievements) {
  GameData gd = With({0, 1, 7, 2, 3}, 12);
  // The login mission is marked as claimed, so no mission can light the dot and the later checks
  // see the achievements alone.
  gd.DailyMission[0].Claim = true;
  Start(gd);
  EXPECT_FALSE(ui->BtnMission->IsInteractable());
  EXPECT_FALSE(store->DailyMissionNotice());
  EXPECT_FALSE(ui->MissionPanelOpen());

  store->SetCurrentStage(13);
  // The locks are worked out again here; index 13 is stage 14, where the missions button opens.
  ui->CheckButtons();
  ASSERT_TRUE(ui->BtnMission->IsInteractable());
  EXPECT_FALSE(Shown(ui->GOBtnMissionNotice));
  // Five mini bosses reach the first tier of that achievement, which makes it claimable.
  for (int i = 0; i < 5; ++i) store->CheckAndIncreaseAchieKillMiniBoss();
  EXPECT_TRUE(store->DailyMissionNotice()) << "a claimable achievement and no mission waiting";
  EXPECT_TRUE(Shown(ui->GOBtnMissionNotice));

  Press(ui->BtnMission);
  EXPECT_TRUE(ui->MissionPanelOpen());
  // Each tab has its own mark, and the dot on the main screen is lit by either of them.
  EXPECT_TRUE(Shown(Panel()->GONotiTabAchie));
  EXPECT_FALSE(Shown(Panel()->GONotiTabMission));
  Panel()->OnTabAchievement();
  EXPECT_TRUE(Shown(Panel()->GOTabAchievement));
  EXPECT_FALSE(Shown(Panel()->GOTabDailyMission));
  EXPECT_TRUE(Panel()->TabAnim->IsInState("TabAchievement"));
  Panel()->OnTabDailyMission();
  EXPECT_TRUE(Shown(Panel()->GOTabDailyMission));
  Panel()->OnClose();
  AdvanceReal(0.4);
  EXPECT_FALSE(ui->MissionPanelOpen());
  // Looking at the achievement without claiming it leaves it waiting, so the dot is still there
  // after the panel closes.
  EXPECT_TRUE(Shown(ui->GOBtnMissionNotice));
}

TEST_F(MissionTest, TheMainScreenRowShowsAnOpenMissionAndFollowsItsProgress) {
  GameData gd = With({0, 1, 10, 2, 3});
  // Everything but missions 0 and 10 is done, and login is not offered in this row, so the choice
  // is certain.
  gd.DailyMission[1].Done = gd.DailyMission[3].Done = gd.DailyMission[4].Done = true;
  Start(gd);
  DailyMissionItem* row = ui->MissionItemUI;
  ASSERT_TRUE(Shown(row));
  EXPECT_EQ(row->Data()->ID, 10) << "the only one neither login nor done";
  EXPECT_EQ(row->TxtProcess->text, "0/50");
  for (int i = 0; i < 50; ++i) store->CheckAndIncreaseDailyMission(DailyMissionRequest::KillZombie, 1);
  // The row follows the store without being set up again, unlike the reward of a gold row, which
  // stays as it was.
  EXPECT_EQ(row->TxtProcess->text, "50/50");
  EXPECT_TRUE(row->Anim->IsInState("Breath"));
  row->OnClaim();
  EXPECT_TRUE(ui->MissionPanelOpen()) << "the row opens the panel rather than paying";
  EXPECT_FALSE(GD().DailyMission[2].Claim);

  store->SetCurrentStage(5);
  // The stage was lowered directly, so the row is asked to decide anew whether it should be
  // visible.
  ui->OnDailyMissionItemUIInit();
  EXPECT_FALSE(Shown(row)) << "below the missions' stage";
}

// ---- achievements ----

class AchievementTest : public MissionTest {
 protected:
  // The plant tracks share one request and differ only by their track number, so both are
  // compared. Other requests use track 0.
  AchievementItem* Row(AchievementRequest request, int track = 0) {
    for (AchievementItem* row : Panel()->Achievements)
      if (row->Request == request && row->AchieGetPlantID == track) return row;
    return nullptr;
  }
  int StarsLit(const AchievementItem* row) {
    int n = 0;
    // Shown gives a bool, so the sum counts the lit stars.
    for (const GameObject* star : row->StarOn) n += Shown(star);
    return n;
  }
};

TEST_F(AchievementTest, PlantTrackOneClimbsItsTiersAndMovesToTheNextFreeCondition) {
  Start(At(13));
  Panel()->OnOpen();
  Panel()->OnTabAchievement();
  AchievementItem* row = Row(AchievementRequest::GetPlant, 0);
  EXPECT_EQ(row->TxtProgress->text, "0/5");
  EXPECT_EQ(row->TotalStar, 4);
  Panel()->OnClose();
  AdvanceReal(0.4);

  // Levels count from 0, so 10 is the plant of level 11 that track one asks for. Five of them meet
  // the first target of 5.
  for (int i = 0; i < 5; ++i) store->CheckAndIncreaseAchieGetPlant(10);
  EXPECT_TRUE(row->Done);
  // The pop-up opens from a later frame and not inside the call that reached the tier.
  Frames(2);
  AchievementUnlockPanel* popUp = ui->AchievementUnlockPanel;
  EXPECT_TRUE(popUp->IsOpen) << "the fifth plant of level 11";
  EXPECT_EQ(popUp->TxtAchieTitle->text, "Plant Collector 1");
  popUp->OnClose();
  AdvanceReal(0.4);
  store->CheckAndIncreaseAchieGetPlant(14);  // track 2 moves; track 1 still sits at its reached tier
  Frames(2);
  EXPECT_FALSE(popUp->IsOpen) << "announced once";
  EXPECT_EQ(popUp->Pending(), 0u);

  Panel()->OnOpen();
  Panel()->OnTabAchievement();
  EXPECT_EQ(row->transform().GetSiblingIndex(), 0) << "claimable rows first";
  const int gems = store->Gem();
  Press(row->BtnClaim);
  EXPECT_EQ(store->Gem(), gems + 1);
  EXPECT_EQ(StarsLit(row), 1);
  // Claiming keeps the count and moves the target, so the five plants already count towards the
  // next tier of 20.
  EXPECT_EQ(row->TxtProgress->text, "5/20");
  EXPECT_FALSE(row->Done);

  for (int star = 1; star < 4; ++star) {
    // The count is written straight into the record, so the row must be set up again before it can
    // notice that the tier is reached.
    GD().Achievement.ProgressAchieGetPlant1.Quantity = 100;
    row->SetupData(AchievementRequest::None, false);
    ASSERT_TRUE(row->Done) << star;
    row->OnClaim();
  }
  const AchievementPlayerData& a = GD().Achievement;
  // The three tracks start on conditions 0, 1 and 2, so track one moves on to 3. The highest id is
  // raised with it, which keeps another track from taking the same condition, and stars and count
  // start again at 0.
  EXPECT_EQ(a.AchieGetPlantID1, 3);
  EXPECT_EQ(a.AchieGetPlantHighestID, 3);
  EXPECT_EQ(a.AchieGetPlantStar1, 0);
  EXPECT_EQ(a.ProgressAchieGetPlant1.Quantity, 0);
  EXPECT_EQ(GamePlayResource::Instance()->AchievementDatabase.AchieGetPlant.Condition[3] + 1, 23);
  EXPECT_EQ(row->TxtProgress->text, "0/5");
  EXPECT_EQ(StarsLit(row), 0);
}

TEST_F(AchievementTest, AStageAlreadyPassedCountsAsReached) {
  Start(At(20));
  Panel()->OnOpen();
  AchievementItem* row = Row(AchievementRequest::VictoryStage);
  // Stage index 20 is stage 21, so the first target is behind the player although no victory was
  // counted in this session.
  EXPECT_EQ(row->TxtProgress->text, "1/1");
  EXPECT_TRUE(row->Done);
  row->OnClaim();
  EXPECT_EQ(GD().Achievement.AchieVictoryStageID, 1);
  EXPECT_EQ(row->TxtProgress->text, "1/1") << "stage 20 counted from 1 is behind the player too";
  row->OnClaim();
  // Stage 20 is index 19 and already passed, but stage 25 is index 24, so the third tier is open
  // again at 0.
  EXPECT_EQ(row->TxtProgress->text, "0/1") << "stage 25 is not";
  EXPECT_FALSE(row->Done);
}

TEST_F(AchievementTest, TheFifthMiniBossShowsFiveOfFiveThenFiveOfTen) {
  Start(At(13));
  for (int i = 0; i < 5; ++i) store->CheckAndIncreaseAchieKillMiniBoss();
  AchievementItem* row = Row(AchievementRequest::KillMiniBoss);
  EXPECT_EQ(row->TxtProgress->text, "5/5");
  ASSERT_TRUE(row->Done);
  row->OnClaim();
  // The second claim must do nothing: five kills do not reach the new target of 10, so the tier
  // stays at 1.
  row->OnClaim();
  EXPECT_EQ(row->TxtProgress->text, "5/10");
  EXPECT_EQ(GD().Achievement.AchieKillMiniBossID, 1) << "one tier per claim";
}

TEST_F(AchievementTest, RowsPastTheirTablesHideAndOddStarCountsStayInside) {
  GameData gd = At(13);
  // An index far past the table must hide the row and must not be used to read a tier.
  gd.Achievement.AchieKillMiniBossID = 100000;
  gd.Achievement.AchieGetPlantID2 = 16;  // one past the sixteen conditions
  gd.Achievement.AchieGetPlantHighestID = 16;
  gd.Achievement.AchieGetPlantStar1 = -3;
  gd.Achievement.AchieGetPlantStar3 = 9;
  Start(gd);
  Panel()->OnOpen();
  Panel()->OnTabAchievement();
  EXPECT_FALSE(Shown(Row(AchievementRequest::KillMiniBoss)));
  EXPECT_FALSE(Row(AchievementRequest::KillMiniBoss)->Done);
  EXPECT_FALSE(Shown(Row(AchievementRequest::GetPlant, 1)));
  // Progress that arrives for a hidden row goes through the same update, which must neither read
  // past the table nor bring the row back.
  for (int i = 0; i < 7; ++i) store->CheckAndIncreaseAchieKillMiniBoss();
  EXPECT_FALSE(Shown(Row(AchievementRequest::KillMiniBoss))) << "stays hidden";

  AchievementItem* one = Row(AchievementRequest::GetPlant, 0);
  EXPECT_EQ(StarsLit(one), 0);
  EXPECT_EQ(one->TxtProgress->text, "0/5") << "a count below 0 is the first tier";
  AchievementItem* three = Row(AchievementRequest::GetPlant, 2);
  // The stored 9 is held at 3, the index of the last of four tiers: three stars are lit and the
  // target is the last one, 100.
  EXPECT_EQ(StarsLit(three), 3);
  EXPECT_EQ(three->TxtProgress->text, "0/100") << "past the last tier: the last one";
}

TEST_F(AchievementTest, PopUpsWaitForTheOpenPanelAndComeOneAfterAnother) {
  Start(At(13));
  Panel()->OnOpen();
  AchievementUnlockPanel* popUp = ui->AchievementUnlockPanel;
  // Two pop-ups are queued while a panel is open, so both the waiting and their order can be seen.
  popUp->SetupData(AchievementRequest::KillMiniBoss, "first", 0);
  popUp->SetupData(AchievementRequest::WatchVideoAds, "second", 2);
  Frames(3);
  EXPECT_FALSE(popUp->IsOpen) << "the missions panel is open";
  Panel()->OnClose();
  AdvanceReal(0.4);
  ASSERT_TRUE(popUp->IsOpen);
  EXPECT_EQ(popUp->TxtAchieDes->text, "first");
  EXPECT_EQ(popUp->ImgIcon->sprite, popUp->SprIcon[3]);
  // The game stands still while the pop-up is up, so the test advances real time, which runs on
  // regardless of the time scale.
  EXPECT_EQ(Time::timeScale(), 0);
  popUp->OnClose();
  AdvanceReal(0.4);
  ASSERT_TRUE(popUp->IsOpen);
  EXPECT_EQ(popUp->TxtAchieDes->text, "second");
  popUp->OnClose();
  AdvanceReal(0.4);
  EXPECT_FALSE(popUp->IsOpen);
  EXPECT_EQ(popUp->Pending(), 0u);
  // The scale returns to 1 only after the last queued pop-up has closed.
  EXPECT_EQ(Time::timeScale(), 1);

  // Over a panel opened on top of another: it waits for both, and the first still comes back.
  ui->LabResearchPanel->OnOpen();
  ui->ValueWaterPanel->OnOpen();
  AdvanceReal(0.4);
  // The lab panel lies beneath and is remembered as the one to return to. A pop-up that opened now
  // could take that place, and the lab would not come back.
  ASSERT_EQ(ui->LastPanelOpen, ui->LabResearchPanel);
  popUp->SetupData(AchievementRequest::UnlockSlot, "third", 1);
  Frames(3);
  EXPECT_FALSE(popUp->IsOpen);
  ui->ValueWaterPanel->OnClose();
  AdvanceReal(0.4);
  // Closing the upper panel brings the lab back, so a panel is still open and the pop-up goes on
  // waiting.
  EXPECT_TRUE(ui->LabResearchPanel->IsOpen);
  EXPECT_FALSE(popUp->IsOpen);
  ui->LabResearchPanel->OnClose();
  AdvanceReal(0.4);
  EXPECT_TRUE(popUp->IsOpen);
  EXPECT_EQ(popUp->TxtAchieDes->text, "third");
}

TEST_F(AchievementTest, ThePopUpKeepsTheGamePausedUntilTheLastPanelIsHidden) {
  Start(At(13));
  AchievementUnlockPanel* popUp = ui->AchievementUnlockPanel;
  popUp->SetupData(AchievementRequest::KillMiniBoss, "first", 0);
  Frames(2);
  ASSERT_TRUE(popUp->IsOpen);
  popUp->OnClose();
  ASSERT_TRUE(popUp->gameObject().activeSelf()) << "its closing animation plays";
  // OnClose only starts the closing. The game may not run on while the panel is still visible, so
  // the scale stays 0 until the animation has ended.
  EXPECT_EQ(Time::timeScale(), 0);
  AdvanceReal(0.4);
  EXPECT_EQ(Time::timeScale(), 1);

  // A panel opened over it takes its place and the game stays paused behind that one.
  popUp->SetupData(AchievementRequest::KillMiniBoss, "second", 1);
  Frames(2);
  ASSERT_TRUE(popUp->IsOpen);
  ui->ShopPanel->OnOpen();
  AdvanceReal(0.4);
  EXPECT_FALSE(popUp->IsOpen);
  // The pop-up has gone, but the shop is open in its place. Hiding the pop-up must not set the
  // scale back to 1 under it.
  EXPECT_EQ(Time::timeScale(), 0);
}

}  // namespace
