// Start of play and the grid slots: set-up, saved plants, free slots, prices, buy pacing and unlocking.
#include <gmock/gmock.h>

#include "ads/demo_mediation_service.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/ui/text.h"
#include "tests/support/game_fixture.h"
#include "ui/notice_ui.h"
#include "ui/tutorial_controller.h"
#include "ui/ui_controller.h"
#include "ui/unlock_slot_panel.h"

namespace {

// These tests start the game from a saved record, or from none for a new player, and read the
// result off the slots, the plants and the record. The slot tests then call OnBuy with a chosen
// purse and timer, and the pot tests let time run across the opening and discarding delays. A
// record must be seeded before StartGame. A test that plays several games makes a new engine and
// installs the game in it before seeding again.
class GameStartTest : public GameTest {};

TEST_F(GameStartTest, ANewPlayerGetsFiveOpenSlotsAndTheTutorialButNoPlants) {
  // No record is seeded, which is what makes this a new player.
  StartGame();
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(Slot(i)->ID, i);
    // Slots 0 to 4 are open, and of the rest only slot 5, the next in line, can be bought.
    EXPECT_EQ(Slot(i)->Locked, i >= 5) << i;
    EXPECT_EQ(Slot(i)->CanBuy, i == 5) << i;
    EXPECT_EQ(Slot(i)->CurrentPlant(), nullptr);
  }
  EXPECT_TRUE(TutorialController::Instance()->HardTutStarted);
  EXPECT_EQ(Slot(5)->TxtPrice->text, "100");
  EXPECT_EQ(Slot(7)->TxtPrice->text, "10.56 K");
}

TEST_F(GameStartTest, SavedPlantsComeBackOnTheirSlotsWithoutPots) {
  GameData gd = Veteran();
  gd.GridPlant[0] = 3;
  gd.GridPlant[2] = 7;
  SeedRecord(gd);
  StartGame();
  PlantController* a = Slot(0)->CurrentPlant();
  PlantController* b = Slot(2)->CurrentPlant();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->Level, 3);
  EXPECT_EQ(b->Level, 7);
  EXPECT_FALSE(a->IsPot);
  // Levels count from 0 inside and from 1 on the label, so 3 reads "Level 4".
  EXPECT_EQ(a->TxtLevel->text, "Level 4");
  EXPECT_EQ(a->SkillType, PlantSkillType::Slow);
  EXPECT_EQ(b->SkillType, PlantSkillType::Double);
  EXPECT_EQ(Slot(1)->CurrentPlant(), nullptr);
  EXPECT_FALSE(TutorialController::Instance()->HardTutStarted);
}

TEST_F(GameStartTest, TheFreeSlotIsTheFirstEmptyUnlockedOne) {
  SeedRecord(Veteran());
  StartGame();
  field->AddPlant(PlantShowUpType::Straight, 0, 0, false);
  field->AddPlant(PlantShowUpType::Straight, 0, 1, false);
  EXPECT_EQ(field->GetFreeGridPlant(), Slot(2));
  // This fills slots 2 to 4, the last of the five open ones.
  for (int i = 2; i < 5; ++i) field->AddPlant(PlantShowUpType::Straight, 0, i, false);
  EXPECT_EQ(field->GetFreeGridPlant(), nullptr) << "locked slots are never free";
  // Without a slot number, AddPlant looks for a free slot itself and gives a false result when
  // there is none.
  EXPECT_FALSE(field->AddPlant(PlantShowUpType::Shop, 0, true));
  AdvanceReal(0.2);
  EXPECT_EQ(GD().PlantBuyCount[0], 0) << "a buy that found no space is not counted";
}

TEST_F(GameStartTest, GoldBuysRaiseThePriceBySinglePrecisionGrowth) {
  SeedRecord(Veteran());
  StartGame();
  EXPECT_EQ(field->PlantPrice(0), 100.0);
  ASSERT_TRUE(field->AddPlant(PlantShowUpType::Shop, 0, true));
  EXPECT_EQ(GD().PlantBuyCount[0], 1) << "counted before the buyer pays";
  // The growth factor is a float, and 1.07 as a float is 1.0700000524520874, so 100 becomes this
  // value. With a factor in double precision the exact comparison would fail.
  EXPECT_EQ(field->PlantPrice(0), 107.00000524520874);
  ASSERT_TRUE(field->AddPlant(PlantShowUpType::Shop, 0, true));
  EXPECT_EQ(GD().PlantBuyCount[0], 2) << "a second buy in the same frame counts too";
  AdvanceReal(0.2);
  EXPECT_EQ(GD().PlantBuyCount[0], 2) << "and nothing is counted twice later";
  EXPECT_EQ(field->PlantPrice(1), 1600.0);
  // The count is set by hand to see one step of growth at level 1, where the factor is 1.17 as a
  // float: 1600 times it falls just short of 1872.
  GD().PlantBuyCount[1] = 1;
  EXPECT_EQ(field->PlantPrice(1), 1871.99993133544921875);
  EXPECT_EQ(GD().GridPlant[0], 0) << "the grid is written into the record";
}

