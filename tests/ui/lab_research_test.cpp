// The lab: the first researches of both tracks, skips by gems and video, the water shop, tables that run
// out, and the main screen's lab button, timer and notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/support/progress_fixture.h"
#include "ui/lab_research_panel.h"
#include "ui/lab_research_ui_element.h"
#include "ui/value_water_panel.h"

namespace {

// Drives the lab panel and the water shop through the UI and compares the result with the stored
// record. A test builds a GameData, loads it with Start, then acts by presses, direct handler
// calls or store setters. ManualData and AutoData return references into the record, so a test may
// change a track in place and have the panel pick it up through OnOpen or OnUpdate. AdvanceReal
// supplies the clock that takes a research from Cooldown through Leveling back to Waiting, one
// level higher.
class LabTest : public ProgressTest {
 protected:
  LabResearchPanel* Lab() { return ui->LabResearchPanel; }
  LabResearchUIElement* Manual() { return Lab()->labManual; }
  LabResearchUIElement* Auto() { return Lab()->labAuto; }
  LabResearchPlayerSingleData& ManualData() { return GD().LabResearch.Manual; }
  LabResearchPlayerSingleData& AutoData() { return GD().LabResearch.Auto; }
};

TEST_F(LabTest, TheFirstManualResearchNeedsAPlantOfLevelFiveAndMakesLevelTwoBuyable) {
  GameData gd = At(5);
  gd.HighestPlantLevel = 3;  // level 4 counted from 1
  gd.LabResearch.Water = 5;
  Start(gd);
  Press(ui->BtnLab);
  ASSERT_TRUE(Lab()->IsOpen);
  // The stock equals the price, so the plant level is the only thing that can block this research.
  EXPECT_EQ(Lab()->txtWater->text, "5");
  EXPECT_TRUE(Shown(Manual()->research));
  EXPECT_EQ(Manual()->txtWaterNeed->text, "5");
  EXPECT_EQ(Manual()->txtTimeResearch->text, "Time research: 5 minutes");
  EXPECT_EQ(Manual()->txtPlantLevelNeed->text, "Require plant level: 5");
  EXPECT_TRUE(Shown(Manual()->txtPlantLevelNeed)) << "the condition is not met";
  EXPECT_FALSE(Manual()->btnResearch->IsInteractable());
  EXPECT_TRUE(Manual()->imgPlant->IsGrey());
  EXPECT_EQ(Manual()->txtDes->text, "Research to buy Plant Lv.2 by gold");

  // A stored 4 reads as plant level 5 and just meets the condition. OnUpdate is called by hand so
  // the panel judges it again at once.
  store->SetHighestPlantLevel(4);
  Lab()->OnUpdate();
  EXPECT_TRUE(Manual()->btnResearch->IsInteractable());
  EXPECT_FALSE(Shown(Manual()->txtPlantLevelNeed));
  EXPECT_FALSE(Manual()->imgPlant->IsGrey());

  Press(Manual()->btnResearch);
  EXPECT_EQ(store->Water(), 0);
  EXPECT_EQ(Lab()->txtWater->text, "0");
  EXPECT_EQ(ManualData().State, LabResearchState::Cooldown);
  // Research time is kept in seconds: 5 minutes are 300.
  EXPECT_EQ(ManualData().Time, 300);
  EXPECT_TRUE(Shown(Manual()->cooldown));
  EXPECT_EQ(Manual()->txtTimeCooldown->text, "00:05:00");
  Press(Manual()->btnResearch);
  EXPECT_EQ(ManualData().Time, 300) << "one research at a time";

  // 300 seconds of cooldown, one more for the Leveling step, and a margin so the last tick has
  // surely passed.
  AdvanceReal(301.2);
  EXPECT_EQ(ManualData().Level, 1);
  EXPECT_EQ(ManualData().State, LabResearchState::Waiting);
  // The shop level counts from 0, so 1 stands for Plant Lv.2.
  EXPECT_EQ(store->ShopLevelPlant(), 1);
  AdvanceReal(0.5);
  EXPECT_EQ(Manual()->txtDes->text, "Research to buy Plant Lv.3 by gold") << "the lab shows the new level";
}

TEST_F(LabTest, TheFirstAutomaticResearchWaitsForTwoManualOnes) {
  GameData gd = At(5);
  gd.HighestPlantLevel = 10;
  gd.LabResearch.Water = 50;
  gd.LabResearch.Manual.Level = 1;
  Start(gd);
  Lab()->OnOpen();
  // The condition counts from 1: the stored manual level 1 reads as 2 and falls short of 3.
  EXPECT_EQ(Auto()->txtPlantLevelNeed->text, "Require plant buy by gold level: 3");
  EXPECT_FALSE(Auto()->btnResearch->IsInteractable());

  // A stored 2 reads as 3. The record is written directly, so the panel needs the OnUpdate below
  // to notice.
  ManualData().Level = 2;
  Lab()->OnUpdate();
  ASSERT_TRUE(Auto()->btnResearch->IsInteractable());
  Press(Auto()->btnResearch);
  EXPECT_TRUE(GD().DoneLabAutoTut);
  EXPECT_EQ(store->Water(), 45);
  AdvanceReal(301.2);
  EXPECT_EQ(store->AutoLevelPlant(), 1) << "automatic plants come at level 2 counted from 1";
}

TEST_F(LabTest, GemsSkipByTheTrackLevelsRateAndAVideoTakesFiveMinutes) {
  GameData gd = At(40);
  gd.HighestPlantLevel = 60;
  gd.Gem = 11;
  // The fields are level, seconds left and state. Both tracks start in cooldown so that one clock
  // can be watched moving them side by side.
  gd.LabResearch.Manual = {30, 3600, LabResearchState::Cooldown};
  gd.LabResearch.Auto = {3, 200, LabResearchState::Cooldown};
  Start(gd);
  const LabResearchDatabase& table = GamePlayResource::Instance()->LabResearchDatabase;
  // At this level a gem covers 300 seconds: 3600 / 300 = 12. Ten seconds still cost a whole gem,
  // and the price never drops below one in these cases.
  EXPECT_EQ(LabResearchUIElement::GemsToSkip(table, 30, 3600), 12);
  EXPECT_EQ(LabResearchUIElement::GemsToSkip(table, 30, 10), 1);
  EXPECT_EQ(LabResearchUIElement::GemsToSkip(table, 30, -40), 1) << "a research past its time";
  EXPECT_EQ(LabResearchUIElement::GemsToSkip(table, 900, 600), 2) << "past the table: its last rate";
  Lab()->OnOpen();
  EXPECT_EQ(Manual()->txtGemNeed->text, "12");
  Manual()->OnSkip();
  EXPECT_EQ(store->Gem(), 11) << "too few gems: nothing happens";
  EXPECT_EQ(ManualData().State, LabResearchState::Cooldown);
  // 20 - 12 leaves 8. The skip itself only moves the track to Leveling; the next tick raises the
  // level.
  store->SetGem(20);
  Manual()->OnSkip();
  EXPECT_EQ(store->Gem(), 8);
  EXPECT_EQ(ManualData().State, LabResearchState::Leveling);

  Auto()->OnWatch();
  ASSERT_TRUE(service->Showing);
  // Read while the video is already showing, so the difference below is the reward alone and not a
  // tick of the clock.
  const int before = AutoData().Time;
  service->WatchToEnd();
  EXPECT_EQ(AutoData().Time, before - 300);
  EXPECT_EQ(AutoData().State, LabResearchState::Cooldown) << "the clock finishes it";
  // One tick serves both tracks: Auto, now below zero seconds, enters Leveling while Manual,
  // already there, reaches level 31.
  AdvanceReal(1.05);
  EXPECT_EQ(AutoData().State, LabResearchState::Leveling);
  EXPECT_EQ(ManualData().Level, 31);
  AdvanceReal(1);
  EXPECT_EQ(AutoData().Level, 4);
  EXPECT_TRUE(Lab()->ShowChangePlantEffect);
}

TEST_F(LabTest, TimeAwayAdvancesARunningResearchByAllOfIt) {
  GameData gd = At(40);
  // 240 minutes are 14400 seconds, less than the 28800 handed over below. The surplus starts
  // nothing: the track gains one level and waits.
  gd.LabResearch.Manual = {30, 240 * 60, LabResearchState::Cooldown};
  Start(gd);
  store->UpdateLabResearchData(ManualData(), 8 * 3600);  // what the offline step hands over: no six-hour cap
  EXPECT_EQ(ManualData().State, LabResearchState::Leveling);
  AdvanceReal(1.05);
  EXPECT_EQ(ManualData().Level, 31);
  EXPECT_EQ(ManualData().State, LabResearchState::Waiting);
}

TEST_F(LabTest, ShortOfWaterTheWaterShopOpensAndSellsByItsPrices) {
  GameData gd = At(5);
  // High enough for the plant condition, which leaves the missing water as the only obstacle.
  gd.HighestPlantLevel = 10;
  gd.Gem = 25;
  Start(gd);
  Lab()->OnOpen();
  Press(Manual()->btnResearch);
  EXPECT_EQ(ManualData().State, LabResearchState::Waiting) << "nothing starts";
  ValueWaterPanel* water = ui->ValueWaterPanel;
  ASSERT_TRUE(water->IsOpen);

  // The pack of 20 costs 10 gems: 25 - 10 = 15.
  water->OnBuyWater(20);
  EXPECT_EQ(store->Gem(), 15);
  EXPECT_EQ(store->Water(), 20);
  EXPECT_FALSE(water->IsOpen);
  AdvanceReal(0.4);
  EXPECT_TRUE(Lab()->IsOpen) << "the lab comes back";
  EXPECT_EQ(Lab()->txtWater->text, "20");
  EXPECT_EQ(Lab()->txtGem->text, "15");

  water->OnOpen();
  water->OnBuyWater(50);
  EXPECT_EQ(store->Gem(), 15) << "20 gems for any other pack";
  EXPECT_TRUE(water->IsOpen);
  // Exactly the price is enough: the gems go to 0 and the water from 20 to 70.
  store->SetGem(20);
  water->OnBuyWater(50);
  EXPECT_EQ(store->Water(), 70);
  EXPECT_EQ(store->Gem(), 0);
  water->OnOpen();
  // Amounts of zero or less must neither add water nor take any away.
  water->OnBuyWater(0);
  water->OnBuyWater(-5);
  EXPECT_EQ(store->Water(), 70);
}

TEST_F(LabTest, LevelsPastTheTablesShowTheEndAndReadTheLastEntries) {
  GameData gd = At(5);
  gd.HighestPlantLevel = 69;
  gd.LabResearch.Water = 500;
  Start(gd);
  // The number of entries is also the first level with no entry of its own, so the loop starts
  // right at the edge.
  const int levels =
      static_cast<int>(GamePlayResource::Instance()->LabResearchDatabase.Manual.timeNeed.size());
  for (int level : {levels, levels + 40, 100000}) {
    SCOPED_TRACE(level);
    ManualData().Level = level;
    AutoData().Level = level;
    Lab()->OnOpen();
    EXPECT_TRUE(Shown(Manual()->maxLevel));
    EXPECT_FALSE(Shown(Manual()->research));
    EXPECT_FALSE(Shown(Auto()->research));
    // The handler is called directly because the research block is hidden. With 500 water in
    // stock, a refusal can't be put down to a lack of water.
    Manual()->OnClickResearch();
    EXPECT_EQ(ManualData().State, LabResearchState::Waiting);
    EXPECT_EQ(store->Water(), 500);
    const std::vector<int>& condition =
        GamePlayResource::Instance()->LabResearchDatabase.Manual.conditionLevel;
    // The index is held to the last entry of the condition table, whose length is taken from that
    // table and not from timeNeed.
    const int c = condition[std::min(static_cast<size_t>(level), condition.size() - 1)];
    EXPECT_EQ(Lab()->txtPlantLevel->text, std::to_string(c));
    // Icon numbers count from 1 and stop at 69, so level 100000 still asks for icon_plant_69.
    EXPECT_EQ(Manual()->imgPlant->sprite, "icon_plant_" + std::to_string(std::min(level + 1, 69)));
    ui->CheckButtons();  // the lab notice reads the same entries
    Lab()->OnClose();
    AdvanceReal(0.4);
  }
}

TEST_F(LabTest, TheLabButtonOpensTheLabAndItsTimerShowsTheLongerResearch) {
  GameData gd = At(4);
  gd.LabResearch.Auto = {0, 100, LabResearchState::Cooldown};
  // 90061 seconds are 86400 + 3600 + 60 + 1, or 1.01:01:01. The tick below changes only the end of
  // that text, so its first five characters hold.
  gd.LabResearch.Manual = {2, 90061, LabResearchState::Cooldown};
  Start(gd);
  EXPECT_FALSE(ui->BtnLab->IsInteractable()) << "the lab opens at stage 6";
  EXPECT_TRUE(Shown(ui->TxtLabTime));
  EXPECT_FALSE(Shown(ui->TxtBtnLab));
  AdvanceReal(1.05);
  EXPECT_EQ(ui->TxtLabTime->text, UIController::TimeSpanText(GD().LabResearch.Manual.Time));
  EXPECT_EQ(ui->TxtLabTime->text.substr(0, 5), "1.01:") << "a day and an hour left";

  // Stages count from 0, so 5 is stage 6. The setter is followed by CheckButtons to bring the
  // button up to date.
  store->SetCurrentStage(5);
  ui->CheckButtons();
  EXPECT_TRUE(ui->BtnLab->IsInteractable());
  Press(ui->BtnLab);
  EXPECT_TRUE(Lab()->IsOpen);
  // The open lab stops game time, which is why closing it is waited out in real time.
  EXPECT_EQ(Time::timeScale(), 0);
  Lab()->OnClose();
  AdvanceReal(0.4);
  EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
