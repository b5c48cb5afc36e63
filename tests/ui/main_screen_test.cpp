// The main screen on the real scene: counters and their fly-in, the quick-buy button, the button locks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input_queue.h"
#include "engine/launch_settings.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "player/tool_helper.h"
#include "shell/loading_controller.h"
#include "tests/support/game_fixture.h"
#include "ui/drone_panel.h"
#include "ui/locked_button_look.h"
#include "ui/money_tree_panel.h"
#include "ui/notice_ui.h"
#include "ui/ui_controller.h"

namespace {

// Runs the real main scene and compares its counters, buttons and locks with the stored player
// data. Start writes the record first, since the screen is built from it, then gives the start-up
// routine time to finish. Counter changes play out over many frames, and the buy button refreshes
// a little after a change, so tests let real time pass before reading either. Tests that need
// several starting records end and restart the game inside their loops, after which earlier
// pointers into the screen must not be used.
class MainScreenTest : public GameTest {
 protected:
  // A veteran with no plants, so no zombie dies and no gold arrives unasked.
  void Start(GameData gd) {
    SeedRecord(gd);
    StartGame();
    ui = UIController::Instance();
    Frames(3);  // the start-up routine's frames
    AdvanceReal(0.1);
  }
  // Real time until the counter's fly-ins are over, with every value it showed on the way.
  std::vector<double> WatchGold(double seconds) {
    std::vector<double> shown;
    // Steps one frame at a time and records a value only when it differs from the last one. The
    // result is therefore the list of distinct steps, and its first entry is what the counter
    // showed after the first frame.
    for (int i = 0; i < FramesFor(seconds); ++i) {
      Frames(1);
      if (shown.empty() || shown.back() != ui->LastGold) shown.push_back(ui->LastGold);
    }
    return shown;
  }
  int PlantCount() {
    int count = 0;
    // The comparison gives a bool that adds 0 or 1, so the sum is the number of occupied slots
    // among the twelve.
    for (int i = 0; i < 12; ++i) count += Slot(i)->CurrentPlant() != nullptr;
    return count;
  }
  Vector2 ScreenOf(const Transform& transform) {
    // The layout is forced first, because a position read before it could be out of date and the
    // simulated tap would miss the button.
    Canvas::ForceUpdateCanvases();
    return Camera::MainView().WorldToScreen(transform.position()).xy();
  }

  UIController* ui = nullptr;
};

TEST_F(MainScreenTest, AGainFliesInCoinByCoinAndEndsOnTheStoredValue) {
  Start(Veteran());
  ui->AddGold(100, {0, -2, 0}, true, false, {});
  EXPECT_EQ(ui->LastGold, 1000) << "the counter waits for the coins";
  std::vector<double> shown = WatchGold(1.9);
  ASSERT_GE(shown.size(), 5u);
  // The first step reveals the size of one share. 100 gold split over five coins gives 20 each,
  // and over six coins about 16.67, so both are accepted.
  const double share = shown[1] - 1000;
  EXPECT_TRUE(std::abs(share - 20) < 1e-9 || std::abs(share - 100.0 / 6) < 1e-9) << share;
  // Coins landing in the same frame move it by a whole number of shares.
  for (size_t i = 1; i + 1 < shown.size(); ++i) {
    // Dividing a step by the share gives the number of coins that landed in that frame: a step of
    // 40 at 20 each is 2. The loop stops before the last step, which is checked by its exact end
    // value instead.
    const double coins = (shown[i] - shown[i - 1]) / share;
    EXPECT_GE(coins, 1 - 1e-9);
    EXPECT_NEAR(coins, std::round(coins), 1e-9);
  }
  EXPECT_EQ(shown.back(), 1100);
  EXPECT_EQ(ui->TxtGold->text, ToolHelper::FormatDouble(1100));
}

TEST_F(MainScreenTest, ASpendShowsAtOnce) {
  Start(Veteran());
  // A drop in gold has no coins to wait for, so the counter is read without letting a frame pass.
  store->SetGold(400);
  EXPECT_EQ(ui->LastGold, 400);
  EXPECT_EQ(ui->TxtGold->text, ToolHelper::FormatDouble(400));
}

TEST_F(MainScreenTest, TwoGainsInARowEndExactAndStayExact) {
  Start(Veteran());
  ui->AddGold(100, {0, -2, 0}, true, false, {});
  Frames(1);
  // The second gain starts one frame after the first, while the first one's coins are still on
  // their way, so the two fly-ins overlap.
  ui->AddGold(60, {1, -2, 0}, false, false, {});
  std::vector<double> shown = WatchGold(1.9);
  // The last value is left out of the order check, since the counter may be corrected when the
  // fly-in ends. The exact total, 1000 + 100 + 60 = 1160, is checked separately.
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end() - 1)) << "coins only ever add";
  EXPECT_EQ(ui->LastGold, 1160);
  // Two more seconds would reveal a late coin that still adds its share after the counter has
  // settled.
  AdvanceReal(2);
  EXPECT_EQ(ui->LastGold, 1160);
  EXPECT_EQ(ui->TxtGold->text, ToolHelper::FormatDouble(1160));
}

