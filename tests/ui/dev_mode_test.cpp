// Keyboard cheats work only in developer mode.
#include "engine/launch_settings.h"
#include "tests/support/game_fixture.h"
#include "ui/ui_controller.h"

namespace {

class DevModeTest : public GameTest {};

TEST_F(DevModeTest, CheatKeysDoNothingForAPlayer) {
  SeedRecord(Veteran());
  StartGame();
  AdvanceReal(0.2);
  UIController::Instance()->DevKey('A');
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

}  // namespace
