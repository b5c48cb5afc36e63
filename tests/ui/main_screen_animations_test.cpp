// The main screen's moving parts on the real scene: stage timeline, chapter background, hint hand, drone
// patrol and booster breathing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/skeleton_animation.h"
#include "engine/animator.h"
#include "engine/input/input_queue.h"
#include "engine/render/camera.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/game_fixture.h"
#include "ui/drone_panel.h"
#include "ui/ui_controller.h"

namespace {

// Runs the main screen on a loaded record and checks what moves on it as frames pass. Some tests
// let the battlefield start a stage, others write the stage into the shared field or record and
// call the one redraw they are about. Motion is then sampled at chosen moments: Advance moves game
// time, AdvanceReal moves real time even while the game is paused. The controller pointer is
// fetched only after the game has started, so each test calls Start before it touches ui.
class MainScreenAnimationTest : public GameTest {
 protected:
  // The order matters: the record must be in place before StartGame reads it, and the controller
  // is looked up after that. A few frames then let the start-up settle.
  void Start(GameData gd) {
    SeedRecord(gd);
    StartGame();
    ui = UIController::Instance();
    Frames(3);
  }
  void Start() { Start(Veteran()); }

  static bool Shown(const GameObject* object) { return object && object->activeSelf(); }
  static std::string AnimationOf(const SkeletonAnimation* view) { return view->AnimationName(); }

  UIController* ui = nullptr;
};

// The stage counts from 0 and the labels from 1. current is the place within the group of five:
// stage 7 gives 7 % 5 = 2, the node labelled 8 in the group 6 to 10.
struct TimelineCase {
  int stage;
  std::vector<std::string> labels;
  int current;
  float width;
  bool bossButton;
  bool waveShown;
};

TEST_F(MainScreenAnimationTest, TheTimelineShowsTheGroupOfFiveAroundTheCurrentStage) {
  const TimelineCase cases[] = {
      {7, {"6", "7", "8", "9", "10"}, 2, 440, true, true},
      {9, {"6", "7", "8", "9", "10"}, 4, 760, false, false},
      {0, {"1", "2", "3", "4", "5"}, 0, 121, true, true},
      {13, {"11", "12", "13", "14", "15"}, 3, 605, true, true},
  };
  Start();
  for (const TimelineCase& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    // StartStage is expected to refresh the timeline by itself, so nothing is redrawn by hand
    // here.
    field->StartStage(c.stage);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(ui->TxtStagesTimeline[i]->text, c.labels[i]) << "label " << i;
    // Only the four plain nodes are looped over; the fifth is the boss node with a look of its
    // own. At place 4 no plain node is current. Nodes still ahead also wear the "passed" skin, as
    // at stage 0.
    for (int i = 0; i < 4; ++i) {
      const SkeletonAnimation* node = ui->SkeStagesTimeline[static_cast<size_t>(i)];
      EXPECT_EQ(node->SkinName(), i == c.current ? "current" : "passed") << "node " << i;
      EXPECT_EQ(AnimationOf(node), i == c.current ? "star" : "idle") << "node " << i;
      EXPECT_TRUE(node->GetCurrent(0)->Loop());
    }
    EXPECT_EQ(ui->ImgTimeline->rectTransform()->size().x, c.width);
    EXPECT_EQ(ui->ImgTimeline->rectTransform()->size().y, 36);
    // In these cases the boss button and the wave bar are off only at place 4, the boss stage
    // itself.
    EXPECT_EQ(ui->BtnBossBattle->interactable, c.bossButton);
    EXPECT_EQ(Shown(&ui->TfWaveTimeline->gameObject()), c.waveShown);
    // World positions are compared, because the label, the arrow and the wave bar need not share a
    // parent.
    const float nodeX = ui->TxtStagesTimeline[static_cast<size_t>(c.current)]->transform().position().x;
    EXPECT_FLOAT_EQ(ui->TfArrowCurrentStage->position().x, nodeX);
    EXPECT_FLOAT_EQ(ui->TfWaveTimeline->position().x, nodeX);
  }
}

TEST_F(MainScreenAnimationTest, TheBossNodeSparklesOnlyTheStageBeforeAMetBoss) {
  struct Case {
    int stage;
    bool metBoss;
    const char* animation;
  };
  // Stage 8 is the fourth of its group, right before the boss at 9. It sparkles only with the flag
  // set; one stage earlier, or at the boss itself, the flag changes nothing.
  const Case cases[] = {{8, true, "star"}, {8, false, "idle"}, {7, true, "idle"}, {9, true, "idle"}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage) + (c.metBoss ? ", boss met" : ""));
    GD().DidMeetBoss = c.metBoss;
    // The stage is written without starting it, which leaves SetStageTimeline as the only thing
    // under test.
    field->CurrentStage = c.stage;
    ui->SetStageTimeline();
    EXPECT_EQ(AnimationOf(ui->SkeStagesTimeline[4]), c.animation);
    EXPECT_EQ(AnimationOf(ui->SkeTextBossIcon), c.animation);
    EXPECT_EQ(ui->SkeStagesTimeline[4]->SkinName(), "boss") << "the boss node keeps its own look";
  }
}

