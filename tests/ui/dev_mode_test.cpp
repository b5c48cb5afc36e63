// Keyboard cheats work only in developer mode; the test zone's stage skip.
#include "engine/launch_settings.h"
#include "tests/support/game_fixture.h"
#include "ui/ui_controller.h"

namespace {

// Sends developer keys to the main screen and finishes a wave by hand, then reads the field and
// the saved record. The developer flag is set before the game starts, and the same key is tried
// with and without it.
class DevModeTest : public GameTest {};

TEST_F(DevModeTest, CheatKeysDoNothingForAPlayer) {
  SeedRecord(Veteran());
  StartGame();
  AdvanceReal(0.2);
  UIController::Instance()->DevKey('A');
  // The first free slot is still slot 0, so the key placed nothing.
  EXPECT_EQ(field->GetFreeGridPlant(), Slot(0)) << "no plant was added";
}

TEST_F(DevModeTest, InDeveloperModeTheAddKeyPlacesATopPlant) {
  engine->GetService<LaunchSettings>().dev = true;
  SeedRecord(Veteran());
  StartGame();
  AdvanceReal(0.2);
  UIController::Instance()->DevKey('A');
  ASSERT_NE(Slot(0)->CurrentPlant(), nullptr);
  EXPECT_EQ(Slot(0)->CurrentPlant()->Level, 69);
}

TEST_F(DevModeTest, CompletingTheWaveWinsTheStageOutright) {
  GameData gd = Veteran();
  gd.CurrentStage = 2;
  gd.KeyEarn = 2;
  SeedRecord(gd);
  StartGame();
  Advance(8);
  ASSERT_GE(field->CurrentEnemySpawned.size(), 2u) << "zombies are walking";
  field->FinishTest();
  EXPECT_EQ(GD().CurrentStage, 3);
  // Winning moves both stage and keys from 2 to 3 and starts again at wave 0.
  EXPECT_EQ(GD().KeyEarn, 3);
  EXPECT_EQ(field->CurrentStage, 3);
  EXPECT_EQ(field->CurrentWave, 0);
  EXPECT_LE(field->CurrentEnemySpawned.size(), 1u)
      << "the old wave went back to the pool; the new one begins";
}

}  // namespace
