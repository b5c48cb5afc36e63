// The stage result panels in the real scene: the win panel's pay, water, key bar, milestone rewards and
// chapter end, the lose panel's summary, the new-plant multipliers, and that a claim pays only once.
#include <gtest/gtest.h>

#include <string>

#include "engine/animator.h"
#include "engine/platform/platform.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "player/tool_helper.h"
#include "tests/battlefield/fight_fixture.h"
#include "ui/achievement_unlock_panel.h"
#include "ui/claim_lose_panel.h"
#include "ui/claim_unlock_plant_panel.h"
#include "ui/claim_win_panel.h"
#include "ui/reward_panel.h"
#include "ui/ui_controller.h"
#include "ui/unlock_chapter_panel.h"

namespace {

// Ends stages through the battlefield and checks what the result panels show, when their buttons
// appear and what they pay. Start comes first, as it sets the panel pointers, and WinStage then
// opens the win panel. The win panel stops the time scale, so the tests move it on with
// AdvanceReal. Payments are read as differences in the store's balances, and counters are read
// from the game record. The network is reported as absent unless a test turns it on, which keeps
// the video button hidden.
class ResultPanelTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    Platform::SetReachabilityOverride(false);
  }
  void TearDown() override {
    // Clears the override so that it does not carry over into the next test.
    Platform::SetReachabilityOverride(std::nullopt);
    FightTest::TearDown();
  }
  void Start(int stage, GameData gd = {}) {
    StartAt(stage, gd);
    ui = UIController::Instance();
    win = ui->ClaimWinPanel;
  }
  // The battlefield's own end of a stage: its last wave cleared.
  void WinStage() {
    // One past the last index: StartWave finds no wave left and ends the stage as won.
    field->CurrentWave = static_cast<int>(field->CurrentWaveData.size());
    field->StartWave();
  }
  // Looks at the whole hierarchy, so a button under an inactive parent counts as hidden.
  static bool Shown(const Button* button) { return button->gameObject().activeInHierarchy(); }
  static bool Usable(const Button* button) { return Shown(button) && button->IsInteractable(); }

  UIController* ui = nullptr;
  ClaimWinPanel* win = nullptr;
};