TEST_F(MainScreenTest, GemsFlyInToo) {
  Start(Veteran());
  ui->AddGem(30, {}, true);
  // Like gold, the gem counter keeps its old value until the gems arrive.
  EXPECT_EQ(ui->LastGem, 0);
  AdvanceReal(2.5);
  EXPECT_EQ(ui->LastGem, 30);
  EXPECT_EQ(ui->TxtGem->text, "30");
}

TEST_F(MainScreenTest, QuickBuyOffersTheHighestLevelOnSale) {
  GameData gd = Veteran();
  gd.LabResearch.Manual.Level = 3;
  gd.HighestPlantLevel = 20;
  Start(gd);
  const int onSale = store->HighestCanBuyLevelPlant();
  // A level above 0 is required here, as otherwise the test could not tell this offer from the
  // default level 0.
  ASSERT_GT(onSale, 0);
  EXPECT_EQ(ui->plantIndexBtnQuickBuy, onSale);
  EXPECT_EQ(ui->plantPriceQuickBuy, field->PlantPrice(onSale));
  EXPECT_EQ(ui->TxtQuickBuyPlantCost->text, ToolHelper::FormatDouble(field->PlantPrice(onSale)));
}

TEST_F(MainScreenTest, WithNothingOnSaleQuickBuyOffersTheQuickBuyLevel) {
  GameData gd = Veteran();
  gd.HighestPlantLevel = 69;
  Start(gd);
  // Without research conditions the shop sells the manual research level: 0 here.
  GamePlayResource::Instance()->LabResearchDatabase.Manual.conditionLevel.clear();
  ASSERT_EQ(store->HighestCanBuyLevelPlant(), 0);
  const int quick = store->QuickBuyLevelPlant();
  ASSERT_GT(quick, 0);
  // The research table was changed behind the screen's back, so the button must be told to
  // refresh. The refresh is delayed, hence the wait before reading it.
  ui->OnUpdateBtnAddPlant();
  AdvanceReal(0.1);
  EXPECT_EQ(ui->plantIndexBtnQuickBuy, quick);
  EXPECT_EQ(ui->plantPriceQuickBuy, field->PlantPrice(quick));
  EXPECT_EQ(ui->ImgQuickBuyPlantIcon->sprite, "icon_plant_" + std::to_string(quick));
}

