// The money tree's gold and gem videos with the gem cooldown, and the golden pot's three ways to a plant.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battlefield/trash_can.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "player/format_constants.h"
#include "player/tool_helper.h"
#include "tests/support/scripted_ads.h"
#include "ui/ads_free_gem_button_controller.h"
#include "ui/golden_plant_panel.h"
#include "ui/money_tree_panel.h"
#include "ui/notice_ui.h"
#include "ui/tutorial_controller.h"
#include "ui/ui_controller.h"

namespace {

// Shared fixture for tests that open the money tree or the golden pot panel and drive rewarded
// videos through the scripted ad service. Start is called by the test or by a derived SetUp, so
// the record can be edited before the game reads it.
class RewardTreeTest : public ScriptedAdsTest {
 protected:
  // Every tutorial done, so no chain comes due over the offers under test.
  void Start(GameData gd) {
    gd.SlotUnlockedCount = 12;
    gd.DoneTrashTut = gd.DoneAngryTut = gd.DoneFastGenTut = gd.DoneDoubleRichTut = gd.DoneAutoMergeTut = true;
    gd.DoneLabTut = gd.DoneLabAutoTut = true;
    // The record has to be seeded before StartGame, and the panels are looked up only once the
    // game runs, because they come from the live UIController.
    SeedRecord(gd);
    StartGame();
    AdvanceReal(0.6);
    ui = UIController::Instance();
    tree = ui->MoneyTreePanel;
    golden = ui->GoldenPlantPanel;
    ASSERT_TRUE(tree && golden);
  }
  // A button inside a closed panel counts as unusable, because activeInHierarchy also looks at its
  // parents.
  static bool Usable(const Button* b) { return b->gameObject().activeInHierarchy() && b->IsInteractable(); }

