// The rating prompt's timing over claimed wins, its answers, and the feedback mail that ends the prompts.
#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.h"
#include "engine/platform/platform.h"
#include "engine/trace.h"
#include "tests/battlefield/fight_fixture.h"
#include "ui/claim_win_panel.h"
#include "ui/feedback_panel.h"
#include "ui/rate_panel.h"
#include "ui/setting_panel.h"
#include "ui/tutorial_controller.h"
#include "ui/ui_controller.h"

namespace {

// Feeds claimed wins to the rating prompt and checks when it opens and which answers end it.
// ClaimedWin hands the panel a win directly, while the parameterised test goes through the win
// panel's own claim. Start must run first, since it fills the panel pointers. Prompt state lives
// in the game record: CanShowRate, WinForShowRateCount, ShowRateCount and Rated.
class RatePanelTest : public FightTest {
 protected:
  void Start(int stage) {
    StartAt(stage);
    ui = UIController::Instance();
    rate = ui->RatePanel;
    feedback = ui->FeedbackPanel;
    ASSERT_TRUE(rate && feedback);
  }
  // A claimed win with `stage` now to play; true when the prompt opened for it.
  bool ClaimedWin(int stage) {
    const int before = GD().ShowRateCount;
    rate->OnStageWinClaimed(stage);
    // Samples at 0.45 s and 0.55 s, either side of the half-second delay.
    AdvanceReal(0.45);
    const bool early = rate->IsOpen;
    AdvanceReal(0.1);
    EXPECT_FALSE(early) << "the prompt waits half a second";
    const bool opened = rate->IsOpen;
    EXPECT_EQ(GD().ShowRateCount, before + (opened ? 1 : 0));
    if (opened) {
      // A prompt left open would make the next call's early check fail.
      rate->OnClose();
      AdvanceReal(0.4);
    }
    return opened;
  }

