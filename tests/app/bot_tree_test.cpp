// The greedy bot's golden pots, money tree and rating prompt, by taps only.
#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "app/bots/greedy_bot.h"
#include "engine/game_object.h"
#include "tests/support/game_fixture.h"
#include "ui/golden_plant_panel.h"
#include "ui/money_tree_panel.h"
#include "ui/rate_panel.h"
#include "ui/ui_controller.h"

namespace {

class BotTreeTest : public GameTest {
 protected:
  void Start() {
    GameData gd = Veteran();
    gd.CurrentStage = 12;
    gd.HighestPlantLevel = 14;
    gd.SlotUnlockedCount = 12;
    gd.Gold = 1e12;  // never short of gold: the tree opens only when the test opens it
    SeedRecord(gd);
    StartGame();
    AdvanceReal(0.6);
    ui = UIController::Instance();
    GameObject::Create("Bot")->AddComponent<GreedyBot>();
  }
  UIController* ui = nullptr;
};

TEST_F(BotTreeTest, TakesTheGoldenPotsVideoPlantAndTheTreesGemsAndWavesThePromptAway) {
  Start();
  const int video = store->VideoLevelPlant();
  field->AddPlant(PlantShowUpType::Gold, 0, 5, false);
  AdvanceReal(15);
  ASSERT_NE(Slot(5)->CurrentPlant(), nullptr) << "claimed before its seven seconds ran out";
  EXPECT_FALSE(Slot(5)->CurrentPlant()->IsPot);
  EXPECT_EQ(Slot(5)->CurrentPlant()->Level, video);
  EXPECT_TRUE(GD().PlantVideoBuy[static_cast<size_t>(video)]);
  EXPECT_FALSE(ui->GoldenPlantPanel->IsOpen);

  for (int i = 0; i < 40 && !AdsManager::Instance()->IsReady(); ++i) AdvanceReal(0.5);
  const int gems = store->Gem();
  ui->MoneyTreePanel->OnOpen();
  AdvanceReal(15);
  EXPECT_FALSE(ui->MoneyTreePanel->IsOpen);
  EXPECT_EQ(GD().CountWatchFreeGemMoneyTree, 1);
  EXPECT_GE(store->Gem(), gems + MoneyTreePanel::kGemReward);

  ui->RatePanel->OnOpen();
  AdvanceReal(10);  // past any sponsored card still on show
  EXPECT_FALSE(ui->RatePanel->IsOpen);
  EXPECT_FALSE(GD().Rated) << "dismissed, not rated";
}

}  // namespace
