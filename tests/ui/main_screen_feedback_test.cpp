// What a gain feels like on the main screen: the floating "+gold" text and the coins' vibration.
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "tests/battlefield/fight_fixture.h"
#include "tests/support/game_fixture.h"
#include "ui/text_gold.h"
#include "ui/ui_controller.h"

namespace {

// Calls the main screen's gain and kill entry points on the running game and checks what the
// player sees and feels. Start seeds the save before it starts the game, then lets a few frames
// and 0.1 s pass so that the screen is ready. The gold tests call AddGold directly, while the boss
// test kills a real enemy. Vibrations are measured as the rise of a running total, so each test
// reads that total just before it acts.
class MainScreenFeedbackTest : public GameTest {
 protected:
  // A veteran with no plants, so no zombie dies and no gold arrives unasked.
  void Start(GameData gd) {
    SeedRecord(gd);
    StartGame();
    ui = UIController::Instance();
    Frames(3);
    AdvanceReal(0.1);
  }
  // The floating gain texts under the main canvas.
  std::vector<TextGold*> FloatingGains() {
    std::vector<TextGold*> found;
    ui->MainCanvas->gameObject().GetComponentsInChildren(found);
    return found;
  }

  UIController* ui = nullptr;
};

TEST_F(MainScreenFeedbackTest, AKillFloatsAGoldTextOnTheMainCanvas) {
  struct Case {
    bool doubleRich;
    double gold;
    const char* text;
  };
  // The stored gain is already doubled: 200 with double rich on is written as 100 times 2, while
  // 150 without it is written whole.
  for (Case c : {Case{false, 150, "+150"}, Case{true, 200, "+100 x2"}}) {
    SCOPED_TRACE(c.text);
    Start(Veteran());
    GD().DoubleRiching = c.doubleRich;
    const Vector3 at{1.5f, 2.5f, 0};
    ui->AddGold(c.gold, {1, 2, 0}, false, true, at);
    std::vector<TextGold*> gains = FloatingGains();
    ASSERT_EQ(gains.size(), 1u);
    TextGold* gain = gains[0];
    EXPECT_EQ(gain->transform().parent(), &ui->MainCanvas->transform());
    EXPECT_EQ(gain->transform().localScale(), (Vector3{1, 1, 1}));
    EXPECT_NEAR(gain->transform().position().x, at.x, 1e-4);
    EXPECT_NEAR(gain->transform().position().y, at.y, 1e-4);
    ASSERT_TRUE(gain->TxtGold && gain->IconGold);
    EXPECT_EQ(gain->TxtGold->text, c.text);
    EXPECT_EQ(gain->TxtGold->fontSize, 60);
    EXPECT_EQ(gain->TxtGold->color, Color::FromRgb(0xE1EB4C));
    EXPECT_TRUE(gain->IconGold->activeSelf());
    // The position is checked again after two frames and a forced layout, because a layout pass
    // could move a child of the canvas after it was placed.
    Frames(2);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(gain->transform().position().x, at.x, 1e-3) << "the canvas layout keeps it where it rose";
    EXPECT_NEAR(gain->transform().position().y, at.y, 1e-3);
    AdvanceReal(2.1);
    EXPECT_FALSE(gain->gameObject().activeInHierarchy()) << "back in the pool after 2 s";
    // Each case needs a fresh game, so the fixture is taken down and set up by hand. The last
    // SetUp leaves a state that the framework's own TearDown can end.
    TearDown();
    SetUp();
  }
}

TEST_F(MainScreenFeedbackTest, CoinsVibrateOnlyWithTheSwitchOn) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    GameData gd = Veteran();
    gd.VIBOn = on;
    Start(gd);
    const uint64_t before = Platform::VibrationCount();
    ui->AddGold(100, {0, -2, 0}, true, false, {});
    AdvanceReal(2.5);
    const uint64_t coins = Platform::VibrationCount() - before;
    if (on) {
      // A gain of 100 flies in as several coins, so the lower bound catches a single buzz for the
      // whole gain.
      EXPECT_GE(coins, 5u) << "one buzz per coin";
      EXPECT_EQ(Platform::RecentVibrations().back(), 20);
    } else {
      EXPECT_EQ(coins, 0u);
    }
    TearDown();
    SetUp();
  }
}

class BigKillVibrationTest : public FightTest {};

TEST_F(BigKillVibrationTest, ABossKillIsSilentWithTheSwitchOff) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    GameData gd = Veteran();
    gd.VIBOn = on;
    StartAt(4, gd);
    field->SpawnEnemy(EnemyType::Boss);
    const uint64_t before = Platform::VibrationCount();
    Kill(Live().back());
    // A boss pays no gold, so no coin buzzes along.
    AdvanceReal(2.5);
    // The boss's death itself gives one vibration. With the switch off the difference must be
    // exactly 0.
    EXPECT_EQ(Platform::VibrationCount() - before, on ? 1u : 0u);
    TearDown();
    SetUp();
  }
}

}  // namespace
