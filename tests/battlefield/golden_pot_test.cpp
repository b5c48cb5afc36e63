// A golden pot's seven seconds: the clock on it counts them down, and a chapter change does not stop it.
#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shell/clock_process.h"
#include "tests/battlefield/fight_fixture.h"

namespace {

// Follows a golden pot from landing to its removal seven seconds later by reading the clock
// attached to it. Both tests get their pot from GoldenPot, which starts a stage and puts it on
// slot 0, then move real time on and compare the clock's text with the seconds left. ClockOn finds
// the clock through the pot, so a clock that is hidden or hangs elsewhere counts as none.
class GoldenPotTest : public FightTest {
 protected:
  PlantController* GoldenPot() {
    StartAt(7);
    PlantController* pot = field->AddPlant(PlantShowUpType::Gold, 0, 0, false);
    EXPECT_TRUE(pot && pot->IsGoldPlant && pot->IsPot);
    return pot;
  }
  // Gives null unless the clock is active and a direct child of this pot.
  ClockProcess* ClockOn(PlantController* pot) {
    GameObject* clock = pot->GOClockGoldPlant;
    if (!clock || !clock->activeInHierarchy() || clock->transform().parent() != &pot->transform())
      return nullptr;
    return clock->GetComponent<ClockProcess>();
  }
};

TEST_F(GoldenPotTest, ItsClockCountsTheSevenSecondsDownAndThePotLeavesAtZero) {
  PlantController* pot = GoldenPot();
  ClockProcess* clock = ClockOn(pot);
  ASSERT_TRUE(clock && clock->Txt && clock->Prg);
  struct Step {
    double after;  // real seconds since the pot landed
    const char* shown;
  };
  double now = 0;
  // The text rounds up: at 4.5 s, 2.5 s are left and it shows 3. The bar follows the rounded
  // number, 3/7, not 2.5/7.
  for (Step step : {Step{0, "7"}, Step{1, "6"}, Step{4.5, "3"}, Step{6.5, "1"}}) {
    SCOPED_TRACE(step.after);
    // Steps are times since landing, so only the difference from the last one is run.
    AdvanceReal(step.after - now);
    now = step.after;
    EXPECT_EQ(clock->Txt->text, step.shown);
    EXPECT_FLOAT_EQ(clock->Prg->fillAmount(), std::stof(step.shown) / 7);
    EXPECT_EQ(Slot(0)->CurrentPlant(), pot);
  }
  AdvanceReal(7.1 - now);
  EXPECT_EQ(Slot(0)->CurrentPlant(), nullptr) << "left alone, the golden pot is thrown away";
  EXPECT_FALSE(clock->gameObject().activeInHierarchy());
}

TEST_F(GoldenPotTest, AChapterChangeHidesThePotWithoutStoppingItsClock) {
  PlantController* pot = GoldenPot();
  AdvanceReal(2);
  field->UnlockChapter();
  AdvanceReal(1.5);  // the cloud is gone and the plants are back
  ASSERT_EQ(Slot(0)->CurrentPlant(), pot);
  ASSERT_TRUE(pot->gameObject().activeInHierarchy());
  EXPECT_TRUE(pot->IsGoldPlant && pot->IsPot);
  ClockProcess* clock = ClockOn(pot);
  EXPECT_NE(clock, nullptr) << "the clock is still on the pot";
  // The check for a null clock above does not end the test, so the lambda must cope with one.
  auto shown = [clock] { return clock ? clock->Txt->text : std::string("no clock"); };
  EXPECT_EQ(shown(), "4") << "3.5 s of the 7 are left";
  AdvanceReal(1);
  EXPECT_EQ(shown(), "3");
  // Brings the total to 2 + 1.5 + 1 + 2.6 = 7.1 s, just past the end.
  AdvanceReal(2.6);
  EXPECT_EQ(Slot(0)->CurrentPlant(), nullptr) << "it leaves 7 s after it landed";
}

}  // namespace