TEST_F(MainScreenTest, TwoQuickBuysInOneFramePayTheFirstAndTheRaisedPrice) {
  Start(Veteran());
  // The expected sum below uses the prices of level 0, so the test first makes sure that this is
  // the level on offer.
  ASSERT_EQ(ui->plantIndexBtnQuickBuy, 0);
  ui->OnAddPlant();
  ui->OnAddPlant();
  EXPECT_EQ(GD().PlantBuyCount[0], 2);
  // The first plant costs 100 and raises the price to about 107, which the second call must pay
  // although no frame has refreshed the button. About 793 gold is left.
  EXPECT_EQ(store->Gold(), 1000 - 100 - 107.00000524520874);
  AdvanceReal(0.1);
  EXPECT_EQ(ui->plantPriceQuickBuy, field->PlantPrice(0)) << "the button shows the price of the third";
}

TEST_F(MainScreenTest, TheBuyButtonIsInteractableExactlyWhenAffordable) {
  Start(Veteran());
  const double price = field->PlantPrice(0);
  // Gold exactly equal to the price is the boundary case and must still allow the buy. One less
  // must not.
  store->SetGold(price);
  AdvanceReal(0.1);
  EXPECT_TRUE(ui->BtnAddPlant->interactable);
  store->SetGold(price - 1);
  EXPECT_TRUE(ui->BtnAddPlant->interactable) << "refreshed 0.05 s later";
  AdvanceReal(0.1);
  EXPECT_FALSE(ui->BtnAddPlant->interactable);
}

TEST_F(MainScreenTest, TheBuyButtonStaysOffUntilTheFirstGameTutorialIsDone) {
  GameData gd = Veteran();
  gd.Gold = 1e6;
  Start(gd);
  // Cleared only after the start, so the screen comes up as for a veteran and just the buy
  // button's own condition changes. With a million gold, price cannot be the reason it stays off.
  GD().DoneHardTut = false;  // as while the guided tutorial runs
  ui->OnUpdateBtnAddPlant();
  AdvanceReal(0.1);
  EXPECT_FALSE(ui->BtnAddPlant->interactable);
}

TEST_F(MainScreenTest, TheLoadingOverlayCoversTheScreenUntilItIsLaidOut) {
  SeedRecord(Veteran());
  ASSERT_TRUE(engine->Scenes().LoadSceneNow(kFirstScene));
  // Goes frame by frame and stops as soon as the main screen exists, so that the short time with
  // the overlay up is not skipped. The count of frames for 30 s keeps a failed load from looping
  // forever.
  for (int i = 0; i < FramesFor(30) && !UIController::Find(); ++i) Frames(1);  // the splash
  // Remembers that the overlay was seen at least once. Without it the checks inside the loop could
  // be skipped altogether and the test would still pass.
  bool covered = false;
  for (int i = 0; i < 12; ++i) {
    Frames(1);
    auto* main = UIController::Find();
    if (main && main->LoadingController && main->LoadingController->activeSelf()) {
      covered = true;
      EXPECT_TRUE(main->TxtGold->text == "0" || main->TxtGold->text.empty()) << "not yet laid out";
      const std::string& shown = main->LoadingController->GetComponent<LoadingController>()->Txt->text;
      // Searching backwards from position 0 can match only at the start, so this tests for the
      // prefix and allows anything after it.
      EXPECT_EQ(shown.rfind("Loading", 0), 0u) << "in English: " << shown;
    }
  }
  ui = UIController::Instance();
  ASSERT_NE(ui->LoadingController, nullptr);
  EXPECT_TRUE(covered);
  EXPECT_FALSE(ui->LoadingController->activeSelf());
  EXPECT_EQ(ui->TxtGold->text, "1 K");
}

TEST_F(MainScreenTest, AFlyInReportsEachArrivalThenItsEnd) {
  Start(Veteran());
  std::vector<std::string> events;
  // The callback for the end is passed before the one for each item. Both write to one list, which
  // therefore shows their order: three arrivals, then one end.
  ui->SpawnSomething(
      ui->SrIconAngry, 3, 1.5f, {0, -3}, {3, 6}, [&] { events.push_back("done"); },
      [&] { events.push_back("item"); }, true, false);
  AdvanceReal(3);
  EXPECT_EQ(events, (std::vector<std::string>{"item", "item", "item", "done"}));
}