TEST_F(GameStartTest, EverySecondGoldBuyAsksForAnInterstitialFromTheThirdStage) {
  GameData gd = Veteran();
  gd.SlotUnlockedCount = 12;
  gd.CurrentStage = 2;
  SeedRecord(gd);
  // No interstitial ever loads, so every attempt that reaches the ads says so.
  StartGame(
      [] { dynamic_cast<DemoMediationService&>(*MediationService::Find()).Settings.Fill = AdsFill::Never; });
  // Equal bounds leave no room for chance: every second buy is an attempt, so four buys give two.
  GamePlayResource::Instance()->AdsConfig.MinNumberBuyPlant = 2;
  GamePlayResource::Instance()->AdsConfig.MaxNumberBuyPlant = 2;
  // A frame apart, as two attempts in one instant count as one.
  log.Clear();
  for (int i = 0; i < 4; ++i) {
    field->AddPlant(PlantShowUpType::Shop, 0, true);
    Frames(1);
  }
  EXPECT_EQ(field->PlantBuyCount(), 0);
  int asked = 0;
  // The comparison adds 1 for each matching line.
  for (auto& line : log.Lines()) asked += line.text == "No Interestitial Ads to show";
  EXPECT_EQ(asked, 2);

  log.Clear();
  // Stages count from 0, so 2 above was the third stage and 1 is the second, where no ad is asked
  // for.
  GD().CurrentStage = 1;
  for (int i = 0; i < 2; ++i) {
    field->AddPlant(PlantShowUpType::Shop, 0, true);
    Frames(1);
  }
  EXPECT_FALSE(log.Contains("No Interestitial Ads to show"));
  EXPECT_EQ(field->PlantBuyCount(), 0) << "the count still resets";
}

TEST_F(GameStartTest, PricesBelowOneHundredAreGemsAndZeroIsFree) {
  SeedRecord(Veteran());
  StartGame();
  auto& prices = GamePlayResource::Instance()->UnlockSlotCost.Price;
  struct Case {
    double price;
    UnlockType type;
  };
  // 100 and 99 sit on either side of the limit. Zero lies below it as well but is an exception and
  // counts as gold.
  for (Case c : {Case{100, UnlockType::Gold}, Case{99, UnlockType::Gem}, Case{0, UnlockType::Gold},
                 Case{1500, UnlockType::Gold}, Case{20, UnlockType::Gem}}) {
    prices[6] = c.price;
    // The type is worked out from the price during set-up, so the slot is set up again after each
    // change.
    Slot(6)->SetupData(6);
    EXPECT_EQ(Slot(6)->UnlockType, c.type) << c.price;
  }
}

class SlotUnlockTest : public GameTest {
 protected:
  // The timer value holds the seconds left when positive, 0 when finished and -1 when not started;
  // -2 and -3 count as prepaid. Slots are numbered from 0, so with 5 unlocked the next one to buy
  // is slot 5.
  void StartWith(int unlocked, int timeUnlockSlot, double gold, int gems) {
    GameData gd = Veteran();
    gd.SlotUnlockedCount = unlocked;
    gd.TimeUnlockSlot = timeUnlockSlot;
    gd.Gold = gold;
    gd.Gem = gems;
    SeedRecord(gd);
    StartGame();
  }
};

TEST_F(SlotUnlockTest, AGoldSlotNotStartedOpensTheUnlockPanel) {
  StartWith(5, -1, 5000, 0);
  Slot(5)->OnBuy();
  EXPECT_TRUE(UIController::Instance()->UnlockSlotPanel->IsOpen);
  EXPECT_EQ(GD().SlotUnlockedCount, 5);
  // The gold is enough to look tempting but stays untouched, because OnBuy only opens the panel
  // here.
  EXPECT_EQ(GD().Gold, 5000);
}

