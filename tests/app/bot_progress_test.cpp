// The greedy bot on the progress screens, by taps only: it starts a research, claims done missions and
// achievements, and collects the login calendar.
#include <gtest/gtest.h>

#include "app/bots/greedy_bot.h"
#include "engine/game_object.h"
#include "tests/support/progress_fixture.h"
#include "ui/login_reward_panel.h"
#include "ui/mission_panel.h"

namespace {

class BotProgressTest : public ProgressTest {};

TEST_F(BotProgressTest, ResearchesClaimsAndCollectsTheCalendar) {
  GameData gd = At(13);
  gd.HighestPlantLevel = 12;
  gd.LabResearch.Water = 30;
  gd.DailyMission[2].Done = true;  // a stage mission, done and waiting
  gd.Achievement.ProgressKillMiniBoss.Quantity = 5;
  Start(gd);
  service->RewardedReady = false;
  ui->LoginRewardPanel->OnOpen();
  GameObject::Create("Bot")->AddComponent<GreedyBot>();
  const int gems = store->Gem();
  AdvanceReal(20);

  EXPECT_EQ(GD().LoginRewardDay7, 1) << "the first day collected";
  EXPECT_EQ(GD().LoginRewardDay30, 1);
  EXPECT_FALSE(ui->LoginRewardPanel->IsOpen);
  EXPECT_EQ(GD().LabResearch.Manual.State, LabResearchState::Cooldown) << "a research under way";
  EXPECT_LT(store->Water(), 30);
  EXPECT_TRUE(GD().DailyMission[2].Claim);
  EXPECT_EQ(GD().Achievement.AchieKillMiniBossID, 1);
  EXPECT_GT(store->Gem(), gems);
  EXPECT_FALSE(ui->MissionPanel->IsOpen) << "and back to the game";
}

}  // namespace