TEST_F(MainScreenTest, ATapOnTheQuickBuyButtonBuysALevelZeroPlant) {
  Start(Veteran());
  const double price = field->PlantPrice(0);
  ASSERT_TRUE(ui->BtnAddPlant->interactable);
  const Vector2 at = ScreenOf(ui->BtnAddPlant->transform());
  // Press and release are sent in separate frames, so the input code sees a whole tap at the
  // button's place on the screen.
  Input::PushPointerDown(at);
  Frames(1);
  Input::PushPointerUp(at);
  Frames(1);
  // The count is asserted before slot 0 is read, since that slot's plant would be null if the tap
  // had bought nothing.
  ASSERT_EQ(PlantCount(), 1);
  EXPECT_EQ(Slot(0)->CurrentPlant()->Level, 0);
  EXPECT_EQ(store->Gold(), 1000 - price);
}

TEST_F(MainScreenTest, APressOnTheDisabledBuyButtonOffersPlantsWhenGoldIsShort) {
  GameData gd = Veteran();
  gd.Gold = 10;
  Start(gd);
  ASSERT_FALSE(ui->BtnAddPlant->interactable);
  // Each press opens one of the two offers, either of them by chance.
  int drone = 0, tree = 0;
  // If both offers are equally likely, two or fewer of one kind in twenty presses happens about
  // once in 2500 runs, so chance rarely fails the checks after the loop.
  for (int i = 0; i < 20; ++i) {
    ui->OnBuyPlantDisable();
    const bool droneOpen = ui->DronePanel->IsOpen, treeOpen = ui->MoneyTreePanel->IsOpen;
    // Two unequal bools mean that exactly one of the panels is open, which rules out both and
    // neither.
    ASSERT_NE(droneOpen, treeOpen) << i;
    drone += droneOpen, tree += treeOpen;
    (droneOpen ? static_cast<PanelUIController*>(ui->DronePanel) : ui->MoneyTreePanel)->OnClose();
    // Lets the closing panel finish before the next press, so the rounds do not run into each
    // other.
    AdvanceReal(0.4);
  }
  EXPECT_GT(drone, 2);
  EXPECT_GT(tree, 2);

  store->SetGold(1e9);
  ui->OnBuyPlantDisable();
  EXPECT_FALSE(ui->DronePanel->IsOpen || ui->MoneyTreePanel->IsOpen) << "enough gold: no offer";
}

TEST_F(MainScreenTest, AFullGridRefusesTheBuyWithoutCharging) {
  Start(Veteran());
  // AddPlant reports failure once no slot is left, which ends the loop. Plants added this way cost
  // nothing, so the gold must still be 1000 after the refused buy.
  while (field->AddPlant(PlantShowUpType::Straight, 0, false)) {
  }
  ui->OnAddPlant();
  EXPECT_EQ(NoticeUI::Instance()->LastNotice, "Not enough space!");
  EXPECT_EQ(store->Gold(), 1000);
}