TEST_F(ResultPanelTest, AWinPaysOnTheClaimTapAndTheNextStageWaitsBehindThePanel) {
  Start(1);
  // Both balances are read before the win, because water is paid when the panel opens and gold
  // only on the claim.
  const double gold = store->Gold();
  const int water = store->Water();
  WinStage();
  ASSERT_TRUE(win->IsOpen);
  EXPECT_EQ(Time::timeScale(), 0);
  // The record has already moved on to stage 2 while the panel for stage 1 is still open.
  EXPECT_EQ(GD().CurrentStage, 2);
  EXPECT_EQ(store->Water(), water + win->waterEarn) << "water is paid at once";
  EXPECT_GT(win->waterEarn, 0);
  EXPECT_FALSE(Shown(win->BtnClaim)) << "the key flies first";
  AdvanceReal(2.5);
  EXPECT_EQ(GD().KeyEarn, 2);
  EXPECT_EQ(win->TxtKey->text, "2/50");
  ASSERT_TRUE(Usable(win->BtnClaim));
  EXPECT_FALSE(Shown(win->BtnWatch)) << "no network, no video";
  EXPECT_EQ(store->Gold(), gold);

  win->OnClaimBtn();
  EXPECT_EQ(store->Gold(), gold + win->GoldBefore);
  AdvanceReal(0.4);
  EXPECT_FALSE(win->gameObject().activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(ResultPanelTest, DoubleRichCountsTheAmountUpToTwiceAndOffersNoVideo) {
  GameData gd = Veteran();
  gd.DoubleRiching = true;
  gd.TimeDoubleRich = 300;
  Start(1, gd);
  // With a network present, a missing video button can only come from double rich.
  Platform::SetReachabilityOverride(true);
  const double gold = store->Gold();
  WinStage();
  // Gold is doubled as soon as the panel is set up, while GoldBefore keeps the single amount. The
  // plain claim then pays the doubled one.
  EXPECT_EQ(win->Gold, 2 * win->GoldBefore);
  AdvanceReal(2.5);
  EXPECT_EQ(win->TxtGold->text, ToolHelper::FormatDouble(win->Gold));
  EXPECT_TRUE(Usable(win->BtnClaim));
  EXPECT_FALSE(Shown(win->BtnWatch)) << "double rich runs: no video offer";
  win->OnClaimBtn();
  EXPECT_EQ(store->Gold(), gold + 2 * win->GoldBefore);
}

TEST_F(ResultPanelTest, WithANetworkTheVideoComesFirstAndTheClaimButtonAfterThreeTwoOne) {
  Start(1);
  Platform::SetReachabilityOverride(true);
  WinStage();
  AdvanceReal(2.5);
  EXPECT_TRUE(Usable(win->BtnWatch));
  EXPECT_FALSE(Shown(win->BtnClaim));
  // The countdown reads 3 at 2.8 s, and the claim button is there by 5.8 s. The close time then
  // still shows its full TimeClose, so the auto claim starts counting only after the 3-2-1.
  AdvanceReal(0.3);
  EXPECT_EQ(win->TxtClaimTime->text, "3");
  AdvanceReal(3);
  EXPECT_TRUE(Usable(win->BtnClaim));
  EXPECT_TRUE(Shown(win->BtnWatch));
  EXPECT_EQ(win->TxtClaimTime->text, "");
  EXPECT_EQ(win->TxtCloseTime->text, "Auto claim in " + std::to_string(win->TimeClose));
}

TEST_F(ResultPanelTest, TheVideoDoublesGoldAndWaterCountingTheWaterInWholeNumbers) {
  Start(1);
  Platform::SetReachabilityOverride(true);
  const double gold = store->Gold();
  WinStage();
  // Read after the win, so it already holds the first share of water. ClaimX2 adds the same amount
  // once more, which makes twice the earnings in total.
  const int water = store->Water();
  const int earned = win->waterEarn;
  AdvanceReal(2);
  win->ClaimX2();
  // Both buttons lock at once, so nothing can be tapped during the count-up.
  EXPECT_FALSE(win->BtnClaim->interactable || win->BtnWatch->interactable);
  EXPECT_EQ(store->Water(), water + earned);
  // Checks the text on each frame until the panel closes, at most 120 frames. A decimal point or a
  // minus sign would fail the digit check.
  for (int frame = 0; frame < 120 && win->IsOpen; ++frame) {
    Frames(1);
    const std::string& shown = win->TxtWater->text;
    EXPECT_EQ(shown.find_first_not_of("0123456789"), std::string::npos) << shown;
  }
  EXPECT_EQ(win->TxtWater->text, std::to_string(2 * earned));
  EXPECT_FALSE(win->IsOpen) << "claimed after the count-up";
  EXPECT_EQ(store->Gold(), gold + 2 * win->GoldBefore);
  EXPECT_EQ(GD().X2WinRewardCount, 0);
}

TEST_F(ResultPanelTest, AClaimPaysOncePerOpening) {
  Start(1);
  // The three ways to claim run on consecutive wins in one game, so each opening must also clear
  // the paid state left by the one before.
  for (const std::string first : {"tap", "countdown", "video"}) {
    SCOPED_TRACE(first);
    WinStage();
    AdvanceReal(2.5);
    const double gold = store->Gold();
    if (first == "tap") win->OnClaimBtn();
    // 2.5 s have already passed since the panel opened, so this reaches TimeClose + 0.05 s, just
    // beyond the end of the countdown.
    if (first == "countdown") AdvanceReal(win->TimeClose - 2.45);  // the set-up countdown ends first
    if (first == "video") {
      win->ClaimX2();
      AdvanceReal(1.5);  // the count-up, then the claim
    }
    const double paid = first == "video" ? 2 * win->GoldBefore : win->GoldBefore;
    EXPECT_EQ(store->Gold(), gold + paid);
    EXPECT_FALSE(win->BtnClaim->interactable);
    // A second tap or a late video inside the closing delay pays nothing, nor does a countdown.
    win->OnClaimBtn();
    win->ClaimX2();
    // Waits a whole TimeClose so that a countdown left running would have fired.
    AdvanceReal(win->TimeClose);
    EXPECT_EQ(store->Gold(), gold + paid);
    EXPECT_FALSE(win->IsOpen);
  }
}

TEST_F(ResultPanelTest, WinningStageFortyNineCompletesTheChapter) {
  Start(49);
  WinStage();
  EXPECT_EQ(win->Stage, 48) << "the last stage of the chapter is drawn in its own chapter";
  AdvanceReal(2);
  // The win fills the bar to 50 of 50, which completes the chapter instead of opening a milestone
  // box.
  EXPECT_EQ(GD().KeyEarn, 50);
  EXPECT_EQ(win->TxtKey->text, "50/50");
  UnlockChapterPanel* overlay = ui->UnlockChapterPanel;
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->Showing());
  // The chapter index moves to 1 only with the claim, so the overlay still shows map_0 here.
  EXPECT_EQ(overlay->ImgMapUnlock->sprite, "map_0") << "the picture of the chapter just completed";
  EXPECT_TRUE(overlay->SkeMap->IsInState("star"));
  EXPECT_FALSE(ui->RewardPanel->IsOpen) << "no milestone box at the chapter's end";
  AdvanceReal(2);
  EXPECT_FALSE(Shown(win->BtnClaim));
  EXPECT_TRUE(win->IsOpen) << "its set-up countdown claims it";
  // Long enough for the countdown to claim, the scenery to change and the overlay to hide itself.
  AdvanceReal(win->TimeClose);
  EXPECT_FALSE(win->IsOpen);
  // Chapters count from zero, so 1 is the second one, and its key bar starts empty.
  EXPECT_EQ(store->Chapter(), 1);
  EXPECT_EQ(store->KeyByChap(), 0);
  EXPECT_FALSE(overlay->Showing()) << "hidden a second after the scenery changed";
  EXPECT_EQ(ui->BGGO->name().find("BGChapter2"), 0u) << "the second chapter's ground";
}

TEST_F(ResultPanelTest, TheFirstMilestoneOpensTheKeyRewardAndHandsBackToTheWinPanel) {
  Start(9);
  const int gems = store->Gem(), angry = store->BoostAngry();
  WinStage();
  // The box on the key bar opens by 1.9 s, but the reward list follows later, by 4 s.
  AdvanceReal(1.9);
  EXPECT_EQ(win->TxtKey->text, "10/50");
  EXPECT_TRUE(win->SkeBoxKey[0]->IsInState("open"));
  EXPECT_FALSE(ui->RewardPanel->IsOpen);
  AdvanceReal(2.1);
  RewardPanel* list = ui->RewardPanel;
  ASSERT_TRUE(list->IsOpen);
  EXPECT_EQ(list->TxtTitle->text, "KEY REWARD");
  EXPECT_EQ(list->Gem, 5);
  EXPECT_EQ(list->AB, 2);
  EXPECT_TRUE(list->GOGem->activeSelf() && list->GOAB->activeSelf());
  EXPECT_FALSE(list->GOFG->activeSelf() || list->GODR->activeSelf() || list->GOAM->activeSelf());
  // The list takes the win panel's place, and the win's gold is still to be claimed when the panel
  // comes back.
  EXPECT_FALSE(win->IsOpen);
  AdvanceReal(1);
  EXPECT_TRUE(list->IsOpen);
  EXPECT_TRUE(list->gameObject().activeSelf());
  EXPECT_TRUE(ui->GOPopUps->activeSelf()) << "stays until claimed";

  list->OnClaim();
  // The second claim falls inside the closing delay and must not add to the balances below.
  list->OnClaim();
  EXPECT_EQ(store->Gem(), gems + 5);
  EXPECT_EQ(store->BoostAngry(), angry + 2);
  AdvanceReal(0.35);
  EXPECT_TRUE(win->IsOpen) << "handed back";
  EXPECT_TRUE(Usable(win->BtnClaim));
  EXPECT_EQ(ui->LastPanelOpen, win);
}

TEST_F(ResultPanelTest, ThePostWinStepsRunOnceEvenWhenTheMilestoneListIsClaimedFirst) {
  GameData gd = Veteran();
  // Winning stage 59 makes 60 the stage to play, which is what this tier asks for.
  gd.Achievement.AchieVictoryStageID = 9;  // the tier of stage 60
  Start(59, gd);
  WinStage();
  AdvanceReal(4.2);
  ASSERT_TRUE(ui->RewardPanel->IsOpen) << "the second chapter's first milestone";
  ui->RewardPanel->OnClaim();
  AdvanceReal(1.5);
  ASSERT_TRUE(win->IsOpen);
  win->OnClaimBtn();
  AdvanceReal(1.5);
  // The win panel opens twice here, once for the win and once when the list hands back. One trace
  // entry and an empty queue show that the achievement was not raised a second time.
  EXPECT_EQ(Trace::Count("panel_open AchievementUnlock"), 1u);
  EXPECT_EQ(ui->AchievementUnlockPanel->Pending(), 0u);
  EXPECT_EQ(ui->AchievementUnlockPanel->TxtAchieDes->text, "Reach stage 60");
}

TEST_F(ResultPanelTest, TheStageBeforeTheBossReplayedPaysNoWaterAndNoKey) {
  GameData gd = Veteran();
  // Together with stage 3, this flag makes the win a replay of the stage before the boss.
  gd.DidMeetBoss = true;
  gd.KeyEarn = 4;
  Start(3, gd);
  const int water = store->Water();
  WinStage();
  EXPECT_EQ(win->waterEarn, 0);
  EXPECT_EQ(store->Water(), water);
  AdvanceReal(1.05);
  EXPECT_TRUE(Usable(win->BtnClaim)) << "the claim comes after 1 s, no key flies";
  EXPECT_EQ(GD().KeyEarn, 3);
  EXPECT_EQ(win->TxtKey->text, "3/50");
}

TEST_F(ResultPanelTest, LosingTheBossShowsTheStageBeforeAndANewBest) {
  Start(4);
  Advance(1.6);
  field->TotalDamage = 5000;
  // Set below the 5000 damage of this run and before GameOver, which compares the two and stores
  // the new best.
  GD().BestTotalDamage = 1000;
  const double gold = store->Gold();
  field->GameOver();
  ClaimLosePanel* lose = ui->ClaimLosePanel;
  ASSERT_TRUE(lose->IsOpen);
  EXPECT_EQ(lose->TxtStage->text, "STAGE 4");
  EXPECT_TRUE(lose->GOReward->activeSelf());
  EXPECT_EQ(lose->VLGroupSpacing, ClaimLosePanel::kSpacingNewBest);
  EXPECT_EQ(GD().BestTotalDamage, 5000);
  EXPECT_FALSE(lose->SkeNewBest->activeSelf());
  // The new-best sign is hidden at first and shows by 0.85 s. The boost offer is still hidden at
  // 2.85 s, because it waits for the claim.
  AdvanceReal(0.85);
  EXPECT_TRUE(lose->SkeNewBest->activeSelf());
  AdvanceReal(2);
  EXPECT_FALSE(lose->GOBoost->activeSelf()) << "after a new best the offer waits for the claim";

  // This claim pays but leaves the panel open for the boost offer, and the second call pays
  // nothing.
  lose->OnClaimNotClose();
  lose->OnClaimNotClose();
  EXPECT_EQ(store->Gold(), gold + lose->GoldBefore);
  EXPECT_TRUE(lose->IsOpen);
  AdvanceReal(1.05);
  EXPECT_TRUE(lose->GOBoost->activeSelf());
  EXPECT_TRUE(lose->GOBWatch->activeSelf() && lose->GOBGem->activeSelf());
  // The skip button appears later than the offer itself, within three more seconds.
  AdvanceReal(3);
  EXPECT_TRUE(lose->GOBtnSkip->activeSelf());
  AdvanceReal(lose->TimeClose);
  EXPECT_EQ(store->Gold(), gold + lose->GoldBefore) << "its countdown pays nothing more";
}

TEST_F(ResultPanelTest, TheLosePanelSellsFastGenerationForFourGems) {
  Start(2);
  // One gem short of the price of four. With five gems the second try leaves 5 - 4 = 1.
  GD().Gem = 3;
  field->CurrentWave = static_cast<int>(field->CurrentWaveData.size()) - 1;
  field->GameOver();
  ClaimLosePanel* lose = ui->ClaimLosePanel;
  ASSERT_TRUE(lose->IsOpen);
  lose->OnGem();
  EXPECT_TRUE(lose->IsOpen) << "three gems buy nothing";
  GD().Gem = 5;
  lose->OnGem();
  EXPECT_EQ(store->Gem(), 1);
  EXPECT_FALSE(lose->IsOpen);
  EXPECT_GT(store->TimeFastGen(), 0);
}

TEST_F(ResultPanelTest, TheNewPlantOfferGrowsFromTwoToThreeAndBack) {
  // The count holds how many offers were passed by: 2 and 4 give three times the prize, while 0, 1
  // and 5 give twice.
  struct Case {
    int count;
    int multiplier;
  } cases[] = {{0, 2}, {1, 2}, {2, 3}, {4, 3}, {5, 2}};
  Start(1);
  ClaimUnlockPlantPanel* plant = ui->ClaimUnlockPlantPanel;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // Has to be set before SetupData, which picks the multiplier and writes it on the button.
    GD().X2UnlockPlantRewardCount = c.count;
    plant->SetupData(8);
    EXPECT_EQ(plant->TxtWatch->text, "GET x" + std::to_string(c.multiplier));
    const double gold = store->Gold();
    const int gems = store->Gem();
    plant->ClaimX2();
    AdvanceReal(2);
    EXPECT_DOUBLE_EQ(store->Gold(), gold + c.multiplier * plant->GoldBefore);
    EXPECT_EQ(store->Gem(), gems + c.multiplier * GamePlayResource::Instance()->PlantDatas[8].GemPrizeUnlock);
    // Taking the video clears the count, so each case sets its own.
    EXPECT_EQ(GD().X2UnlockPlantRewardCount, 0);
  }
}

