// Automatic generation on game time, fast generation and its countdown, golden plants, auto-merge, Angry.
#include <gmock/gmock.h>

#include <limits>

#include <map>

#include "battlefield/trash_can.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/time.h"
#include "tests/support/game_fixture.h"
#include "ui/tutorial_controller.h"
#include "ui/ui_controller.h"

namespace {

// Runs the plant generator on simulated time and checks what lands on the grid. Each test calls
// StartWith first: it seeds a saved record, starts the game and clears the zombies away. The test
// may then change the running record through GD(), steps time, and reads the result from the
// slots. Advance moves game time, which the generator follows; AdvanceReal moves real time, which
// goes on at timeScale 0 and drives the fast generation countdown. Waits stop just short of a due
// moment and then just past it, so a period that is too short or too long fails.
class GeneratorTest : public GameTest {
 protected:
  // `plants` maps a slot index to the plant level saved there, and `unlocked` sets how many slots
  // a drop can use. All of it goes into the record before StartGame, which builds the grid from
  // it.
  void StartWith(const std::map<int, int>& plants, int highest = 0, int unlocked = 5) {
    GameData gd = Veteran();
    gd.SlotUnlockedCount = unlocked;
    gd.HighestPlantLevel = highest;
    for (auto [slot, level] : plants) gd.GridPlant[static_cast<size_t>(slot)] = level;
    record = gd;
    SeedRecord(gd);
    StartGame();
    AdvanceReal(0.5);  // the generator starts 0.5 s after play
    // No zombies: a stage won or lost would pause the game under its result panel.
    field->DespawnEnemies();
    // Despawning removes only the zombies already out, so the spawn routine has to stop as well or
    // more would follow.
    field->CSpawnEnemy.Stop();
  }
  int PlantCount() {
    int n = 0;
    // Goes over all 12 slots, not just the unlocked ones; each comparison adds 0 or 1.
    for (int i = 0; i < 12; ++i) n += Slot(i)->CurrentPlant() != nullptr;
    return n;
  }
  GameData record;
};

TEST_F(GeneratorTest, APlantDropsEveryTwentySecondsOfGameTimeAndNoneWhileTimeStands) {
  StartWith({});
  Advance(19.9);
  EXPECT_EQ(PlantCount(), 0);
  Advance(0.2);
  ASSERT_EQ(PlantCount(), 1);
  PlantController* first = Slot(0)->CurrentPlant();
  EXPECT_TRUE(first->IsPot);
  EXPECT_EQ(first->Level, store->AutoLevelPlant());

  engine->GetTime().timeScale = 0;
  AdvanceReal(60);
  EXPECT_EQ(PlantCount(), 1) << "the generator stands still while a panel is open";
  engine->GetTime().timeScale = 1;
  // The first drop came at 20 s and 0.1 s has run since; the 60 real seconds added nothing. This
  // step reaches 39.9 s and the next 40.2 s, on either side of the second drop at 40 s.
  Advance(19.8);
  EXPECT_EQ(PlantCount(), 1);
  Advance(0.3);
  EXPECT_EQ(PlantCount(), 2);
}

TEST_F(GeneratorTest, FastGenerationDropsEveryTwoSecondsAndCountsDownOnRealTime) {
  StartWith({});
  Advance(15);
  field->StartFastGen(false);
  EXPECT_TRUE(field->FastGen);
  EXPECT_EQ(field->TimeFastGen(), 40);
  EXPECT_EQ(UIController::Instance()->TxtFastGenTimeLeft, "00:40");
  Advance(1.9);
  EXPECT_EQ(PlantCount(), 0) << "the generator restarted with the short period";
  Advance(0.2);
  EXPECT_EQ(PlantCount(), 1);

  field->StartFastGen(false);
  // Two whole seconds of the 40 have been counted off, and the second use adds 40 more: 38 + 40 =
  // 78.
  EXPECT_EQ(field->TimeFastGen(), 78) << "a second use adds to the time left";
  // The bar is 690 wide at 200 s, so 78 s gives 269.1.
  EXPECT_FLOAT_EQ(UIController::Instance()->FastGenPanelBarWidth, 78.0f / 200 * 690);

  engine->GetTime().timeScale = 0;
  AdvanceReal(10);
  EXPECT_EQ(field->TimeFastGen(), 68) << "the countdown goes on behind a panel";
  EXPECT_EQ(UIController::Instance()->TxtFastGenTimeLeft, "01:08");
  engine->GetTime().timeScale = 1;
  // 68 s are left here, so 70 s runs the countdown out.
  AdvanceReal(70);
  EXPECT_FALSE(field->FastGen);
  EXPECT_EQ(field->TimeFastGen(), 0);
  EXPECT_FALSE(UIController::Instance()->FastGenActiveLook);
}

TEST_F(GeneratorTest, TheFifthGenerationAfterTheCountRestartsIsGolden) {
  StartWith({}, 6, 12);
  GD().GoldenPlantBorn = true;
  GD().GoldenPlantTime = 0;
  GD().AutoPlantBornCount = 0;
  field->StartFastGen(false);
  // Drops come at 2, 4, 6 and 8 s, so four are down at 8.1 s; the fifth, at 10 s, is the golden
  // one. The 12 open slots leave room for all of them.
  Advance(8.1);
  EXPECT_EQ(PlantCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Slot(i)->CurrentPlant()->IsGoldPlant) << i;
  Advance(2);
  ASSERT_EQ(PlantCount(), 5);
  EXPECT_TRUE(Slot(4)->CurrentPlant()->IsGoldPlant);
  EXPECT_EQ(Slot(4)->CurrentPlant()->Level, -1);
  EXPECT_FALSE(GD().GoldenPlantBorn);
  EXPECT_EQ(GD().GridPlant[4], -1) << "a golden pot is not kept in the saved grid";
}

TEST_F(GeneratorTest, TheGenerationCountStopsAtTheTopOfTheIntRange) {
  StartWith({}, 6, 12);
  // One more generation would overflow a plain increment, so the count has to stay at its maximum.
  GD().AutoPlantBornCount = std::numeric_limits<int>::max();
  field->StartFastGen(false);
  Advance(2.1);
  EXPECT_EQ(GD().AutoPlantBornCount, std::numeric_limits<int>::max());
}

TEST_F(GeneratorTest, UpToLevelFiveNoGoldenPlantComes) {
  StartWith({}, 5, 12);
  GD().GoldenPlantBorn = true;
  field->StartFastGen(false);
  // Eight drops fit, from 2 s to 16 s. The flag is set, yet with a highest level of 5 none is
  // golden and the count does not move.
  Advance(16.5);
  EXPECT_EQ(PlantCount(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(Slot(i)->CurrentPlant()->IsGoldPlant);
  EXPECT_EQ(GD().AutoPlantBornCount, 0);
}

TEST_F(GeneratorTest, AFullGridKeepsGeneratingIntoTheTrashHint) {
  StartWith({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}, 5);
  GD().Gold = 0;
  // With the tutorial marked as done, a full grid brings out the can and later the hand hint
  // instead of the tutorial.
  GD().DoneTrashTut = true;
  Advance(20.1);
  EXPECT_EQ(PlantCount(), 5);
  EXPECT_TRUE(TrashCan::Instance()->isEnable) << "the can comes out";
  AdvanceReal(10.1);
  EXPECT_EQ(UIController::Instance()->HandFrom, Slot(0)) << "from the lowest-level plant";
  EXPECT_EQ(UIController::Instance()->HandTo, field->TrashGridPlant);
}

TEST_F(GeneratorTest, TheFirstFullGridShowsTheTrashTutorialOnTheLowestPlant) {
  // The lowest plant sits in slot 1, so a choice by slot order would pick the wrong one. Until it
  // is thrown away, the plant in slot 0 cannot be touched.
  StartWith({{0, 4}, {1, 2}, {2, 3}, {3, 5}, {4, 6}}, 6);
  Advance(20.1);
  auto* tut = TutorialController::Instance();
  EXPECT_TRUE(tut->ShowingTrashTut);
  EXPECT_EQ(tut->CurrentTrashTutPlant, Slot(1)->CurrentPlant());
  EXPECT_TRUE(Slot(1)->CurrentPlant()->CanTouch);
  EXPECT_FALSE(Slot(0)->CurrentPlant()->CanTouch);
  Slot(1)->CurrentPlant()->ThrowToTrash(true);
  EXPECT_TRUE(GD().DoneTrashTut);
  EXPECT_TRUE(Slot(0)->CurrentPlant()->CanTouch);
}

TEST_F(GeneratorTest, AutoMergeMergesPairsOneAfterAnotherUntilNoneRemain) {
  // The two level 1 plants make a 2 in slot 0, which then pairs with the 2 from slot 2 to make a
  // 3. The 7 has no partner and stays.
  StartWith({{0, 1}, {1, 1}, {2, 2}, {3, 7}}, 7);
  field->MergeAuto();
  EXPECT_TRUE(field->MergingAuto);
  Advance(0.4);
  EXPECT_EQ(Slot(0)->CurrentPlant()->Level, 2);
  EXPECT_EQ(Slot(1)->CurrentPlant(), nullptr);
  Advance(0.5);
  EXPECT_EQ(Slot(0)->CurrentPlant()->Level, 3);
  EXPECT_EQ(Slot(2)->CurrentPlant(), nullptr);
  Advance(0.6);
  EXPECT_FALSE(field->MergingAuto);
  EXPECT_EQ(Slot(3)->CurrentPlant()->Level, 7);
}

TEST_F(GeneratorTest, WithAutoMergeAPotOfAGridLevelOpensFastAndMergesAtOnce) {
  StartWith({{1, 0}}, 1);
  GD().AutoMergeing = true;
  GD().TimeAutoMerge = 60;  // the clock clears a running flag with no time left
  // The drop must have the level of the plant in slot 1, or there would be no pair to merge.
  ASSERT_EQ(store->AutoLevelPlant(), 0);
  Advance(20.1);
  EXPECT_TRUE(Slot(0)->CurrentPlant()->IsPot);
  Advance(1.5);  // opens 0.5 s after landing, explodes, then the pair merges
  EXPECT_EQ(PlantCount(), 1);
}

TEST_F(GeneratorTest, AngryDoublesAndNormalHalvesTheAnimationSpeedOnce) {
  StartWith({{0, 3}});
  PlantController* plant = Slot(0)->CurrentPlant();
  float speed = plant->SkePlant->timeScale;
  field->StartAngry();
  // The second call must change nothing: doubling again would give four times the speed, and a
  // second halving below would leave half of it.
  field->StartAngry();
  EXPECT_FLOAT_EQ(plant->SkePlant->timeScale, speed * 2);
  EXPECT_TRUE(plant->GOEffectAngry->activeSelf());
  field->StopAngry();
  field->StopAngry();
  EXPECT_FLOAT_EQ(plant->SkePlant->timeScale, speed);
  EXPECT_FALSE(plant->Angrying);
}

}  // namespace
