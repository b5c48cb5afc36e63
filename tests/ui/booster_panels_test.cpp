// The booster panels in the running game: uses from stock, video and gems, the time cap, the locks, the
// timer texts on the panels and the main screen, and the tutorials a first use leads to.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/platform.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/scripted_ads.h"
#include "ui/angry_panel.h"
#include "ui/auto_merge_panel.h"
#include "ui/double_rich_panel.h"
#include "ui/fast_gen_panel.h"
#include "ui/notice_ui.h"
#include "ui/slow_down_panel.h"
#include "ui/tutorial_controller.h"
#include "ui/ui_controller.h"

namespace {

// Uses the boosters in a running game through their panels and main-screen buttons, then checks
// stock, gems, remaining time and the flags in the saved record. Start seeds a veteran's record at
// a chosen stage and silences the zombies; the tests then set amounts through the store and press
// buttons or call panel methods. The store's timers are what panels, bars and main-screen texts
// display, so setting one is enough to check them all. Later tests follow a first use into the
// tutorials and look at the stage locks.
class BoosterPanelsTest : public ScriptedAdsTest {
 protected:
  void SetUp() override {
    ScriptedAdsTest::SetUp();
    Platform::SetReachabilityOverride(true);
  }
  void Start(int stage = 10) {
    GameData gd = Veteran();
    gd.CurrentStage = stage;
    // Puts a plant in slot 0, so there is one on the field for the angry booster to act on.
    gd.GridPlant[0] = 2;
    SeedRecord(gd);
    StartGame();
    Frames(2);
    // Clears the field and stops the spawner, so no wave can change gold, stage or plants while a
    // test moves the clock.
    field->DespawnEnemies();
    field->CSpawnEnemy.Stop();
    ui = UIController::Instance();
  }
  std::string Notice() { return NoticeUI::Instance()->LastNotice; }
  static float BarWidth(const Image* bar) { return RectTransform::Of(bar->gameObject())->size().x; }
  UIController* ui = nullptr;
};

TEST_F(BoosterPanelsTest, GemsAddAngryTimeUpToTheCapAndNotBeyond) {
  Start();
  AngryPanel* angry = ui->AngryPanel;
  store->SetGem(3);
  // One use adds 30 seconds and the cap is 150, so 120 is the highest time that still accepts a
  // use; 121 would end at 151 and is refused.
  store->SetTimeAngry(120);
  angry->OnOpenNormal();
  ASSERT_TRUE(angry->IsOpen);
  angry->OnBuy();
  EXPECT_EQ(store->Gem(), 0) << "exactly three gems buy it";
  EXPECT_EQ(store->TimeAngry(), 150);
  EXPECT_TRUE(GD().Angrying);
  EXPECT_TRUE(Slot(0)->CurrentPlant()->Angrying);
  EXPECT_FALSE(angry->IsOpen) << "paid with gems, the panel closes";

  store->SetGem(10);
  store->SetTimeAngry(121);
  angry->OnOpen(false);
  angry->OnBuy();
  EXPECT_EQ(Notice(), "Time limit");
  EXPECT_EQ(store->Gem(), 10);
  EXPECT_EQ(store->TimeAngry(), 121);
  // The cap is checked before the video is shown, so nobody watches one for nothing.
  angry->OnWatch();
  EXPECT_EQ(service->RewardedShows, 0) << "no video past the cap";

  store->SetTimeAngry(0);
  store->SetGem(2);
  angry->OnBuy();
  EXPECT_EQ(store->TimeAngry(), 0) << "two gems buy nothing";
  EXPECT_EQ(store->Gem(), 2);
}

TEST_F(BoosterPanelsTest, AHeldBoosterIsUsedFromTheButtonOnlyWhenItFitsUnderTheCap) {
  Start();
  AngryPanel* angry = ui->AngryPanel;
  store->SetBoostAngry(1);
  store->SetTimeAngry(121);
  // The same limit holds for stock: at 121 seconds the press opens the panel and the held booster
  // is kept.
  ui->BtnAngry->onClick.Invoke();
  EXPECT_TRUE(angry->IsOpen) << "over the cap: the paid panel";
  EXPECT_EQ(store->BoostAngry(), 1);
  angry->OnClose();
  AdvanceReal(0.5);

  store->SetTimeAngry(120);
  ui->BtnAngry->onClick.Invoke();
  EXPECT_FALSE(angry->IsOpen) << "a held booster is used without opening";
  EXPECT_EQ(store->BoostAngry(), 0);
  EXPECT_EQ(store->TimeAngry(), 150);
  EXPECT_FALSE(ui->GOTextAngryQty->activeSelf()) << "the badge follows the stock";
  EXPECT_TRUE(angry->GOEffectUse->activeSelf());
  // The use effect switches itself off; 1.1 s is enough for it to be gone.
  AdvanceReal(1.1);
  EXPECT_FALSE(angry->GOEffectUse->activeSelf());
}

TEST_F(BoosterPanelsTest, AWatchedVideoAddsTimeAndClosesAndOneClosedEarlyAddsNothing) {
  Start();
  DoubleRichPanel* rich = ui->DoubleRichPanel;
  ui->BtnDoubleRich->onClick.Invoke();
  ASSERT_TRUE(rich->IsOpen);
  ASSERT_TRUE(rich->BtnWatch->gameObject().activeSelf()) << "a video is ready";
  rich->BtnWatch->onClick.Invoke();
  // Closing early gives no time and leaves the panel open, so the same button can be tried again
  // below.
  service->CloseEarly();
  EXPECT_EQ(store->TimeDoubleRich(), 0);
  EXPECT_TRUE(rich->IsOpen);

  // Read after the early close, so the check below measures the finished video alone.
  const int shown = GD().AdsShowCount;
  rich->BtnWatch->onClick.Invoke();
  service->WatchToEnd();
  EXPECT_EQ(store->TimeDoubleRich(), 600);
  EXPECT_TRUE(GD().DoubleRiching);
  EXPECT_TRUE(GD().DoneDoubleRichTut);
  EXPECT_EQ(GD().AdsShowCount, shown + 1);
  EXPECT_FALSE(rich->IsOpen);
}

TEST_F(BoosterPanelsTest, FastGenerationWantsFourGemsAndHasNoTimeCap) {
  Start();
  FastGenPanel* fast = ui->FastGenPanel;
  ui->BtnFastGen->onClick.Invoke();
  ASSERT_TRUE(fast->IsOpen);
  store->SetGem(3);
  fast->OnBuy();
  // A refused purchase must leave the gems untouched, not just skip the effect.
  EXPECT_EQ(store->Gem(), 3) << "three gems do not buy fast generation";
  EXPECT_FALSE(field->FastGen);
  store->SetGem(4);
  fast->OnBuy();
  EXPECT_EQ(store->Gem(), 0);
  EXPECT_TRUE(field->FastGen);
  EXPECT_EQ(store->TimeFastGen(), 40);
  EXPECT_TRUE(GD().DoneFastGenTut);

  store->SetBoostFastGen(1);
  ui->BtnFastGen->onClick.Invoke();
  EXPECT_EQ(store->BoostFastGen(), 0) << "a held booster is used at once";
  EXPECT_FALSE(fast->IsOpen);
  // Two uses make 80 seconds; 79 is accepted because the timer may have ticked once in between.
  EXPECT_GE(store->TimeFastGen(), 79) << "a second use adds its time";
  // The tutorial comes in two stages: first the record is flagged, and about a second later the
  // step itself is on screen.
  AdvanceReal(4.1);
  EXPECT_TRUE(GD().ShowAutoMergeTut) << "the first use leads on to the auto-merge tutorial";
  AdvanceReal(1);
  EXPECT_TRUE(TutorialController::Instance()->IsCurrentTut("AutoMergeTut1"));
}

TEST_F(BoosterPanelsTest, TimerTextsOnThePanelsAndTheMainScreen) {
  struct Case {
    int seconds;
    BoosterPanel::Clock clock;
    const char* text;
  };
  // MinutesOfHour wraps at the hour, so 3600 reads "00:00", while TotalMinutes runs past 59 and
  // shows 6000 as "100:00". Negative time counts as zero.
  for (const Case& c :
       {Case{3600, BoosterPanel::Clock::MinutesOfHour, "00:00"},
        Case{3599, BoosterPanel::Clock::MinutesOfHour, "59:59"},
        Case{150, BoosterPanel::Clock::TotalMinutes, "02:30"},
        Case{6000, BoosterPanel::Clock::TotalMinutes, "100:00"},
        Case{6000, BoosterPanel::Clock::Hours, "01:40:00"}, Case{-4, BoosterPanel::Clock::Hours, "00:00:00"}})
    EXPECT_EQ(BoosterPanel::ClockText(c.seconds, c.clock), c.text) << c.seconds;

  Start();
  // No frame is run between setting a time and reading the texts: the setter itself has to refresh
  // both the panel and the main screen.
  store->SetTimeAngry(150);
  EXPECT_EQ(ui->AngryPanel->TxtTimeLeft->text, "02:30");
  EXPECT_EQ(ui->TxtAngryTime->text, "02:30");
  EXPECT_TRUE(ui->TxtAngryTime->gameObject().activeSelf());
  EXPECT_FALSE(ui->AngryPanel->TextAngry->activeSelf());
  store->SetTimeDoubleRich(6000);
  EXPECT_EQ(ui->TxtDoubleRichTime->text, "01:40:00");
  EXPECT_TRUE(ui->TxtDoubleRichTime->gameObject().parent()->activeSelf());
  store->SetTimeAutoMerge(3600);
  EXPECT_EQ(ui->TxtAutoMergeTime->text, "00:00");
  EXPECT_FLOAT_EQ(BarWidth(ui->AutoMergePanel->ImgProcess), BoosterPanel::kBarWidth);
  store->SetTimeAngry(75);
  // 75 of the 150-second cap is half the bar.
  EXPECT_FLOAT_EQ(BarWidth(ui->AngryPanel->ImgProcess), BoosterPanel::kBarWidth / 2);

  store->SetTimeAngry(0);
  EXPECT_FALSE(ui->TxtAngryTime->gameObject().activeSelf());
  EXPECT_TRUE(ui->AngryPanel->TextAngry->activeSelf());
}

TEST_F(BoosterPanelsTest, SlowDownSwitchesOffWithItsTimerRowAndZombiesWalkAgain) {
  Start();
  store->SetBoostSlowDown(1);
  ui->BtnSlowDown->onClick.Invoke();
  EXPECT_EQ(store->TimeSlowDown(), 60);
  EXPECT_TRUE(GD().SlowDowning);
  GameObject* row = ui->TxtSlowDownTime->gameObject().parent();
  EXPECT_TRUE(row->activeSelf());
  EXPECT_EQ(ui->TxtSlowDownTime->text, "01:00");
  // With one second left, the first tick hides the row and the second one clears SlowDowning, so
  // the flag outlasts the display by a tick.
  store->SetTimeSlowDown(1);
  store->UpdateTimer();
  EXPECT_FALSE(row->activeSelf());
  store->UpdateTimer();
  EXPECT_FALSE(GD().SlowDowning);
}

TEST_F(BoosterPanelsTest, TheFirstAngryUseRecordsTheStageAndLeadsToTheDoubleGoldTutorialOnce) {
  Start(4);
  // Two in stock: one for the first use and one for the later use that must not start the tutorial
  // again.
  GD().BoostAngry = 2;
  ui->BtnAngry->onClick.Invoke();
  EXPECT_EQ(GD().FirstTimeUseAngry, 4);
  EXPECT_TRUE(GD().DoneAngryTut);
  TutorialController* tut = TutorialController::Instance();
  // Stops just short of the five seconds; the next 0.2 s carries the clock past them.
  Advance(4.9);
  EXPECT_FALSE(tut->IsCurrentTut("DoubleRichTut1"));
  AdvanceReal(0.2);  // the step stops the game as it shows
  EXPECT_TRUE(tut->IsCurrentTut("DoubleRichTut1")) << "5 s of game time after the first use";
  tut->DoubleRichTut1Click();
  tut->DoubleRichTut2Click();
  EXPECT_TRUE(GD().DoneDoubleRichTut);
  AdvanceReal(1);  // the panel closes and the game runs again
  EXPECT_EQ(Time::timeScale(), 1);
  // Undoes the finished mark, so that a tutorial staying away can be put down to this not being
  // the first use. The changed stage likewise shows that FirstTimeUseAngry is not overwritten.
  GD().DoneDoubleRichTut = false;
  GD().CurrentStage = 6;
  ui->BtnAngry->onClick.Invoke();
  EXPECT_EQ(GD().FirstTimeUseAngry, 4);
  Advance(6);
  EXPECT_FALSE(tut->TutContentShowing()) << "later uses schedule nothing";
}

TEST_F(BoosterPanelsTest, SlowDownAndAutoMergeAreLockedBelowTheFastGiftStage) {
  Start(3);
  ui->BtnSlowDown->onClick.Invoke();
  SlowDownPanel* slow = ui->SlowDownPanel;
  ASSERT_TRUE(slow->IsOpen);
  EXPECT_EQ(slow->TxtUnlock->text, "Unlock at Stage 8");
  EXPECT_FALSE(slow->NotFree->activeSelf());
  EXPECT_FALSE(slow->TextSlowDown->activeSelf()) << "no not-running label while locked";
  slow->OnClose();
  AdvanceReal(0.5);

  // The tutorial's free use works while locked.
  ui->AutoMergePanel->OnOpen(true);
  EXPECT_TRUE(ui->AutoMergePanel->Free->activeSelf());
  ui->AutoMergePanel->BtnAutoMergeFree->onClick.Invoke();
  EXPECT_EQ(store->TimeAutoMerge(), 300);
  EXPECT_TRUE(GD().AutoMergeing && GD().DoneAutoMergeTut);

  // The stage is still 3, so it is the finished fast-generation tutorial that lifts the lock here.
  GD().DoneFastGenTut = true;
  ui->BtnSlowDown->onClick.Invoke();
  EXPECT_EQ(slow->TxtUnlock->text, "");
  EXPECT_TRUE(slow->NotFree->activeSelf());
}

TEST_F(BoosterPanelsTest, ABarWithNoCapStaysEmpty) {
  Start();
  // With a cap of zero the filled share would be a division by zero; the bar is expected to have
  // width 0, whichever way the panel is opened.
  GamePlayResource::Instance()->BoosterConfig.AngryMaxTime = 0;
  store->SetTimeAngry(10);
  ui->AngryPanel->OnOpen(false);
  ui->AngryPanel->OnOpenNormal();
  EXPECT_EQ(BarWidth(ui->AngryPanel->ImgProcess), 0.0f);
}

}  // namespace