  UIController* ui = nullptr;
  MoneyTreePanel* tree = nullptr;
  GoldenPlantPanel* golden = nullptr;
};

TEST_F(RewardTreeTest, TheTreeOffersHalfTheShopPlantsPriceAndPaysItForAVideo) {
  Start(Veteran());
  const int level = store->ShopLevelPlant();
  const PlantData& row = GamePlayResource::Instance()->PlantDatas[static_cast<size_t>(level)];
  tree->OnOpen();
  // With no gold buy counted for this level the factor plays no part: a base cost of 1000 would be
  // offered as 500.
  EXPECT_DOUBLE_EQ(tree->CoinGet, 0.5 * row.CostBase);
  EXPECT_EQ(tree->TxtCoin->text, ToolHelper::FormatDouble(tree->CoinGet));
  tree->OnClose();
  AdvanceReal(0.4);

  // A gold buy of that level raises the offer by the level's price factor.
  GD().PlantBuyCount[static_cast<size_t>(level)] = 1;
  // The offer is worked out on opening, so the panel is closed and opened again after the count
  // changes. With a base of 1000 and a factor of 1.5 it becomes 750.
  const float next = GamePlayResource::Instance()->PlantDatabase.CostNext[static_cast<size_t>(level)];
  tree->OnOpen();
  EXPECT_DOUBLE_EQ(tree->CoinGet, 0.5 * row.CostBase * static_cast<double>(next));

  const double gold = store->Gold();
  // OnWatchGold only starts the video. The gold arrives when WatchToEnd finishes it, and CoinGet
  // still holds the paid amount after the panel has closed.
  tree->OnWatchGold();
  EXPECT_EQ(store->Gold(), gold) << "nothing before the video has been watched";
  service->WatchToEnd();
  EXPECT_DOUBLE_EQ(store->Gold(), gold + tree->CoinGet);
  EXPECT_FALSE(tree->IsOpen);
  EXPECT_EQ(GD().CountWatchFreeGemMoneyTree, 0) << "the gold video is not capped";
}

TEST_F(RewardTreeTest, ThreeGemVideosStartTheTreesOwnFiveMinuteCooldown) {
  Start(Veteran());
  const int gems = store->Gem();
  // Each finished video pays three gems and closes the tree, so every pass opens it again. The
  // gain over the start is 3, 6, then 9.
  for (int i = 0; i < 3; ++i) {
    tree->OnOpen();
    ASSERT_TRUE(Usable(tree->GemWatch->BtnWatch)) << i;
    tree->OnWatchGem();
    service->WatchToEnd();
    EXPECT_FALSE(tree->IsOpen);
    EXPECT_EQ(store->Gem(), gems + 3 * (i + 1));
    AdvanceReal(0.4);
  }
  EXPECT_EQ(GD().CountWatchFreeGemMoneyTree, 3);
  // Still exactly 300 although 0.4 s have passed since the third video: the countdown moves in
  // whole seconds.
  EXPECT_EQ(GD().TimeWatchFreeGemMoneyTree, 300);
  EXPECT_EQ(GD().CountWatchFreeGem, 0) << "the shop's free gems keep their own count";

  tree->OnOpen();
  EXPECT_FALSE(tree->GemWatch->BtnWatch->interactable);
  EXPECT_EQ(tree->GemWatch->TxtTime->text, "Available in 5m 0s");
  AdvanceReal(1);
  EXPECT_EQ(tree->GemWatch->TxtTime->text, "Available in 4m 59s");
  // Calling the handler directly goes past the disabled button, so this proves that the handler
  // checks the cap itself.
  tree->OnWatchGem();
  EXPECT_EQ(service->RewardedShows, 3) << "no video past the cap";
  EXPECT_EQ(NoticeUI::Instance()->LastNotice, "Reward video is not available!");
  EXPECT_TRUE(Usable(tree->BtnWatchGold)) << "gold is still on offer";
  tree->OnClose();
  AdvanceReal(0.4);

  // The tree is closed during this wait, so the cooldown must run without its panel. When it ends,
  // the count returns to 0 and the time to -1, which means no cooldown is running.
  AdvanceReal(300);
  EXPECT_EQ(GD().CountWatchFreeGemMoneyTree, 0);
  EXPECT_EQ(GD().TimeWatchFreeGemMoneyTree, -1);
  tree->OnOpen();
  EXPECT_TRUE(Usable(tree->GemWatch->BtnWatch));
}

TEST_F(RewardTreeTest, TheTreeStaysShutWhileTheTutorialShows) {
  Start(Veteran());
  // An active object is enough to count as a showing tutorial, and OnOpen then returns without
  // opening.
  TutorialController::Instance()->TutContent = GameObject::Create("TutContent");
  tree->OnOpen();
  EXPECT_FALSE(tree->IsOpen);
}

// Starts the game in SetUp with a record whose video plant is better than its free one, so these
// tests must not call Start again. A test taps a pot on slot 2, picks one of the offers and looks
// at what the slot holds afterwards.
class GoldenPlantTest : public RewardTreeTest {
 protected:
  void SetUp() override {
    RewardTreeTest::SetUp();
    GameData gd = Veteran();
    gd.HighestPlantLevel = 14;
    gd.LabResearch.Auto.Level = 3;
    Start(gd);
  }
  // A golden pot on slot 2, tapped.
  PlantController* TapPot() {
    // The checks here are EXPECT because gtest's ASSERT cannot be used in a function that returns
    // a value. That is why the tap is guarded against a null pot.
    PlantController* pot = field->AddPlant(PlantShowUpType::Gold, 0, 2, false);
    EXPECT_TRUE(pot && pot->IsGoldPlant);
    if (pot) pot->OnPointerDown({});
    EXPECT_TRUE(golden->IsOpen);
    return pot;
  }
  float GemX() const { return golden->TfBtnGem->anchoredPosition().x; }
  // Returns the row by reference, so a test can change the price the panel will read. It must do
  // so before the tap, since the offer is filled in on opening.
  PlantData& VideoRow() {
    return GamePlayResource::Instance()->PlantDatas[static_cast<size_t>(store->VideoLevelPlant())];
  }
};

TEST_F(GoldenPlantTest, TheOfferShowsBothPlantsAndWaitsForTheChoice) {
  PlantController* pot = TapPot();
  EXPECT_EQ(golden->AutoLevel, store->AutoLevelPlant());
  EXPECT_EQ(golden->VideoLevel, store->VideoLevelPlant());
  // If both levels were equal, the later checks could not tell which plant was given.
  ASSERT_GT(golden->VideoLevel, golden->AutoLevel);
  const PlantData& better = VideoRow();
  // Levels are counted from zero and shown from one, so level 4 reads "Level 5". The icon name
  // below uses the uncorrected number.
  EXPECT_EQ(golden->TxtLevel2->text, "Level " + std::to_string(golden->VideoLevel + 1));
  EXPECT_EQ(golden->TxtDmg2->text, ToolHelper::FormatDouble(better.Damage));
  EXPECT_EQ(golden->TxtFirerate2->text, Constants::FormatUpToTwoDecimals(better.Firerate));
  EXPECT_EQ(golden->SkePlant1->sprite, "icon_plant_" + std::to_string(golden->AutoLevel));
  EXPECT_TRUE(golden->GOBtnWatch->activeSelf()) << "a video is ready and not yet taken";
  // The gem button keeps its starting place while the video button is shown, and moves to x = 0
  // when it is not.
  EXPECT_EQ(GemX(), golden->StartPosBtnGem);

  AdvanceReal(8);
  EXPECT_EQ(Slot(2)->CurrentPlant(), pot) << "the pot's seven seconds stop while the offer is open";
  golden->OnClaim();
  EXPECT_NE(TrashCan::Instance()->SkeTrash->AnimationName(), "end") << "the pot is swapped, not trashed";
  // The slot is asked again because the claim puts a new plant where the pot was.
  PlantController* plant = Slot(2)->CurrentPlant();
  ASSERT_NE(plant, nullptr);
  EXPECT_FALSE(plant->IsPot || plant->IsGoldPlant);
  EXPECT_EQ(plant->Level, golden->AutoLevel);
  EXPECT_FALSE(golden->IsOpen);
  AdvanceReal(0.25);
  EXPECT_EQ(plant->SkePlant->AnimationName(), "income");
  EXPECT_TRUE(plant->GOEffectGrow->activeSelf());
}

TEST_F(GoldenPlantTest, WithTheVideoPlantTakenOnlyTheFreeAndGemOffersShowTheGemsCentred) {
  GD().PlantVideoBuy[static_cast<size_t>(store->VideoLevelPlant())] = true;
  TapPot();
  EXPECT_FALSE(golden->GOBtnWatch->activeSelf());
  EXPECT_EQ(GemX(), 0);
  golden->OnClose(false);
  AdvanceReal(0.4);

  // The taken flag is cleared so that the missing video alone hides the button in this second
  // half.
  GD().PlantVideoBuy[static_cast<size_t>(store->VideoLevelPlant())] = false;
  service->RewardedReady = false;
  TapPot();
  EXPECT_FALSE(golden->GOBtnWatch->activeSelf()) << "no video ready";
  EXPECT_EQ(GemX(), 0);
}

TEST_F(GoldenPlantTest, TheGemPriceIsFourFifthsOfTheShopsAndAtLeastTwo) {
  struct Case {
    int shop, asked;
  };
  // Four fifths of 4 is 3.2, asked as 3, and of 10 it is 8. For 0, 1 and 3 the result would be 0,
  // 0.8 and 2.4, and the lower limit or the dropped fraction makes each of them 2.
  for (const Case& c : {Case{0, 2}, Case{1, 2}, Case{3, 2}, Case{4, 3}, Case{10, 8}, Case{50, 40}}) {
    SCOPED_TRACE(c.shop);
    VideoRow().GemPrice = c.shop;
    PlantController* pot = TapPot();
    EXPECT_EQ(golden->GemPrice, c.asked);
    EXPECT_EQ(golden->TxtGemPrice->text, std::to_string(c.asked));
    golden->OnClose(false);
    AdvanceReal(0.4);
    // Clears slot 2 for the next price.
    pot->ThrowToTrash(false);
  }
}

TEST_F(GoldenPlantTest, GemsBuyTheBetterPlantOnlyWhenThereAreEnough) {
  // A shop price of 50 is asked as 40, so 39 gems are one short and 45 leave 5.
  VideoRow().GemPrice = 50;
  store->SetGem(39);
  PlantController* pot = TapPot();
  golden->OnBuyGem();
  EXPECT_TRUE(golden->IsOpen);
  EXPECT_EQ(store->Gem(), 39);
  EXPECT_EQ(Slot(2)->CurrentPlant(), pot);

  // The refused buy left the panel open, so the same offer is tried again. The gems are counted at
  // the moment of buying, not on opening.
  store->SetGem(45);
  golden->OnBuyGem();
  EXPECT_EQ(store->Gem(), 5);
  ASSERT_NE(Slot(2)->CurrentPlant(), nullptr);
  EXPECT_EQ(Slot(2)->CurrentPlant()->Level, golden->VideoLevel);
  EXPECT_FALSE(GD().PlantVideoBuy[static_cast<size_t>(golden->VideoLevel)]) << "gems leave the video offer";
}

TEST_F(GoldenPlantTest, TheVideoGivesTheBetterPlantOnceAndTheCloseButtonDiscardsThePot) {
  TapPot();
  golden->OnWatch();
  EXPECT_EQ(Slot(2)->CurrentPlant()->IsGoldPlant, true) << "nothing before the end of the video";
  service->WatchToEnd();
  EXPECT_EQ(Slot(2)->CurrentPlant()->Level, golden->VideoLevel);
  EXPECT_TRUE(GD().PlantVideoBuy[static_cast<size_t>(golden->VideoLevel)]);
  AdvanceReal(0.4);

  // The plant won by the video has to leave slot 2 before another pot is tapped there.
  Slot(2)->CurrentPlant()->ThrowToTrash(false);
  TapPot();
  EXPECT_FALSE(golden->GOBtnWatch->activeSelf()) << "that level's video plant is taken";
  golden->OnClose();
  EXPECT_EQ(Slot(2)->CurrentPlant(), nullptr);
  EXPECT_EQ(TrashCan::Instance()->SkeTrash->AnimationName(), "end") << "declined, it goes into the trash";
}

TEST_F(GoldenPlantTest, APotGoneFromItsSlotIsNeitherReplacedNorPaidFor) {
  PlantController* pot = TapPot();
  pot->ThrowToTrash(false);
  // The slot is filled again on purpose: the panel must notice that its own pot is gone, not
  // merely that the slot is empty.
  field->AddPlant(PlantShowUpType::Straight, 0, 2, false);
  store->SetGem(100);
  golden->OnBuyGem();
  EXPECT_EQ(store->Gem(), 100);
  EXPECT_EQ(Slot(2)->CurrentPlant()->Level, 0) << "the plant now there stays";
  EXPECT_FALSE(golden->IsOpen);
}

}  // namespace