TEST_F(MainScreenAnimationTest, BossIconsRepeatEveryHundredStages) {
  struct Case {
    int stage;
    const char* icon;
  };
  // The icon is the group of five within the hundred: 127 % 100 = 27, and 27 / 5 = 5. Stage 99
  // gives 19, the last icon, and 100 begins again at 0.
  const Case cases[] = {{0, "icon_boss_0"},   {9, "icon_boss_1"},   {99, "icon_boss_19"},
                        {100, "icon_boss_0"}, {104, "icon_boss_0"}, {127, "icon_boss_5"}};
  Start();
  for (const Case& c : cases) {
    field->CurrentStage = c.stage;
    ui->SetStageTimeline();
    EXPECT_EQ(ui->ImgBossIcon->sprite, c.icon) << "stage " << c.stage;
  }
}

TEST_F(MainScreenAnimationTest, EachChapterBringsItsBackgroundAndSlotBackdrop) {
  Start();
  ASSERT_NE(ui->BGGO, nullptr) << "start-up lays the first chapter's background";
  // Only the start of the name is compared, so anything that follows the prefix doesn't matter.
  EXPECT_TRUE(ui->BGGO->name().starts_with("BGChapter1")) << ui->BGGO->name();
  EXPECT_EQ(ui->BGGO->transform().parent(), ui->BGHolder);
  for (int i = 0; i < 12; ++i) {
    EXPECT_TRUE(Shown(Slot(i)->GOSlotBGChapter1));
    EXPECT_FALSE(Shown(Slot(i)->GOSlotBGChapter23));
  }

  // Kept so the old background can be looked at after the change: it must be switched off, not
  // destroyed.
  GameObject* first = ui->BGGO;
  while (store->Chapter() == 0 && GD().CurrentStage < 199) ++GD().CurrentStage;
  // The chapter follows from the current stage, so the loop above walks to the first stage of the
  // second chapter. Its bound of 199 ends the walk if the chapter never changes, and this check
  // then reports it.
  ASSERT_EQ(store->Chapter(), 1);
  // Raising the stage in the record lays no new background by itself, so the change is asked for
  // here.
  ui->GenerateBGChapter();
  EXPECT_TRUE(ui->BGGO->name().starts_with("BGChapter2")) << ui->BGGO->name();
  EXPECT_FALSE(first->activeSelf()) << "the old background went back to the pool";
  for (int i = 0; i < 12; ++i) {
    EXPECT_FALSE(Shown(Slot(i)->GOSlotBGChapter1));
    EXPECT_TRUE(Shown(Slot(i)->GOSlotBGChapter23));
  }
}

TEST_F(MainScreenAnimationTest, TheFlipSettingMirrorsTheListedTransforms) {
  Start();
  // With an empty list the loops below would pass without checking anything.
  ASSERT_FALSE(ui->TfToFlip.empty());
  GamePlayResource::Instance()->FlipFlop = true;
  // An x scale of -1 mirrors a transform. The setting takes effect only when CheckFlip applies it,
  // in both directions.
  ui->CheckFlip();
  for (Transform* t : ui->TfToFlip) EXPECT_EQ(t->localScale().x, -1);
  GamePlayResource::Instance()->FlipFlop = false;
  ui->CheckFlip();
  for (Transform* t : ui->TfToFlip) EXPECT_EQ(t->localScale().x, 1);
}

