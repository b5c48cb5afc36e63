// The login calendar: a week of claims, a missed day, the milestones with the video's double, the end of a
// month, and stored days outside the calendar.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/animator.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "online/tracking_controller.h"
#include "tables/game_play_resource.h"
#include "tests/support/progress_fixture.h"
#include "ui/login_reward_panel.h"
#include "ui/reward_panel.h"
#include "ui/unlock_slot_panel.h"

namespace {

// Plays the login calendar through its buttons and checks the gifts, the counts and the closing of
// the panel. The record holds two counts: the place in the week and the claims of the month. A
// day's claim moves both, after which the panel either closes or stays open to offer a milestone.
// calendar->Skip moves the date that decides whether a gift is due, while AdvanceReal plays the
// panel's own steps. Start also gathers every reported gem gain in reports, so tests can compare
// what was paid with what was tracked.
class LoginRewardTest : public ProgressTest {
 protected:
  LoginRewardPanel* Panel() { return ui->LoginRewardPanel; }
  // Hides the base version and calls it first, so the listener is added once the game is running.
  void Start(GameData gd) {
    ProgressTest::Start(gd);
    TrackingController::Instance()->OnEarnGem.AddListener(
        [this](const std::string& source, int amount) { reports.emplace_back(source, amount); });
  }
  // The day whose button takes the claim, -1 when none does.
  int OpenDay() {
    // The scan goes on after a hit, so a second usable button trips the check instead of going
    // unseen.
    int open = -1;
    for (int d = 0; d < LoginRewardPanel::kWeek; ++d)
      if (Usable(Panel()->Btn7Days[static_cast<size_t>(d)])) {
        EXPECT_EQ(open, -1) << "one day at a time";
        open = d;
      }
    return open;
  }
  // Claims the open day with the plain button and lets the thirty-day step run.
  void ClaimToday() {
    // A failed ASSERT leaves only this helper, not the calling test, so callers check the outcome
    // themselves.
    const int d = OpenDay();
    ASSERT_GE(d, 0);
    Press(Panel()->Btn7Days[static_cast<size_t>(d)]);
    ASSERT_TRUE(Shown(Panel()->GORewardPanel));
    Press(Panel()->BtnClaim);
    // Real time, because the open panel holds the time scale at 0.
    AdvanceReal(2.5);
  }
  int RowsShown() {
    int n = 0;
    for (GameObject* row : {Panel()->GORwAngry, Panel()->GORwFastGen, Panel()->GORwX2, Panel()->GORwAutoMerge,
                            Panel()->GORwGem})
      n += Shown(row);
    return n;
  }

