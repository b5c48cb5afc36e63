// The stage and wave loop: pacing of spawns, winning and paying, losing and restarting, the boss.
#include <gmock/gmock.h>

#include <limits>

#include "battlefield/enemy_controller.h"
#include "engine/audio/audio.h"
#include "engine/ui/text.h"
#include "shell/sound_controller.h"
#include "tests/battlefield/fight_fixture.h"
#include "ui/claim_lose_panel.h"
#include "ui/claim_win_panel.h"
#include "ui/notice_ui.h"
#include "ui/ui_controller.h"

namespace {

// Follows the loop of waves and stages from the first spawn to the win or the loss and into what
// starts next. StartAt begins a stage; the tests then win by killing all that is alive, or lose
// through GameOver or by letting a zombie walk to the gate. Spawns run on game time and banners on
// real time, so the tests step with Advance or AdvanceReal to match. Stages count from 0 in the
// code and the record, but from 1 on the labels and in the notices.
class StageLoopTest : public FightTest {};

TEST_F(StageLoopTest, StageZeroSpawnsTwoZombiesAndAMinibossTwoSecondsApartAndPaysOnTheWin) {
  StartAt(0);
  // One number per wave, the count of zombies in it: here a single wave of three.
  EXPECT_EQ(field->CurrentWaveData, std::vector<int>{3});
  EXPECT_EQ(UIController::Instance()->TxtWave, "1/1");
  EXPECT_EQ(UIController::Instance()->TxtStageAfter, "2");
  ASSERT_EQ(Live().size(), 1u) << "the first zombie comes at once";
  // The second zombie is due at 2 s: it is missing at 1.95 s and there at 2.05 s. The third
  // follows by 4.05 s.
  Advance(1.95);
  EXPECT_EQ(Live().size(), 1u);
  Advance(0.1);
  EXPECT_EQ(Live().size(), 2u);
  Advance(2);
  ASSERT_EQ(Live().size(), 3u);
  EXPECT_EQ(Live()[0]->EnemyType, EnemyType::Enemy);
  EXPECT_EQ(Live()[2]->EnemyType, EnemyType::MiniBoss);
  Advance(4);
  EXPECT_EQ(field->CurrentEnemySpawn, 3) << "nothing after the miniboss";

  KillAll();
  EXPECT_EQ(UIController::Instance()->ClaimWinPanel->GoldBefore, 400.0);
  EXPECT_EQ(UIController::Instance()->ClaimWinPanel->Stage, 0);
  // The record and the field must move on together, or the next start would load another stage
  // than the one being played.
  EXPECT_EQ(GD().CurrentStage, 1);
  EXPECT_EQ(field->CurrentStage, 1);
  EXPECT_EQ(field->CurrentWave, 0);
  EXPECT_EQ(Live().size(), 1u) << "the next stage starts behind the panel";
}

TEST_F(StageLoopTest, TheStageLabelsNameThePreviousThisAndTheNextStageButNoneAfterTheLast) {
  StartAt(0);
  struct Case {
    int stage;
    std::string before, current, after;
  };
  // At the last stage a win plays it again, so the next label names it once more.
  for (Case c : {Case{0, "0", "1", "2"}, Case{58, "58", "59", "60"}, Case{59, "59", "60", "61"},
                 Case{198, "198", "199", "200"}, Case{199, "199", "200", "200"}}) {
    field->StartStage(c.stage);
    UIController* ui = UIController::Instance();
    EXPECT_EQ(ui->TxtStageBefore, c.before) << c.stage;
    EXPECT_EQ(ui->TxtStageCurrent, c.current) << c.stage;
    EXPECT_EQ(ui->TxtStageAfter, c.after) << c.stage;
  }
}

TEST_F(StageLoopTest, StageThreeSpawnsFasterAndWavesChangeAfterTheBanner) {
  StartAt(3);
  EXPECT_EQ(field->CurrentWaveData, (std::vector<int>{7, 9, 11, 13}));
  const double interval = RunUntil([&] { return Live().size() == 2; }, 5);
  // The gap of 2 s shrinks by a factor of 1.05 per stage: 2 / 1.157625 is about 1.73 s at stage 3.
  // The wait is measured in frames, hence the tolerance of one frame.
  EXPECT_NEAR(interval, 2 / std::pow(1.05, 3), 1.0 / 60 + 1e-6);

  // All seven zombies of the wave must be out before the kill, or the wave would not be over.
  RunUntil([&] { return field->CurrentEnemySpawn == 7; }, 20);
  KillAll();
  EXPECT_EQ(field->CurrentWave, 1);
  EXPECT_TRUE(UIController::BannerShown(UIController::Instance()->AnimSuccess));
  EXPECT_TRUE(Live().empty());
  // The banner lasts 1.5 s; the field is still empty at 1.45 s and the next wave has begun at 1.55
  // s.
  AdvanceReal(1.45);
  EXPECT_TRUE(Live().empty()) << "the next wave waits for the banner";
  AdvanceReal(0.1);
  EXPECT_EQ(Live().size(), 1u);
  EXPECT_EQ(UIController::Instance()->TxtWave, "2/4");
  EXPECT_FALSE(UIController::BannerShown(UIController::Instance()->AnimSuccess));
}

TEST_F(StageLoopTest, TheBossComesAloneAfterTheWarningAndMovesTheRecordOn) {
  StartAt(4);
  EXPECT_TRUE(Live().empty());
  EXPECT_TRUE(SoundController::Instance()->CPlayWarning.IsRunning());
  // The boss is due 1.5 s after the stage starts, behind the warning.
  Advance(1.45);
  EXPECT_TRUE(Live().empty());
  Advance(0.1);
  ASSERT_EQ(Live().size(), 1u);
  EXPECT_EQ(Live()[0]->EnemyType, EnemyType::Boss);
  EXPECT_TRUE(GD().DidMeetBoss);
  EXPECT_EQ(Audio::Current().Recorder()->CurrentClip(AudioChannel::Music), "bgBoss");
  Advance(10);
  EXPECT_EQ(field->CurrentEnemySpawn, 1) << "one boss only";

  Kill(Live()[0]);
  EXPECT_EQ(UIController::Instance()->ClaimWinPanel->GoldBefore, 3400.0);
  EXPECT_EQ(GD().CurrentStage, 5);
  EXPECT_EQ(Audio::Current().Recorder()->CurrentClip(AudioChannel::Music), "BGM1");
  EXPECT_FALSE(SoundController::Instance()->CPlayWarning.IsRunning());
}

TEST_F(StageLoopTest, LosingTheBossOpensTheLosePanelAndSendsTheRecordBack) {
  StartAt(4);
  Advance(1.6);
  ASSERT_EQ(Live().size(), 1u);
  field->GameOver();
  ClaimLosePanel* panel = UIController::Instance()->ClaimLosePanel;
  EXPECT_TRUE(panel->IsOpen);
  // This is the 3400 of a win times 0.3 held as a float, slightly above 0.3, which explains the
  // odd digits. An exact comparison fails if the factor becomes a double.
  EXPECT_EQ(panel->GoldBefore, 1020.0000405311584);
  EXPECT_EQ(GD().CurrentStage, 3);
  EXPECT_EQ(panel->TxtStage->text, "STAGE 4") << "the step back comes before the summary";
  EXPECT_TRUE(Live().empty());
  AdvanceReal(3);
  EXPECT_EQ(field->CurrentStage, 4) << "nothing restarts while the panel is open";
  panel->OnClose();
  // Real time for the panel to close, after which the 1 s wait runs on game time: nothing at 0.9
  // s, restarted at 1.05 s.
  AdvanceReal(0.35);
  Advance(0.9);
  EXPECT_TRUE(Live().empty());
  Advance(0.15);
  EXPECT_EQ(field->CurrentStage, 3) << "restarted 1 s of game time later";
  EXPECT_EQ(Live().size(), 1u);

  field->StartFightBoss();
  EXPECT_EQ(field->CurrentStage, 4) << "the boss was met, so it can be fought again";
  // Fighting the boss again changes only the stage on the field; the record stays one step back.
  EXPECT_EQ(GD().CurrentStage, 3);
}

TEST_F(StageLoopTest, LosingAnEarlyWaveRestartsTheStageAfterTheBannerAndCountsADefeat) {
  StartAt(2);
  // With a single wave the loss would not be on an early one.
  ASSERT_GT(field->CurrentWaveData.size(), 1u);
  Advance(2.5);
  // Read before the loss, so the check does not depend on what the seeded record holds.
  const int defeats = GD().TrackingLoseCount;
  // Two zombies at the gate in one frame: the loss is handled once.
  field->GameOver();
  field->GameOver();
  EXPECT_EQ(GD().TrackingLoseCount, defeats + 1);
  EXPECT_EQ(GD().CountLoseShowBtn, 1);
  EXPECT_TRUE(UIController::BannerShown(UIController::Instance()->AnimDefeat));
  EXPECT_TRUE(Live().empty());
  AdvanceReal(1.45);
  EXPECT_TRUE(UIController::BannerShown(UIController::Instance()->AnimDefeat));
  AdvanceReal(0.1);
  EXPECT_EQ(field->CurrentStage, 2);
  EXPECT_EQ(Live().size(), 1u);
  EXPECT_EQ(GD().AngryTutStage, 2) << "the Angry hint waits for this wave";
}

TEST_F(StageLoopTest, LossCountersAtTheTopOfTheIntRangeDoNotWrap) {
  StartAt(2);
  Advance(2.5);
  GD().TrackingLoseCount = std::numeric_limits<int>::max();
  // Unlike the total above, which holds at its maximum, this counter goes back to 0.
  GD().CountLoseShowBtn = std::numeric_limits<int>::max();
  field->GameOver();
  EXPECT_EQ(GD().TrackingLoseCount, std::numeric_limits<int>::max());
  EXPECT_EQ(GD().CountLoseShowBtn, 0) << "past 2 the lose button shows and the count restarts";
}

TEST_F(StageLoopTest, AZombieWalkingToTheGateLosesTheWaveOnce) {
  StartAt(0);
  // The limit of 60 s lies above the 52.5 s the walk takes, so a zombie that never arrives fails
  // the check below.
  const double took = RunUntil([&] { return field->didShowGameOver; }, 60);
  EXPECT_NEAR(took, 52.5, 0.05);
  EXPECT_TRUE(Live().empty());
  EXPECT_EQ(GD().TrackingLoseCount, 1);
}

TEST_F(StageLoopTest, FightingTheBossBeforeMeetingItShowsTheStageToReach) {
  StartAt(2);
  field->StartFightBoss();
  // The boss stage has index 4, and the notice names it as 5.
  EXPECT_EQ(NoticeUI::Instance()->LastNotice, "You have to reach stage 5 to fight boss!");
  EXPECT_EQ(field->CurrentStage, 2);
}

TEST_F(StageLoopTest, AChapterChangeClearsTheFieldAndSetsThePlantsUpAgain) {
  StartAt(7);
  field->AddPlant(PlantShowUpType::Straight, 3, 0, false);
  field->UnlockChapter();
  EXPECT_TRUE(Live().empty());
  // The plants are back about 1 s after the change, the zombies only a little later, so the two
  // are checked in separate steps.
  AdvanceReal(1.05);
  PlantController* plant = Slot(0)->CurrentPlant();
  ASSERT_NE(plant, nullptr);
  EXPECT_TRUE(plant->IsPot) << "back in a pot, as an automatic drop";
  EXPECT_EQ(plant->Level, 3);
  AdvanceReal(0.2);
  EXPECT_EQ(field->CurrentStage, 7);
  EXPECT_EQ(Live().size(), 1u);
}

}  // namespace