TEST_F(MainScreenTest, LabAndMissionsUnlockByStage) {
  struct Case {
    int stage;
    bool lab;
    const char* labText;
    bool missions;
    const char* missionText;
  };
  // CurrentStage counts from 0 while the labels count from 1: index 5 is stage 6, where the lab
  // opens, and index 13 is stage 14, where missions open. The rows sit on both sides of each
  // boundary.
  const Case cases[] = {
      {4, false, "Unlock at stage 6", false, "Unlock at stage 14"},
      {5, true, "LAB", false, "Unlock at stage 14"},
      {12, true, "LAB", false, "Unlock at stage 14"},
      {13, true, "LAB", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    GameData gd = Veteran();
    gd.CurrentStage = c.stage;
    Start(gd);
    EXPECT_EQ(ui->BtnLab->interactable, c.lab);
    EXPECT_EQ(ui->TxtBtnLab->text, c.labText);
    // The ads icon belongs to the open lab button and goes with its lock.
    EXPECT_EQ(ui->GOAdsIcon->activeSelf(), c.lab);
    EXPECT_EQ(ui->BtnMission->interactable, c.missions);
    EXPECT_EQ(ui->TxtBtnMissionUnlock->text, c.missionText);
    EXPECT_EQ(ui->GOTextBtnMission->activeSelf(), c.missions);
    TearDown();
    SetUp();
  }
}

TEST_F(MainScreenTest, APressOnTheLockedMissionsButtonSaysWhenItOpens) {
  Start(Veteran());
  const Vector2 at = ScreenOf(ui->BtnMission->transform());
  Input::PushPointerDown(at);
  Frames(1);
  Input::PushPointerUp(at);
  Frames(1);
  EXPECT_EQ(NoticeUI::Instance()->LastNotice, "Missions is unlock at stage 14");
}

TEST_F(MainScreenTest, LockedButtonsLookAlikeAndAPressSaysWhenTheyOpen) {
  struct Case {
    const char* name;
    // Pointers to members are kept rather than the buttons themselves, because each stage in the
    // loop builds a new UIController and they can be applied to whichever one is current.
    Button* UIController::*button;
    LockedButtonLook* UIController::*look;
    const char* notice;
  };
  const Case cases[] = {
      {"lab", &UIController::BtnLab, &UIController::LockLab, "Unlock at stage 6"},
      {"missions", &UIController::BtnMission, &UIController::LockMission, "Missions is unlock at stage 14"},
      {"fast generation", &UIController::BtnFastGen, &UIController::LockFastGen, "Unlock at Stage 8"},
      {"auto-merge", &UIController::BtnAutoMerge, &UIController::LockAutoMerge, "Unlock at Stage 8"},
  };
  auto press = [this](Button* button) {
    // Emptied first, so a press that says nothing returns an empty text and not the notice of an
    // earlier button.
    NoticeUI::Instance()->LastNotice.clear();
    const Vector2 at = ScreenOf(button->transform());
    Input::PushPointerDown(at);
    Frames(1);
    Input::PushPointerUp(at);
    Frames(1);
    return NoticeUI::Instance()->LastNotice;
  };
  // At index 0 all four buttons are locked. Index 13 is stage 14, the latest of their opening
  // stages, so all four are open.
  for (int stage : {0, 13}) {
    GameData gd = Veteran();
    gd.CurrentStage = stage;
    Start(gd);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << " at stage index " << stage);
      Button* button = ui->*c.button;
      LockedButtonLook* look = ui->*c.look;
      ASSERT_TRUE(button && look);
      const bool locked = stage == 0;
      EXPECT_EQ(look->Locked(), locked);
      EXPECT_EQ(look->GOPadlock->activeSelf(), locked);
      EXPECT_EQ(button->interactable, !locked);
      // Each graphic in the look's list must turn grey with the lock and get its colour back
      // without it.
      for (Graphic* g : look->Greyed) EXPECT_EQ(g->IsGrey(), locked);
      if (locked) {
        EXPECT_EQ(press(button), c.notice);
      }
    }
    TearDown();
    SetUp();
  }
}

TEST_F(MainScreenTest, UnlockingGivesBackOnlyWhatTheLockTook) {
  Start(Veteran());
  LockedButtonLook* look = ui->LockAutoMerge;
  // First round: the button was usable when it was locked, so unlocking makes it usable again.
  look->SetLocked(true, "later");
  EXPECT_FALSE(ui->BtnAutoMerge->interactable);
  look->SetLocked(false);
  EXPECT_TRUE(ui->BtnAutoMerge->interactable);
  ui->BtnAutoMerge->interactable = false;  // switched off by someone else, say a tutorial
  // Second round: the button was already off when the lock came, so unlocking must leave it off.
  // An unlock that simply switched the button on would undo the other owner's choice.
  look->SetLocked(true, "later");
  look->SetLocked(false);
  EXPECT_FALSE(ui->BtnAutoMerge->interactable);
}