TEST_F(SlotUnlockTest, ARunningTimerOpensThePanelOnlyFromSixUnlockedSlots) {
  StartWith(5, 20, 0, 0);
  Slot(5)->OnBuy();
  EXPECT_FALSE(UIController::Instance()->UnlockSlotPanel->IsOpen);
  // A second game in the same test needs its own engine, with the game installed, before a new
  // record is seeded.
  StartEngine();
  InstallGame(*engine);
  StartWith(6, 200, 0, 0);
  Slot(6)->OnBuy();
  EXPECT_TRUE(UIController::Instance()->UnlockSlotPanel->IsOpen);
}

TEST_F(SlotUnlockTest, AFinishedOrPrepaidTimerOpensWithoutPaymentOrAPurseCheck) {
  for (int state : {0, -2, -3}) {
    StartEngine();
    InstallGame(*engine);
    StartWith(5, state, 0, 0);
    Slot(5)->OnBuy();
    EXPECT_EQ(GD().SlotUnlockedCount, 6) << state;
    // The timer goes back to "not started", so the slot after this one does not inherit a finished
    // wait.
    EXPECT_EQ(GD().TimeUnlockSlot, -1) << state;
    EXPECT_EQ(GD().Gold, 0) << state;
    EXPECT_FALSE(Slot(5)->Locked);
    EXPECT_TRUE(Slot(6)->CanBuy);
    EXPECT_FALSE(log.Contains("Not enough gold!"));
  }
}

TEST_F(SlotUnlockTest, AGemSlotPaysWithGemsAndOpensAtOnce) {
  StartWith(8, -1, 0, 25);
  Slot(8)->OnBuy();
  // The slot costs 20 gems, so 25 leaves 5. In the next test 5 gems fall short and stay as they
  // are.
  EXPECT_EQ(GD().Gem, 5);
  EXPECT_EQ(GD().SlotUnlockedCount, 9);
  EXPECT_EQ(GD().TimeUnlockSlot, -1);
  EXPECT_TRUE(Slot(9)->CanBuy);
}

TEST_F(SlotUnlockTest, TooFewGemsBuyNothing) {
  StartWith(8, -1, 0, 5);
  Slot(8)->OnBuy();
  EXPECT_EQ(GD().Gem, 5);
  EXPECT_EQ(GD().SlotUnlockedCount, 8);
}

TEST_F(SlotUnlockTest, ALaterSlotSaysWhichOneComesFirst) {
  StartWith(5, -1, 0, 0);
  Slot(7)->OnBuy();
  // The message counts slots from 1, so it calls slot 5 "slot 6".
  EXPECT_EQ(NoticeUI::Instance()->LastNotice, "You must unlock slot 6 first!");
  Slot(2)->OnBuy();
  EXPECT_EQ(NoticeUI::Instance()->LastNotice, "You must unlock slot 6 first!") << "an open slot does nothing";
}

TEST_F(SlotUnlockTest, TheTimerLabelCountsWhatIsLeft) {
  StartWith(5, 3725, 0, 0);
  EXPECT_TRUE(Slot(5)->GOTextTimeWait->activeSelf());
  EXPECT_FALSE(Slot(5)->GOLock->activeSelf());
  // 3725 seconds are 3600 + 2 * 60 + 5. The label puts a space before the formatted time.
  EXPECT_EQ(Slot(5)->TxtTimeLeft->text, " 1h 2m 5s");
  struct Case {
    int seconds;
    const char* text;
  };
  // 90061 is a day, an hour, a minute and a second, but from a day upwards the seconds are
  // dropped. Units above the largest one are left out, while zeros below it stay, as in "1h 0m
  // 0s".
  for (Case c : {Case{90061, "1d 1h 1m"}, Case{3600, "1h 0m 0s"}, Case{61, "1m 1s"}, Case{59, "59s"}})
    EXPECT_EQ(GridPlantController::FormatTimeLeft(c.seconds), c.text);
}

}  // namespace

