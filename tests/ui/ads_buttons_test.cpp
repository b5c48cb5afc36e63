// The ad-reward buttons in the real scene: the daily cap with its countdown to midnight, the free-gem
// cap with its cooldown, and the double-gem offer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/scripted_ads.h"
#include "ui/ads_button_controller.h"
#include "ui/ads_free_gem_button_controller.h"
#include "ui/double_gem_panel.h"
#include "ui/drone_panel.h"
#include "ui/gem_shop_handler.h"
#include "ui/notice_ui.h"
#include "ui/shop_panel.h"
#include "ui/ui_controller.h"

namespace {

// Plays rewarded videos through a scripted ad service in the running game and checks what the
// buttons, the offer panel and the saved record show afterwards. Start seeds a record, launches
// the game and picks up the free-gem button's two controllers; a test then asks for a video, ends
// it through the service and claims or doubles the offer that opens. Clock steps drive the
// countdowns and panel closings, and the time scale shows whether the game is paused behind a
// panel. The countdown text is checked on its own, without a game.
TEST(AdsCountdownTextTest, ShowsTheTwoOrThreeLargestUnits) {
  struct Case {
    int seconds;
    const char* text;
  };
  // From one day up, minutes and seconds are dropped: 2 days, 7 hours and 59 seconds read "2d 7h".
  // Below that, the zero units after the largest one stay, as in "1h 0m 0s".
  for (const Case& c :
       {Case{0, "0s"}, Case{59, "59s"}, Case{60, "1m 0s"}, Case{299, "4m 59s"}, Case{3600, "1h 0m 0s"},
        Case{18723, "5h 12m 3s"}, Case{86400, "1d 0h"}, Case{2 * 86400 + 7 * 3600 + 59, "2d 7h"}})
    EXPECT_EQ(AdsCountdownText(c.seconds), c.text) << c.seconds;
}

class AdsButtonsTest : public ScriptedAdsTest {
 protected:
  void SetUp() override {
    ScriptedAdsTest::SetUp();
    // Pins the reachability answer, so the result does not hang on the network of the machine
    // running the tests.
    Platform::SetReachabilityOverride(true);
  }
  void Start(GameData gd) {
    // The record has to be in place before the game starts, because the scene is built from it.
    SeedRecord(gd);
    StartGame();
    Frames(2);
    ui = UIController::Instance();
    freeGem = ui->GOBtnFreeGems->GetComponent<AdsFreeGemButtonController>();
    shop = ui->GOBtnFreeGems->GetComponent<GemShopHandler>();
    // A failed ASSERT here leaves Start but not the test that called it.
    ASSERT_TRUE(freeGem && shop);
  }
  DoubleGemPanel* Double() { return shop->PanelDoubleGem; }
  static float X(Button* b) { return RectTransform::Of(b->gameObject())->anchoredPosition().x; }

  UIController* ui = nullptr;
  AdsFreeGemButtonController* freeGem = nullptr;
  GemShopHandler* shop = nullptr;
};

TEST_F(AdsButtonsTest, AtTheDailyCapTheDroneVideoIsGreyedWithTheTimeToMidnight) {
  GameData gd = Veteran();
  gd.AdsShowCount = 20;
  Start(gd);
  const DateTime now = DateTime::Now();
  const double toMidnight = (now.Date().AddDays(1) - now).TotalSeconds();
  // Moves the calendar to exactly 5 h 12 m 3 s before midnight, whatever the time was when the
  // test began.
  calendar->Skip(toMidnight - (5 * 3600 + 12 * 60 + 3));
  DronePanel* drone = ui->DronePanel;
  const float gemX = X(drone->BtnGem);
  drone->OnOpen();
  EXPECT_TRUE(drone->BtnVideo->gameObject().activeSelf());
  EXPECT_FALSE(drone->BtnVideo->interactable);
  EXPECT_EQ(drone->AdsButton->TxtTime->text, "(Available in 5h 12m 3s)");
  // At the cap the video button stays visible, so the gem button keeps its place; it moves to the
  // centre when the video button is hidden.
  EXPECT_EQ(X(drone->BtnGem), gemX);
  AdvanceReal(1);
  EXPECT_EQ(drone->AdsButton->TxtTime->text, "(Available in 5h 12m 2s)");
  drone->OnClose();

  calendar->Skip(5 * 3600 + 12 * 60 + 3);  // past midnight: a new day lifts the cap
  drone->OnOpen();
  EXPECT_TRUE(drone->BtnVideo->interactable);
  EXPECT_EQ(GD().AdsShowCount, 0);
  EXPECT_EQ(drone->AdsButton->TxtTime->text, "");
}

TEST_F(AdsButtonsTest, WithoutAVideoTheWatchButtonHidesAndTheGemButtonCentres) {
  Start(Veteran());
  service->RewardedReady = false;
  DronePanel* drone = ui->DronePanel;
  drone->OnOpen();
  EXPECT_FALSE(drone->BtnVideo->gameObject().activeSelf());
  EXPECT_EQ(X(drone->BtnGem), 0);
}

TEST_F(AdsButtonsTest, TheThirdFreeGemVideoStartsTheCooldownAndItsCountdown) {
  Start(Veteran());
  // One round is a video, an offer of one to three gems and a claim; the half second lets the
  // panel close before the next round.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(freeGem->BtnWatch->interactable) << i;
    shop->OnWatch();
    service->WatchToEnd();
    ASSERT_TRUE(Double()->IsOpen);
    EXPECT_GE(Double()->GemEarn, 1);
    EXPECT_LE(Double()->GemEarn, 3);
    Double()->OnClaim();
    AdvanceReal(0.5);
  }
  EXPECT_EQ(GD().CountWatchFreeGem, 3);
  // 300 seconds, which the button shows as "5m 0s".
  EXPECT_EQ(GD().TimeWatchFreeGem, 300);
  EXPECT_FALSE(freeGem->BtnWatch->interactable);
  EXPECT_EQ(freeGem->TxtTime->text, "Available in\n5m 0s");
  AdvanceReal(1);
  EXPECT_EQ(freeGem->TxtTime->text, "Available in\n4m 59s");

