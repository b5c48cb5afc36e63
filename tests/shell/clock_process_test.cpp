// The small count-down: its steps on real time, and a count with nothing to count.
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shell/clock_process.h"
#include "tests/support/engine_fixture.h"

namespace {

// Drives the count-down through a fixture that builds it on its own object, with an Image and a
// Text on two children, and lets one frame pass before each test body. The tests start a count
// with SetupData, move real time forward, and read the text, the fill and the number of callbacks.
class ClockProcessTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* object = GameObject::Create("Clock");
    clock = object->AddComponent<ClockProcess>();
    clock->Prg = GameObject::Create("Prg", object)->AddComponent<Image>();
    clock->Txt = GameObject::Create("Txt", object)->AddComponent<Text>();
    Frames(1);
  }
  ClockProcess* clock = nullptr;
};

TEST_F(ClockProcessTest, CountsDownOnRealTimeAndCallsBackOnceAtZero) {
  int calls = 0;
  clock->SetupData(3, [&] { ++calls; });
  EXPECT_EQ(clock->Txt->text, "3");
  engine->GetTime().timeScale = 0;  // a panel holds game time
  // Just over one second, so exactly one step has passed: 3 becomes 2, and the fill is 2 of 3.
  AdvanceReal(1.05);
  EXPECT_EQ(clock->Txt->text, "2");
  EXPECT_NEAR(clock->Prg->fillAmount(), 2.0f / 3, 1e-5);
  AdvanceReal(2);
  EXPECT_EQ(clock->Txt->text, "0");
  EXPECT_EQ(calls, 1);
  AdvanceReal(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(ClockProcessTest, NoSecondsToCountCallsBackAtOnceEvenHiddenAndDividesByNothing) {
  for (int seconds : {0, -5}) {
    // Zero is tried on an active object and -5 on an inactive one, so the immediate callback
    // cannot depend on the object being active.
    clock->gameObject().SetActive(seconds == 0);
    int calls = 0;
    clock->SetupData(seconds, [&] { ++calls; });
    EXPECT_EQ(calls, 1) << seconds;
    EXPECT_EQ(clock->Txt->text, "0");
    EXPECT_EQ(clock->Prg->fillAmount(), 0.0f) << "an empty fill, not a division by zero";
    clock->gameObject().SetActive(true);
    AdvanceReal(1);
    EXPECT_EQ(calls, 1) << "showing it again calls nothing more";
  }
}

}  // namespace