TEST_F(ResultPanelTest, TheNewPlantPanelPaysThePriceOfTheTablesEarlierLevel) {
  Start(1);
  GD().HighestPlantLevel = 14;
  ClaimUnlockPlantPanel* plant = ui->ClaimUnlockPlantPanel;
  const auto& tables = *GamePlayResource::Instance();
  struct Case {
    int level, paid;
  } cases[] = {{1, 0}, {14, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Checks the table first, so a changed table fails here and not as a wrong price. The entry is
    // one above the plant index that is paid: for level 14 it holds 7, and the panel pays
    // PlantPrice(6).
    ASSERT_EQ(tables.PlantDatabase.UnlockRewardPlantLevel[static_cast<size_t>(c.level)], c.paid + 1);
    plant->SetupData(c.level);
    EXPECT_EQ(plant->GoldBefore, field->PlantPrice(c.paid));
    // A level without a gem prize hides the gem text.
    EXPECT_EQ(plant->TxtGem->gameObject().activeSelf(),
              tables.PlantDatas[static_cast<size_t>(c.level)].GemPrizeUnlock > 0);
    const int count = GD().X2UnlockPlantRewardCount;
    plant->OnClaimBtn();
    AdvanceReal(0.5);
    EXPECT_EQ(GD().X2UnlockPlantRewardCount, count + 1) << "passing the video by grows the next offer";
  }
}

TEST_F(ResultPanelTest, TheFirstMergesPanelWaitsForTheTap) {
  Start(1);
  ClaimUnlockPlantPanel* plant = ui->ClaimUnlockPlantPanel;
  plant->SetupData(1);
  AdvanceReal(plant->TimeClose + 2);
  EXPECT_TRUE(plant->IsOpen) << "no countdown of its own";
  // The same panel set up for level 2 does close by itself, so the missing countdown belongs to
  // level 1 and not to the panel.
  plant->SetupData(2);
  AdvanceReal(plant->TimeClose + 1);
  EXPECT_FALSE(plant->IsOpen);
}

}  // namespace