  shop->OnWatch();
  EXPECT_EQ(NoticeUI::Instance()->LastNotice, "Reward video is not available!");
  // Still three: the fourth request ended in the notice without reaching the service.
  EXPECT_EQ(service->RewardedShows, 3);
}

TEST_F(AdsButtonsTest, TheFreeGemButtonTellsTheRangeOfTheOffer) {
  Start(Veteran());
  Text label;
  freeGem->TxtGemGet = &label;
  freeGem->Check();
  EXPECT_EQ(label.text, "1-3 Gems");
  // The label lives on this test's stack while the controller outlives the test body, so the
  // pointer must be cleared before returning.
  freeGem->TxtGemGet = nullptr;
}

TEST_F(AdsButtonsTest, ASecondVideoCountsTheOfferUpOneGemAtATimeAndPaysDouble) {
  Start(Veteran());
  const int gems = GD().Gem;
  Double()->SetupData(3);
  EXPECT_EQ(Double()->TxtGem->text, "3");
  Double()->OnWatch();
  service->WatchToEnd();
  std::vector<std::string> shown{Double()->TxtGem->text};
  for (int i = 0; i < 3; ++i) {
    AdvanceReal(0.1);
    shown.push_back(Double()->TxtGem->text);
  }
  // Three gems double to six. The first step has happened by the time the video ends, so the
  // readings begin at 4, and the last one shows the count resting at 6.
  EXPECT_EQ(shown, (std::vector<std::string>{"4", "5", "6", "6"}));
  EXPECT_FALSE(Double()->BtnClaim->interactable);
  EXPECT_EQ(GD().Gem, gems) << "paid once the count-up has settled";
  AdvanceReal(1.0);
  // Six in all, not three plus six: doubling replaces the first offer.
  EXPECT_EQ(GD().Gem, gems + 6);
  EXPECT_FALSE(Double()->IsOpen);
}

TEST_F(AdsButtonsTest, ClaimingTheOfferPaysItAndAVideoThatDoesNotStartKeepsIt) {
  Start(Veteran());
  const int gems = GD().Gem;
  Double()->SetupData(3);
  // With no video ready the request must leave both buttons usable, or the player could not
  // collect the offer.
  service->RewardedReady = false;
  Double()->OnWatch();
  EXPECT_TRUE(Double()->BtnClaim->interactable);
  EXPECT_TRUE(Double()->BtnWatch->interactable);
  EXPECT_TRUE(Double()->IsOpen);
  Double()->OnClaim();
  EXPECT_EQ(GD().Gem, gems + 3);
  AdvanceReal(0.5);
  EXPECT_FALSE(Double()->IsOpen);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(AdsButtonsTest, TheMainScreensFreeGemButtonPlaysTheVideoOnATap) {
  Start(Veteran());
  // Goes through the button's click event rather than OnWatch, so the wiring is tested as well.
  freeGem->BtnWatch->onClick.Invoke();
  ASSERT_TRUE(service->Showing);
  service->WatchToEnd();
  EXPECT_TRUE(Double()->IsOpen);
  EXPECT_EQ(GD().CountWatchFreeGem, 1);
  AdvanceReal(0.5);
  EXPECT_EQ(Time::timeScale(), 0) << "the game waits behind the offer";
}

TEST_F(AdsButtonsTest, TheGemShopsVideoKeepsTheGamePausedBehindTheOffer) {
  Start(Veteran());
  ui->ShopPanel->OnOpen();
  shop->OnWatch();
  service->WatchToEnd();
  ASSERT_TRUE(Double()->IsOpen);
  AdvanceReal(0.5);
  EXPECT_FALSE(ui->ShopPanel->IsOpen) << "the offer took its place";
  EXPECT_EQ(Time::timeScale(), 0) << "the offer is on screen";
  Double()->OnClaim();
  // Claiming brings the shop back, so the time scale stays 0 through the change of panels and
  // returns to 1 once the shop is closed.
  AdvanceReal(0.5);
  ASSERT_TRUE(ui->ShopPanel->IsOpen) << "the shop comes back";
  EXPECT_EQ(Time::timeScale(), 0);
  ui->ShopPanel->OnClose();
  AdvanceReal(0.5);
  EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