namespace {

class PotTest : public GameTest {};

TEST_F(PotTest, APotOpensByItselfAfterFiveSecondsOrHalfASecondDuringAutoMerge) {
  for (bool autoMerge : {false, true}) {
    StartEngine();
    InstallGame(*engine);
    GameData gd = Veteran();
    gd.AutoMergeing = autoMerge;
    SeedRecord(gd);
    StartGame();
    ASSERT_TRUE(field->AddPlant(PlantShowUpType::Shop, 4, false));
    PlantController* plant = Slot(0)->CurrentPlant();
    ASSERT_NE(plant, nullptr);
    EXPECT_TRUE(plant->IsPot);
    EXPECT_TRUE(plant->SkePot->gameObject().activeSelf());
    EXPECT_FALSE(plant->SkePlant->gameObject().activeSelf());
    EXPECT_TRUE(plant->TxtLevel->gameObject().activeSelf()) << "the label tells what the pot holds";
    // This stops just short of the delay: 4.9 of 5 seconds, or 0.45 of 0.5.
    AdvanceReal(autoMerge ? 0.45 : 4.9);
    EXPECT_TRUE(plant->IsPot) << autoMerge;
    // The first 0.2 s carries the time past the delay, to 5.1 or 0.65, and the other 0.5 s lets
    // the explosion end.
    AdvanceReal(0.2 + 0.5);  // the delay, then the pot's explosion
    EXPECT_FALSE(plant->IsPot) << autoMerge;
    EXPECT_TRUE(plant->SkePlant->gameObject().activeSelf());
    EXPECT_FALSE(plant->SkePot->gameObject().activeSelf());
    EXPECT_FALSE(plant->TxtLevel->gameObject().activeSelf()) << "out of the pot the badge tells it";
    EXPECT_EQ(plant->Level, 4);
  }
}

TEST_F(PotTest, AnUnopenedGoldenPotIsThrownAwayAfterSevenSeconds) {
  SeedRecord(Veteran());
  StartGame();
  ASSERT_TRUE(field->AddPlant(PlantShowUpType::Gold, 5, false));
  PlantController* plant = Slot(0)->CurrentPlant();
  ASSERT_NE(plant, nullptr);
  EXPECT_TRUE(plant->IsGoldPlant);
  // The pot was added with level 5 but reports -1 and has an empty label, so its content stays
  // hidden.
  EXPECT_EQ(plant->Level, -1);
  EXPECT_EQ(plant->TxtLevel->text, "");
  AdvanceReal(7.1);
  EXPECT_EQ(Slot(0)->CurrentPlant(), nullptr);
  EXPECT_EQ(GD().GridPlant[0], -1);
}

TEST_F(PotTest, APlantTakenAgainFromThePoolForgetsItsPendingOpening) {
  SeedRecord(Veteran());
  StartGame();
  ASSERT_TRUE(field->AddPlant(PlantShowUpType::Shop, 2, false));
  PlantController* plant = Slot(0)->CurrentPlant();
  plant->ThrowToTrash();
  // The second plant goes to slot 1, so an opening left over from slot 0 would show up on it here.
  PlantController* again = field->AddPlant(PlantShowUpType::Straight, 6, 1, false);
  ASSERT_EQ(again, plant) << "the pool hands the same copy back";
  AdvanceReal(6);
  EXPECT_FALSE(again->ClickedOpenPot);
  EXPECT_EQ(again->Level, 6);
  EXPECT_EQ(Slot(1)->CurrentPlant(), again);
}

}  // namespace

// The battlefield only reads the screens above it through what the scene connected; a scene that forgot
// one gets a loud error and a battlefield that sees nothing on show, never a crash.
TEST_F(GameStartTest, AnUnconnectedScreenQueryIsALoudErrorNotACrash) {
  // This hides the fixture's own field behind a bare controller that no scene has connected to
  // anything.
  auto* field = GameObject::Create("GameplayController")->AddComponent<GameplayController>();
  EXPECT_TRUE(field->screen().QuickBuyInteractable());
  EXPECT_FALSE(field->tutorial().IsShowingTrashTut());
  EXPECT_TRUE(log.ContainsError("Missing controller: GameplayController.Screen was not connected"));
  EXPECT_TRUE(log.ContainsError("Missing controller: GameplayController.Tutorial was not connected"));
  log.Clear();
}

TEST_F(GameStartTest, TheSceneStartsPlayAndTheScreenBeforeTheStoreAcceptsSaves) {
  StartGame();
  const auto lines = log.Lines();
  // This gives the position of the first line containing the text, or -1 if there is none.
  auto at = [&](std::string_view text) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  };
  // The start line must be present first, since a -1 would count as earlier than anything. A
  // missing load line gives -1 as well and fails the comparison below.
  ASSERT_GE(at("Tutorial: guided start"), 0);
  EXPECT_LT(at("Tutorial: guided start"), at("load data datamanager"));
  EXPECT_TRUE(store->DataLoaded);
}
