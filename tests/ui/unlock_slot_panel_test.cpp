// The slot unlock panel in the real scene: its two views for the seventh slot, the bar and the gem price
// as time runs, video cuts, the free finish of the short first timer, and the login calendar's turn.
#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "player/tool_helper.h"
#include "tests/support/scripted_ads.h"
#include "ui/login_reward_panel.h"
#include "ui/ui_controller.h"
#include "ui/unlock_slot_panel.h"

namespace {

// Drives the slot unlock panel through the game's own objects: a test seeds a saved record, starts
// the game, buys a slot and calls the panel's handlers, then reads back the record, the store and
// the widgets. TimeUnlockSlot carries the state throughout: -1 with no timer, a positive count of
// seconds while building, -2 once the building has finished, and -3 between an instant finish and
// the slot's opening. The slot count rises only at the last step, so tests let time run before
// checking it.
TEST(UnlockSlotBarTest, TheShareLeftIsClampedAndNeverDividesByZero) {
  struct Case {
    int left, time;
    float share;
  };
  // Out-of-range times clamp: 400 of 300 gives 1 and -100 of 300 gives 0. With a total of 0 there
  // is no ratio, so any time left counts as full and none, or less, as empty.
  for (const Case& c : {Case{300, 300, 1}, Case{150, 300, 0.5f}, Case{400, 300, 1}, Case{-100, 300, 0},
                        Case{0, 300, 0}, Case{5, 0, 1}, Case{0, 0, 0}, Case{-2, 0, 0}})
    EXPECT_FLOAT_EQ(UnlockSlotPanel::TimeLeftFraction(c.left, c.time), c.share) << c.left << " of " << c.time;
}

class UnlockSlotPanelTest : public ScriptedAdsTest {
 protected:
  // The record has to be seeded before StartGame, and the panel can be looked up only once the
  // scene is running.
  void Start(int unlocked, int timeLeft, double gold, int gems) {
    Platform::SetReachabilityOverride(true);
    GameData gd = Veteran();
    gd.SlotUnlockedCount = unlocked;
    gd.TimeUnlockSlot = timeLeft;
    gd.Gold = gold;
    gd.Gem = gems;
    SeedRecord(gd);
    StartGame();
    Frames(2);
    panel = UIController::Instance()->UnlockSlotPanel;
    ASSERT_NE(panel, nullptr);
  }
  // The bar shows the share of time left by its width: 690 is full, so half the time gives 345.
  float BarWidth() const { return RectTransform::Of(panel->ImgProcess->gameObject())->size().x; }
  bool Shown(const GameObject* o) const { return o->activeInHierarchy(); }
  bool VideoShown() const { return panel->TfBtnWatchReduce->gameObject().activeInHierarchy(); }