TEST_F(MainScreenTest, FastGenerationOpensAtStageEightOrWithBoostersTimeOrTheTutorial) {
  struct Case {
    int stage, boosters, time;
    bool tutorial, open;
  };
  // Index 6 is stage 7, one short of the opening stage, and index 7 is stage 8. The last two rows
  // stay at index 6 and open the button by two boosters or by the finished tutorial alone.
  const Case cases[] = {
      {6, 0, 0, false, false}, {7, 0, 0, false, true}, {6, 2, 0, false, true}, {6, 0, 0, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stage << " " << c.boosters << " " << c.tutorial);
    GameData gd = Veteran();
    gd.CurrentStage = c.stage;
    gd.BoostFastGen = c.boosters;
    gd.DoneFastGenTut = c.tutorial;
    Start(gd);
    EXPECT_EQ(ui->ImgBtnFastGen1->IsGrey(), !c.open);
    EXPECT_EQ(ui->TxtBtnFastGenUnlock->text, c.open ? "" : "Unlock at stage 8");
    EXPECT_EQ(ui->GOTextBtnFastGen->activeSelf(), c.open);
    // The quantity mark depends on owning boosters and not on the button being open, so it stays
    // hidden at index 7 with none.
    EXPECT_EQ(ui->GOTextFastGenQty->activeSelf(), c.boosters > 0);
    TearDown();
    SetUp();
  }
}

TEST_F(MainScreenTest, TheBattlefieldWritesTheStageLabels) {
  GameData gd = Veteran();
  gd.CurrentStage = 2;
  Start(gd);
  AdvanceReal(0.5);  // the stage starts a moment after loading
  // Stage index 2 is shown as 3, with 2 before it and 4 after it.
  EXPECT_EQ(ui->TxtStageCurrent, "3");
  EXPECT_EQ(ui->TxtStageBefore, "2");
  EXPECT_EQ(ui->TxtStageAfter, "4");
  EXPECT_EQ(ui->TxtStagesTimeline[2]->text, "3") << "the timeline shows the stage";
  // TxtWave holds both a value and the label that shows it. The two must agree, and the next check
  // makes sure they do not agree merely by being empty.
  EXPECT_EQ(ui->TxtWave.Label->text, ui->TxtWave.Value);
  EXPECT_FALSE(ui->TxtWave.Value.empty());
}

TEST_F(MainScreenTest, LockingTheMainButtonsSparesTheMissionsButton) {
  GameData gd = Veteran();
  // Index 13 opens the missions button, so if it were found off after the call below, the stage
  // lock could not be the cause.
  gd.CurrentStage = 13;
  Start(gd);
  ui->DisableAllButtons();
  EXPECT_FALSE(ui->BtnLab->interactable);
  EXPECT_FALSE(ui->BtnAddPlant->interactable);
  EXPECT_TRUE(ui->BtnMission->interactable);
  ui->EnableAllButtons();
  // The buy button comes back through its delayed refresh, so it is read only after a short wait.
  AdvanceReal(0.1);
  EXPECT_TRUE(ui->BtnLab->interactable);
  EXPECT_TRUE(ui->BtnAddPlant->interactable);
}

TEST_F(MainScreenTest, TheTestZoneShowsOnlyOnListedDevicesInDeveloperMode) {
  Start(Veteran());
  EXPECT_FALSE(ui->GOTestZone->activeSelf());
  GamePlayResource::Instance()->TestDevice = {"someone-else", Platform::DeviceUniqueIdentifier()};
  // The device list and the developer setting were changed after the screen had started, so its
  // start-up is run again to take them into account.
  ui->StartUI();
  Frames(3);
  EXPECT_FALSE(ui->GOTestZone->activeSelf()) << "a listed device alone is not enough";
  engine->GetService<LaunchSettings>().dev = true;
  ui->StartUI();
  Frames(3);
  EXPECT_TRUE(ui->GOTestZone->activeSelf());
}

}  // namespace