  std::vector<std::pair<std::string, int>> reports;
};

TEST_F(LoginRewardTest, AWeekOfDailyClaimsRunsDayOneToSevenAndBackToOne) {
  Start(Veteran());
  // The record brings balances of its own, so the gifts are measured as differences.
  const int gems = store->Gem(), fast = store->BoostFastGen();
  for (int d = 0; d < 7; ++d) {
    SCOPED_TRACE(d);
    // A gift is due once per calendar day; without the skip the second opening would have no open
    // button.
    if (d > 0) calendar->Skip(86400);
    Panel()->OnOpen();
    EXPECT_EQ(Time::timeScale(), 0);
    if (d == 0) {
      EXPECT_EQ(Panel()->Txt30Days->text, "0/30") << "a first opening";
    }
    EXPECT_EQ(OpenDay(), d);
    for (int before = 0; before < d; ++before)
      EXPECT_TRUE(Shown(Panel()->GOTick7Days[static_cast<size_t>(before)]));
    ClaimToday();
    EXPECT_FALSE(Panel()->IsOpen) << "closes by itself";
    EXPECT_EQ(GD().LoginRewardDay30, d + 1);
  }
  // The place in the week runs from 0 to 6 and wraps after the seventh claim, while the month's
  // count goes on to 7.
  EXPECT_EQ(GD().LoginRewardDay7, 0) << "the week is complete";
  // The gem days of the week add up to 105, the FastGen days to 14.
  EXPECT_EQ(store->Gem(), gems + 5 + 20 + 30 + 50);
  EXPECT_EQ(store->BoostFastGen(), fast + 4 + 10);
  EXPECT_EQ(Time::timeScale(), 1);
  calendar->Skip(86400);
  Panel()->OnOpen();
  EXPECT_EQ(OpenDay(), 0);
  EXPECT_EQ(Panel()->Txt30Days->text, "7/30");
}

TEST_F(LoginRewardTest, FortySevenHoursKeepTheWeekAndFortyEightStartItAgain) {
  // The limit itself counts as a missed day: 47 hours keep index 3, 48 send the week back to index
  // 0.
  for (auto [hours, day] : {std::pair{47, 3}, std::pair{48, 0}}) {
    SCOPED_TRACE(hours);
    GameData gd = Veteran();
    gd.LoginRewardDay7 = 3;
    gd.LoginRewardDay30 = 10;
    gd.TimeClaimLoginReward = StartTime().AddHours(-hours);
    // The framework has already set the fixture up once, so each pass takes it down and builds a
    // fresh one. The last pass is left for the framework's own TearDown.
    TearDown();
    SetUp();
    Start(gd);
    Panel()->OnOpen();
    EXPECT_EQ(OpenDay(), day);
    EXPECT_EQ(Panel()->Txt30Days->text, "10/30") << "the thirty-day count goes on";
  }
}

TEST_F(LoginRewardTest, ADaysGiftIsPaidOnceWhateverOpensTheCalendar) {
  Start(Veteran());
  Panel()->OnOpen();
  ClaimToday();
  // Taken after the claim: everything below must leave these three values as they are.
  const int gems = store->Gem(), day = GD().LoginRewardDay7, month = GD().LoginRewardDay30;
  ASSERT_FALSE(Panel()->IsOpen);

  // The seventh slot's hand-over on the same calendar day leaves the calendar shut.
  ui->UnlockSlotPanel->OnLoginRewardDue.Invoke();
  EXPECT_FALSE(Panel()->IsOpen);
  // Opened anyway, it shows the week without a day to take, and a stray press pays nothing.
  Panel()->OnOpen();
  EXPECT_EQ(OpenDay(), -1);
  // Calling the handler directly bypasses the disabled button, so the handler itself has to refuse
  // when no gift is due.
  Panel()->OnClickDay7Claim();
  EXPECT_FALSE(Shown(Panel()->GORewardPanel));
  Panel()->OnClose();
  AdvanceReal(1);
  EXPECT_EQ(store->Gem(), gems);
  EXPECT_EQ(GD().LoginRewardDay7, day);
  EXPECT_EQ(GD().LoginRewardDay30, month);

  calendar->Skip(86400);  // the next day the gift waits again, whoever opens the calendar
  ui->UnlockSlotPanel->OnLoginRewardDue.Invoke();
  ASSERT_TRUE(Panel()->IsOpen);
  // The stored place already points at the next day, so the button that opens is the one after
  // yesterday's claim.
  EXPECT_EQ(OpenDay(), day);
}

TEST_F(LoginRewardTest, APushGiftWaitsBehindTheCalendarAndShowsWhenItCloses) {
  Start(Veteran());
  Panel()->OnOpen();
  GamePlayResource* tables = GamePlayResource::Instance();
  // The flag and the amount are set before the signal, since the listeners may read them as soon
  // as it fires.
  tables->RemoteNoti = true;
  tables->RemoteNotiGemQty = 5;
  tables->OnRemoteNotiPending.Invoke();
  EXPECT_TRUE(Panel()->IsOpen) << "the calendar is not pushed aside";
  EXPECT_FALSE(ui->RewardPanel->IsOpen);
  ClaimToday();
  ASSERT_FALSE(Panel()->IsOpen);
  EXPECT_TRUE(ui->RewardPanel->IsOpen) << "the gift follows the calendar";
  // The flag is cleared once the gift is shown, so the same gift isn't pending a second time.
  EXPECT_FALSE(tables->RemoteNoti);
}

TEST_F(LoginRewardTest, TheEighthDayOffersAMilestoneThatTheVideoDoubles) {
  GameData gd = Veteran();
  // Seven claims are behind, so today's makes eight, the first milestone.
  gd.LoginRewardDay30 = 7;
  Start(gd);
  Panel()->OnOpen();
  ClaimToday();
  ASSERT_TRUE(Panel()->IsOpen) << "waits for the milestone";
  EXPECT_EQ(Panel()->OfferedMilestone(), 8);
  EXPECT_TRUE(Usable(Panel()->Btn30Days[0]));
  EXPECT_TRUE(Panel()->Ske30Days[0]->IsInState("on"));
  EXPECT_EQ(Panel()->Txt30Days->text, "8/30");
  EXPECT_FLOAT_EQ(Panel()->Prg30Days->fillAmount(), 8.f / 30);

  // Read after the daily claim, so that only the milestone's gift shows in the differences. The
  // reports are cleared for the same reason.
  const int gems = store->Gem(), angry = store->BoostAngry(), fast = store->BoostFastGen(),
            rich = store->BoostDoubleRich(), merge = store->BoostAutoMerge();
  reports.clear();
  Press(Panel()->Btn30Days[0]);
  ASSERT_EQ(RowsShown(), 1);
  const LoginRewardPanel& p = *Panel();
  // The order matters: the loop below uses the RewardType value as an index here, so gems must be
  // 0, angry 1, fast gen 2, x2 3 and auto merge 4.
  const int pending[] = {p.gemqty, p.angryqty, p.fastgenqty, p.x2qty, p.automergeqty};
  bool fromTable = false;
  for (const DailyLoginReward& entry : GamePlayResource::Instance()->DailyLoginData.Day8)
    fromTable |= pending[static_cast<int>(entry.RewardType)] == entry.Qty;
  EXPECT_TRUE(fromTable) << "one of the five entries of Day8";

  Press(Panel()->BtnClaimX2);
  ASSERT_TRUE(service->Showing);
  service->WatchToEnd();
  // All five balances are compared. One row was drawn, so the kinds with nothing pending must come
  // out unchanged.
  EXPECT_EQ(store->Gem(), gems + 2 * pending[0]);
  EXPECT_EQ(store->BoostAngry(), angry + 2 * pending[1]);
  EXPECT_EQ(store->BoostFastGen(), fast + 2 * pending[2]);
  EXPECT_EQ(store->BoostDoubleRich(), rich + 2 * pending[3]);
  EXPECT_EQ(store->BoostAutoMerge(), merge + 2 * pending[4]);
  // The draw may give something other than gems. If it gives gems, the report carries the single
  // amount although twice as much is paid.
  if (pending[0] > 0) {
    EXPECT_EQ(reports, (std::vector<std::pair<std::string, int>>{{"daily_reward", pending[0]}}));
  }
  Press(Panel()->BtnClaim);
  EXPECT_EQ(store->Gem(), gems + 2 * pending[0]) << "paid once";
  AdvanceReal(1.5);
  EXPECT_FALSE(Panel()->IsOpen);
}

TEST_F(LoginRewardTest, TheGemsOfADoubledDayAreReportedAtTheSingleAmount) {
  Start(Veteran());
  Panel()->OnOpen();
  const int gems = store->Gem();
  Press(Panel()->Btn7Days[0]);
  service->CloseEarly();  // an unfinished video leaves the offer
  Press(Panel()->BtnClaimX2);
  service->CloseEarly();
  // A video closed early must neither pay nor take the reward panel away, or the second try below
  // would have nothing to press.
  EXPECT_TRUE(Shown(Panel()->GORewardPanel));
  Press(Panel()->BtnClaimX2);
  service->WatchToEnd();
  // The first day gives 5 gems, doubled to 10, yet the one report says 5.
  EXPECT_EQ(store->Gem(), gems + 10);
  EXPECT_EQ(reports, (std::vector<std::pair<std::string, int>>{{"daily_reward", 5}}));
}

TEST_F(LoginRewardTest, TheThirtiethDayPaysThreeEntriesAndTheMonthStartsAgainClaimedOrNot) {
  for (bool claim : {true, false}) {
    SCOPED_TRACE(claim);
    GameData gd = Veteran();
    // One claim short of the end: today's claim makes 30 and brings up the last milestone.
    gd.LoginRewardDay30 = 29;
    gd.LoginRewardDay7 = 2;
    // Twenty hours are well under the 48 that restart the week, and today's gift is still due.
    gd.TimeClaimLoginReward = StartTime().AddHours(-20);
    TearDown();
    SetUp();
    Start(gd);
    Panel()->OnOpen();
    ClaimToday();
    ASSERT_EQ(Panel()->OfferedMilestone(), 30);
    EXPECT_EQ(Panel()->Txt30Days->text, "30/30");
    if (claim) {
      Press(Panel()->Btn30Days[3]);
      EXPECT_EQ(RowsShown(), 3) << "three distinct entries, one of each kind drawn";
      Press(Panel()->BtnClaim);
      AdvanceReal(1.5);
    } else {
      // Closing without a claim gives the milestone up: the count returns to 0 just as it does
      // after claiming.
      Panel()->OnClose();
      AdvanceReal(0.5);
    }
    EXPECT_FALSE(Panel()->IsOpen);
    EXPECT_EQ(GD().LoginRewardDay30, 0);
    calendar->Skip(86400);
    Panel()->OnOpen();
    EXPECT_EQ(Panel()->Txt30Days->text, "0/30");
    EXPECT_FALSE(Usable(Panel()->Btn30Days[3])) << "not offered again";
    // The button is off, so the handler is called directly to show that it refuses as well.
    Panel()->OnClickDay30Claim();
    EXPECT_FALSE(Shown(Panel()->GORewardPanel));
  }
}

TEST_F(LoginRewardTest, StoredDaysOutsideTheCalendarNeverLeaveItStuck) {
  // The week's valid places are 0 to 6, so 9, 7 and -1 all fall back to the first day. For the
  // month, 45 and -2 show as 0, while 30 is a full month that still shows as 30/30 and starts
  // again at 1 with the next claim. The last case is valid in both and simply moves on, 12 to 13.
  struct Case {
    int day7, day30;
    const char* shown;
    int after;  // the thirty-day count after one claim
  } cases[] = {{9, 45, "0/30", 1}, {7, -2, "0/30", 1}, {-1, 30, "30/30", 1}, {6, 12, "12/30", 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.day7 << " " << c.day30);
    GameData gd = Veteran();
    gd.LoginRewardDay7 = c.day7;
    gd.LoginRewardDay30 = c.day30;
    gd.TimeClaimLoginReward = StartTime().AddHours(-20);
    TearDown();
    SetUp();
    Start(gd);
    // Set after loading too: the record's own repair would catch them at load.
    GD().LoginRewardDay7 = c.day7;
    GD().LoginRewardDay30 = c.day30;
    Panel()->OnOpen();
    EXPECT_EQ(OpenDay(), c.day7 == 6 ? 6 : 0);
    EXPECT_EQ(Panel()->Txt30Days->text, c.shown);
    ClaimToday();
    EXPECT_EQ(GD().LoginRewardDay30, c.after);
    // Neither 1 nor 13 brings a milestone in these cases, so nothing keeps the panel open.
    AdvanceReal(1);
    EXPECT_FALSE(Panel()->IsOpen) << "the step ends and the panel closes";
    EXPECT_EQ(Time::timeScale(), 1);
  }
}

}  // namespace