TEST_F(MainScreenAnimationTest, TheHandSlidesBetweenTwoSlotsUntilCancelled) {
  Start();
  const Vector3 from = Slot(0)->transform().position(), to = Slot(4)->transform().position();
  ui->ShowHand(Slot(0), Slot(4));
  EXPECT_TRUE(Shown(&ui->TfHand->gameObject()));
  EXPECT_FLOAT_EQ(ui->TfHand->position().x, from.x);
  // The slide takes a second at an even pace, so half a second puts the hand midway between the
  // slots.
  Advance(0.5);
  EXPECT_NEAR(ui->TfHand->position().x, (from.x + to.x) / 2, 0.1);
  EXPECT_NEAR(ui->TfHand->position().y, (from.y + to.y) / 2, 0.1);
  // 1.05 seconds in all, just into the second pass. The wider tolerance below allows for the short
  // way already covered.
  Advance(0.55);
  EXPECT_TRUE(Shown(&ui->TfHand->gameObject())) << "it starts over";
  EXPECT_NEAR(ui->TfHand->position().y, from.y, 0.2) << "back at the first slot";

  // A value other than 0, so the reset by CancelShowHand can be seen.
  field->TimeShowHand = 7;
  ui->CancelShowHand();
  EXPECT_FALSE(Shown(&ui->TfHand->gameObject()));
  EXPECT_EQ(field->TimeShowHand, 0);
  const Vector3 stopped = ui->TfHand->position();
  // Longer than a whole slide: a loop that was still running would have shown or moved the hand by
  // now.
  Advance(1.5);
  EXPECT_FALSE(Shown(&ui->TfHand->gameObject()));
  EXPECT_EQ(ui->TfHand->position().x, stopped.x);
}

TEST_F(MainScreenAnimationTest, TheDronePatrolsFinishingEachLegBeforeItChecksTheTime) {
  Start();
  field->ShowDrone = true;  // what the battlefield sets when it calls the drone
  ui->ShowDrone();
  EXPECT_TRUE(Shown(&ui->TfDrone->gameObject()));
  EXPECT_EQ(ui->TfDrone->localPosition().x, -670);

  // Follow the flight: note where it turns and when it lands.
  std::vector<float> turns;
  // The first leg goes right, so starting with direction 1 keeps the take-off from being noted as
  // a turn.
  float lastX = ui->TfDrone->localPosition().x, lastDir = 1, facing = ui->TfDrone->localScale().x;
  double seconds = 0;
  // The limit of 60 seconds ends the loop if the drone never lands; the check after it then fails
  // instead of hanging.
  while (Shown(&ui->TfDrone->gameObject()) && seconds < 60) {
    Frames(1);
    seconds += kFrame;
    const float x = ui->TfDrone->localPosition().x;
    EXPECT_FLOAT_EQ(ui->TfDrone->localPosition().y, 540);
    // Frames without movement have no direction and would be taken for a turn to the left.
    if (x != lastX) {
      const float dir = x > lastX ? 1.0f : -1.0f;
      // facing was read at the end of the previous frame, so the drone must already have turned
      // before it moves the other way.
      EXPECT_EQ(facing, dir) << "it faces where it flies";
      // The turning point is the last place before the direction changed, not the present one.
      if (dir != lastDir) turns.push_back(lastX);
      lastX = x;
      lastDir = dir;
    }
    facing = ui->TfDrone->localScale().x;
  }
  ASSERT_FALSE(Shown(&ui->TfDrone->gameObject())) << "the flight ends";
  EXPECT_EQ(lastX, -670) << "it leaves the way it came";
  // Right, left, right, ... right: the last left turning point is passed on the way home.
  ASSERT_EQ(turns.size() % 2, 1u) << "whole out-and-back legs only";
  // Even entries are right turns, between 200 and 420; odd ones are left turns, mirrored on the
  // other side.
  for (size_t i = 0; i < turns.size(); ++i) {
    if (i % 2 == 0) {
      EXPECT_GE(turns[i], 200);
      EXPECT_LE(turns[i], 420);
    } else {
      EXPECT_GE(turns[i], -420);
      EXPECT_LT(turns[i], -200);
    }
  }
  // Each leg is at least 800 units at 200 a second: the patrol overshoots the 10 s it aims for.
  EXPECT_GE(ui->TimeShowBird, 10);
  EXPECT_FALSE(field->ShowDrone) << "the battlefield's drone timer starts again";
  EXPECT_EQ(field->TimeShowDrone, 0);
}

TEST_F(MainScreenAnimationTest, OpeningTheDronePanelEndsTheFlightAndAPanelPausesIt) {
  Start();
  ui->ShowDrone();
  Advance(1);
  const float x = ui->TfDrone->localPosition().x;
  // At 200 units a second the drone is near -470 after one second. The tolerance of 8 covers 0.04
  // seconds of flight.
  EXPECT_NEAR(x, -670 + 200, 8);
  Time::SetTimeScale(0);
  AdvanceReal(1);
  EXPECT_EQ(ui->TfDrone->localPosition().x, x) << "game time stands still behind a panel";
  Time::SetTimeScale(1);

  ui->DronePanel->OnOpen();
  EXPECT_FALSE(Shown(&ui->TfDrone->gameObject()));
  ui->DronePanel->OnClose();
  // The panel is given real time to close first; then 15 seconds of game time would carry on a
  // flight that was only paused.
  AdvanceReal(1);
  Advance(15);
  EXPECT_FALSE(Shown(&ui->TfDrone->gameObject())) << "the stopped flight does not come back";
}