  UnlockSlotPanel* panel = nullptr;
};

TEST_F(UnlockSlotPanelTest, TheSeventhSlotStartsItsTimerForGoldAndCountsDown) {
  Start(6, -1, 5000, 10);
  // Slot counts from zero: with six slots open, index 6 is the seventh, the next one to buy.
  Slot(6)->OnBuy();
  ASSERT_TRUE(panel->IsOpen);
  EXPECT_TRUE(Shown(panel->GOUnlock));
  EXPECT_FALSE(Shown(panel->GOReduce));
  EXPECT_EQ(panel->TxtGold->text, ToolHelper::FormatDouble(1500));
  EXPECT_EQ(panel->TxtTotalTime->text, "5m 0s");
  EXPECT_EQ(panel->TxtGemUnlockNow->text, "5");
  EXPECT_TRUE(panel->BtnGold->interactable);
  // 1000 is below the price of 1500, so the button must go dark while the panel stays open.
  store->SetGold(1000);
  EXPECT_FALSE(panel->BtnGold->interactable) << "follows the gold";
  store->SetGold(5000);
  EXPECT_TRUE(panel->BtnGold->interactable);

  panel->OnUnlock();
  EXPECT_DOUBLE_EQ(store->Gold(), 3500);
  EXPECT_EQ(GD().TimeUnlockSlot, 300);
  EXPECT_FALSE(Shown(panel->GOUnlock));
  EXPECT_TRUE(Shown(panel->GOReduce));
  EXPECT_TRUE(Shown(panel->GOFirstSlot));
  EXPECT_EQ(panel->TxtMinute->text, "Reduce 5m");
  EXPECT_FLOAT_EQ(BarWidth(), 690);
  // The full 300 seconds cost 3 gems, less than the 5 asked for skipping the timer altogether.
  EXPECT_EQ(panel->TxtGem->text, "3");
  EXPECT_TRUE(VideoShown());
  EXPECT_FLOAT_EQ(panel->TfBtnGemReduce->localPosition().x, 190);

  // The store's clock counts on while the panel is open; the panel follows it.
  AdvanceReal(150);
  EXPECT_NEAR(GD().TimeUnlockSlot, 150, 1);
  // The tick may land a second either way, so the time is pinned to make the width and the
  // rounding below exact.
  GD().TimeUnlockSlot = 150;
  panel->UpdateStatus();
  EXPECT_FLOAT_EQ(BarWidth(), 345);
  EXPECT_EQ(panel->GemWant, 2) << "1.5 gems rounded up";
  EXPECT_EQ(panel->TxtTimeLeft->text, " 2m 30s");

  // Finishing with gems opens the slot 0.3 s later.
  panel->OnGem();
  EXPECT_EQ(store->Gem(), 8);
  EXPECT_EQ(GD().TimeUnlockSlot, -3);
  AdvanceReal(0.35);
  EXPECT_EQ(GD().SlotUnlockedCount, 7);
  EXPECT_EQ(GD().TimeUnlockSlot, -1);
  EXPECT_FALSE(panel->IsOpen);
}

TEST_F(UnlockSlotPanelTest, AVideoCutsTheTimerBelowZeroAndTheSlotOpensForFree) {
  Start(6, 200, 0, 0);
  Slot(6)->OnBuy();
  ASSERT_TRUE(panel->IsOpen);
  EXPECT_TRUE(Shown(panel->GOReduce));
  GD().TimeUnlockSlot = 200;  // the clock's first tick ran at the start
  panel->OnWatch();
  ASSERT_TRUE(service->Showing);
  service->WatchToEnd();
  // A video takes off 300 seconds with no stop at zero: 200 - 300 = -100.
  EXPECT_EQ(GD().TimeUnlockSlot, -100);
  AdvanceReal(1.1);
  EXPECT_EQ(GD().TimeUnlockSlot, -2) << "the next tick marks the building finished";
  EXPECT_FALSE(panel->IsOpen);
  // Buying again at -2 opens the slot; the gold is 0 before and after.
  Slot(6)->OnBuy();
  EXPECT_EQ(GD().SlotUnlockedCount, 7);
  EXPECT_EQ(store->Gold(), 0);
}

TEST_F(UnlockSlotPanelTest, WithoutAVideoTheGemButtonTakesTheMiddle) {
  Start(6, 200, 0, 0);
  service->RewardedReady = false;
  Slot(6)->OnBuy();
  EXPECT_FALSE(VideoShown());
  EXPECT_FLOAT_EQ(panel->TfBtnGemReduce->localPosition().x, 0);
  // Read now rather than assumed to be 200, because the clock may already have ticked.
  const int left = GD().TimeUnlockSlot;
  panel->OnGem();
  EXPECT_EQ(GD().TimeUnlockSlot, left) << "too few gems: nothing happens";
  EXPECT_TRUE(panel->IsOpen);
}

TEST_F(UnlockSlotPanelTest, TheSixthSlotFinishesForNothing) {
  Start(5, -1, 500, 0);
  Slot(5)->OnBuy();
  ASSERT_TRUE(panel->IsOpen);
  panel->OnUnlock();
  EXPECT_EQ(GD().TimeUnlockSlot, 30);
  EXPECT_EQ(panel->TxtGem->text, "0");
  EXPECT_FALSE(Shown(panel->GOFirstSlot));
  // The same handler as a paid finish: at a price of 0 it goes through with no gems.
  panel->OnGem();
  AdvanceReal(0.35);
  EXPECT_EQ(GD().SlotUnlockedCount, 6);
  EXPECT_FALSE(panel->IsOpen);
}

TEST_F(UnlockSlotPanelTest, AFinishedTimerClosesThePanelAtItsFirstRefresh) {
  Start(6, -2, 0, 0);
  panel->OnOpen();
  EXPECT_FALSE(panel->IsOpen);
  // Opening the panel on a finished timer leaves the -2 in place; the slot is not opened by this.
  EXPECT_EQ(GD().TimeUnlockSlot, -2);
}

TEST_F(UnlockSlotPanelTest, ATimerEndingWhileThePanelIsOpenClosesIt) {
  Start(7, 3, 0, 0);
  Slot(7)->OnBuy();
  ASSERT_TRUE(panel->IsOpen);
  AdvanceReal(5);
  EXPECT_EQ(GD().TimeUnlockSlot, -2);
  EXPECT_FALSE(panel->IsOpen);
}

TEST_F(UnlockSlotPanelTest, GemsOpenTheSlotAtOnceAndTheLoginCalendarFollowsTheNextClose) {
  Start(6, -1, 0, 5);
  int calendar = 0;
  Connection heard = panel->OnLoginRewardDue.Connect([&calendar] { ++calendar; });
  Slot(6)->OnBuy();
  panel->OnUnlockNow();
  EXPECT_EQ(store->Gem(), 0);
  EXPECT_EQ(GD().TimeUnlockSlot, -3);
  EXPECT_TRUE(GD().FirstShowLoginReward);
  AdvanceReal(0.35);
  EXPECT_EQ(GD().SlotUnlockedCount, 7);
  EXPECT_EQ(calendar, 0) << "the flag was raised after this close";
  // This second close finds the flag already raised, so the calendar is due now.
  panel->OnOpen();
  panel->OnClose();
  AdvanceReal(0.35);
  EXPECT_EQ(calendar, 1);
  EXPECT_TRUE(UIController::Instance()->LoginRewardPanel->IsOpen) << "the calendar opens";
}

TEST_F(UnlockSlotPanelTest, PayingGoldForTheSeventhSlotHandsOverToTheLoginCalendarOnClose) {
  Start(6, -1, 2000, 0);
  int calendar = 0;
  Connection heard = panel->OnLoginRewardDue.Connect([&calendar] { ++calendar; });
  Slot(6)->OnBuy();
  panel->OnUnlockNow();
  EXPECT_EQ(GD().TimeUnlockSlot, -1) << "too few gems";
  panel->OnUnlock();
  EXPECT_TRUE(GD().FirstShowLoginReward);
  // The flag is up, but time alone does not bring the calendar while the panel stays open.
  AdvanceReal(1);
  EXPECT_EQ(calendar, 0);
  panel->OnClose();
  AdvanceReal(0.35);
  EXPECT_EQ(calendar, 1);
  panel->OnOpen();
  panel->OnClose();
  AdvanceReal(0.35);
  EXPECT_EQ(calendar, 1) << "once";
}

}  // namespace