  UIController* ui = nullptr;
  RatePanel* rate = nullptr;
  FeedbackPanel* feedback = nullptr;
};

TEST_F(RatePanelTest, PromptsFromStageTenOnTheFirstClaimedWinThenEveryTenth) {
  Start(1);
  // Wins below stage 10 are not counted at all, so the counter is still 0 afterwards.
  for (int stage = 1; stage <= 9; ++stage) EXPECT_FALSE(ClaimedWin(stage)) << stage;
  EXPECT_FALSE(GD().CanShowRate);
  EXPECT_EQ(GD().WinForShowRateCount, 0);

  EXPECT_TRUE(ClaimedWin(10));
  EXPECT_TRUE(GD().CanShowRate);
  // Nine claims raise the count from 1 to 9, and the tenth opens the prompt and resets it. The
  // second round reuses stages 11 to 20, so claims decide here and not new stages.
  for (int round = 0; round < 2; ++round) {
    for (int i = 1; i < 10; ++i) {
      EXPECT_FALSE(ClaimedWin(10 + i)) << round << " " << i;
      EXPECT_EQ(GD().WinForShowRateCount, i);
    }
    EXPECT_TRUE(ClaimedWin(20)) << round;
    EXPECT_EQ(GD().WinForShowRateCount, 0);
  }
  EXPECT_EQ(GD().ShowRateCount, 3);
}

TEST_F(RatePanelTest, APromptDueDuringATutorialIsSkippedAndTheCountStartsAgain) {
  Start(1);
  GameObject* tut = GameObject::Create("TutContent");
  TutorialController::Instance()->TutContent = tut;
  EXPECT_FALSE(ClaimedWin(10)) << "the first prompt is spent on the tutorial";
  // The skipped prompt still sets CanShowRate, so the next one is due ten wins later, not on the
  // next win.
  EXPECT_TRUE(GD().CanShowRate);
  for (int i = 1; i < 10; ++i) EXPECT_FALSE(ClaimedWin(11));
  EXPECT_FALSE(ClaimedWin(11));
  EXPECT_EQ(GD().WinForShowRateCount, 0);

  tut->SetActive(false);
  for (int i = 1; i < 10; ++i) EXPECT_FALSE(ClaimedWin(12));
  EXPECT_TRUE(ClaimedWin(12));

  // A prompt already on its way does not open over a tutorial that started meanwhile.
  for (int i = 1; i < 10; ++i) ClaimedWin(13);
  // Called directly because the tutorial has to start inside the half-second delay, which
  // ClaimedWin would run through.
  rate->OnStageWinClaimed(13);
  tut->SetActive(true);
  AdvanceReal(0.6);
  EXPECT_FALSE(rate->IsOpen);
}

class WinClaimRateTest : public RatePanelTest, public testing::WithParamInterface<int> {};

TEST_P(WinClaimRateTest, TheWinPanelsClaimBringsThePromptOnlyWhenTheNextStageIsTenOrMore) {
  const int won = GetParam();
  Start(won);
  field->CurrentWave = static_cast<int>(field->CurrentWaveData.size());
  field->StartWave();  // the last wave cleared
  ClaimWinPanel* win = ui->ClaimWinPanel;
  ASSERT_TRUE(win->IsOpen);
  AdvanceReal(2.5);
  win->OnClaimBtn();
  // The prompt is still closed 1.2 s after the claim and must be open by 1.8 s.
  AdvanceReal(1.2);
  EXPECT_FALSE(rate->IsOpen);
  AdvanceReal(0.6);
  // Winning stage 9 makes stage 10 the one to play, so 9 is the lowest win that prompts.
  EXPECT_EQ(rate->IsOpen, won >= 9) << "the stage to play is now " << GD().CurrentStage;
  EXPECT_EQ(GD().CanShowRate, won >= 9);
}

INSTANTIATE_TEST_SUITE_P(WonStage, WinClaimRateTest, testing::Values(7, 8, 9, 23));

TEST_F(RatePanelTest, RatingOpensTheStorePageAndEndsThePrompts) {
  Start(1);
  rate->OnOpen();
  rate->OnRate();
  EXPECT_EQ(Platform::OpenedLinks().back(), "market://details?id=com.tavrin.sproutwall");
  EXPECT_TRUE(GD().Rated);
  EXPECT_FALSE(rate->IsOpen);
  AdvanceReal(0.4);
  // 25 wins span two full rounds of ten, so a prompt that was still counting would show up.
  for (int i = 0; i < 25; ++i) EXPECT_FALSE(ClaimedWin(11 + i));
}

TEST_F(RatePanelTest, DecliningLeadsToTheFeedbackMailWhichEndsThePromptsToo) {
  Start(1);
  ASSERT_TRUE(ClaimedWin(10));
  // ClaimedWin closed the prompt it saw, so it is opened again here.
  rate->OnOpen();
  rate->OnFeedback();
  EXPECT_TRUE(feedback->IsOpen);
  EXPECT_FALSE(rate->IsOpen);
  EXPECT_FALSE(GD().Rated) << "only sending the mail counts";
  feedback->OnClose();
  AdvanceReal(0.4);
  EXPECT_FALSE(rate->IsOpen) << "the prompt is not handed back to";
  EXPECT_FALSE(ui->GOPopUps->activeSelf());

  ASSERT_EQ(feedback->EMAIL_ADDRESS, "support@sproutwall.example");
  // The curly apostrophe and the line break are dropped. The & and = are percent-encoded, so the
  // name cannot add a cc field to the mail.
  Platform::SetDeviceModel("Pixel’s 7&cc=x@evil.example\r\n");
  feedback->OnOpen();
  feedback->OnSendFeedBack();
  EXPECT_EQ(Platform::OpenedLinks().back(), "mailto:support@sproutwall.example?subject=Sproutwall_Ver%3A" +
                                                Platform::ApplicationVersion() + "_User%3A" +
                                                Platform::DeviceUniqueIdentifier() +
                                                "_Device%3APixels%207%26cc%3Dx%40evil.example&body=");
  EXPECT_EQ(Platform::OpenedLinks().back(),
            SettingPanel::MailLink(feedback->EMAIL_ADDRESS, SettingPanel::SupportSubject("Sproutwall"), ""));
  EXPECT_TRUE(GD().Rated);
  EXPECT_FALSE(feedback->IsOpen);
  AdvanceReal(0.4);
  for (int i = 0; i < 25; ++i) EXPECT_FALSE(ClaimedWin(11 + i));
}

}  // namespace