TEST_F(MainScreenAnimationTest, ATapOnTheFlyingDroneOpensItsOffer) {
  Start();
  ui->ShowDrone();
  // Three seconds bring the drone to about -670 + 600 = -70, near the middle of its path.
  Advance(3);
  // Layout is brought up to date first, so the position turned into screen coordinates is the one
  // the tap will be tested against.
  Canvas::ForceUpdateCanvases();
  const Vector2 at = Camera::MainView().WorldToScreen(ui->TfDrone->position()).xy();
  Input::PushPointerDown(at);
  // A frame between press and release lets each be handled on its own, as in a real tap.
  Frames(1);
  Input::PushPointerUp(at);
  Frames(1);
  EXPECT_TRUE(ui->DronePanel->IsOpen);
  EXPECT_FALSE(Shown(&ui->TfDrone->gameObject()));
}

TEST_F(MainScreenAnimationTest, TheBossWarningShowsForTwoSecondsAndTheCloudCoversAChapterChange) {
  Start();
  ui->PlayWarningBoss("start");
  EXPECT_TRUE(UIController::BannerShown(ui->AnimWarningBoss));
  Advance(1.9);
  EXPECT_TRUE(UIController::BannerShown(ui->AnimWarningBoss));
  // 2.1 seconds in all, just past the two the warning lasts.
  Advance(0.2);
  EXPECT_FALSE(UIController::BannerShown(ui->AnimWarningBoss));

  ui->PlayCloud("in");
  EXPECT_TRUE(UIController::BannerShown(ui->SkeCloud));
  ui->PlayCloud("out");
  EXPECT_FALSE(UIController::BannerShown(ui->SkeCloud));
}

TEST_F(MainScreenAnimationTest, ABoosterButtonBreathesTenSecondsInEveryThirty) {
  Start();
  ui->ShowBtn();
  EXPECT_TRUE(ui->ShowingBtn);
  Frames(1);
  // Either button may be the one that breathes, so the test asks which and follows it, expecting
  // the other to stay still.
  const bool angry = ui->AnimAngryBtn->IsInState("Breath");
  Animator* breathing = angry ? ui->AnimAngryBtn : ui->AnimFastGenBtn;
  Animator* other = angry ? ui->AnimFastGenBtn : ui->AnimAngryBtn;
  GameObject* effect = angry ? ui->GOEffectAngryBtn : ui->GOEffectFastGenBtn;
  ASSERT_TRUE(breathing->IsInState("Breath"));
  EXPECT_FALSE(other->IsInState("Breath"));
  EXPECT_TRUE(Shown(effect));

  Advance(5);
  // The state name alone doesn't prove movement, so the scale is sampled twice, 0.6 seconds apart.
  const float swell = breathing->transform().localScale().x;
  Advance(0.6);
  EXPECT_NE(breathing->transform().localScale().x, swell) << "the button visibly breathes";

  // 5 + 0.6 + 4.5 = 10.1 seconds, just past the ten of breathing. The scale must be back at
  // exactly 1, not left wherever the swell stopped.
  Advance(4.5);
  EXPECT_TRUE(breathing->IsInState("Breath None"));
  EXPECT_FALSE(Shown(effect));
  EXPECT_FLOAT_EQ(breathing->transform().localScale().x, 1);
  // This reaches 29.6 seconds, still within the rest; the next second reaches 30.6 and the
  // following round.
  Advance(19.5);
  EXPECT_TRUE(breathing->IsInState("Breath None"));
  Advance(1);
  EXPECT_TRUE(breathing->IsInState("Breath")) << "20 s later it breathes again";

  ui->StopShowBtn();
  EXPECT_FALSE(ui->ShowingBtn);
  // Both buttons are checked, since the second round may have picked the other one.
  for (Animator* button : {ui->AnimAngryBtn, ui->AnimFastGenBtn})
    EXPECT_TRUE(button->IsInState("Breath None"));
  EXPECT_FALSE(Shown(ui->GOEffectAngryBtn));
  EXPECT_FALSE(Shown(ui->GOEffectFastGenBtn));
  // The stage's zombies would reach the gate in that time and open the lose panel.
  field->DespawnEnemies();
  field->CSpawnEnemy.Stop();
  // Longer than a full round of 30 seconds, so a cycle that was still running would have come
  // round again.
  Advance(31);
  EXPECT_FALSE(breathing->IsInState("Breath")) << "stopped for good";
}

}  // namespace
