// Plays the real game: the engine on a fixed calendar, the boot scene, then the gameplay scene with the
// player store loaded. A test may seed the stored record before starting.
#pragma once

#include <functional>
#include <memory>

#include "battlefield/gameplay_controller.h"
#include "battlefield/grid_plant_controller.h"
#include "battlefield/plant_controller.h"
#include "engine/game_prefs.h"
#include "engine/platform/platform.h"
#include "engine/virtual_wall_clock.h"
#include "player/data_manager.h"
#include "player/game_data_json.h"
#include "scenes/game_scenes.h"
#include "tables/game_play_resource.h"
#include "tests/support/engine_fixture.h"

class GameTest : public EngineTest {
 protected:
  static DateTime StartTime() { return DateTime(2026, 3, 10, 12, 0, 0, DateTimeKind::Utc); }

  void SetUp() override {
    EngineTest::SetUp();
    calendar = std::make_unique<ScopedVirtualWallClock>(StartTime());
    InstallGame(*engine);
    // Online without a probe, as headless runs are; a test may set the network otherwise before starting.
    Platform::SetReachabilityOverride(true);
  }
  void TearDown() override {
    EngineTest::TearDown();
    calendar.reset();
  }

  // Stores `record` as the saved game before the game starts.
  void SeedRecord(const GameData& record) {
    GamePrefs::SetString(Constants::PP_PLAYER_DATA,
                         WriteGameData(record, BuiltinBalanceDocuments().DailyMissionData));
    GamePrefs::SetInt(Constants::PP_NEW_USER_LAB, 1);
  }
  // A record past the guided tutorial, seen today.
  GameData Veteran() {
    GameData gd;
    gd.Gold = 1000;
    gd.SlotUnlockedCount = 5;
    gd.DoneHardTut = true;
    gd.LastOnlineDay = DateTime::Now().DayOfYear();
    for (int id : {0, 1, 8, 2, 3}) gd.DailyMission.emplace_back(id);
    return gd;
  }

  // `beforeSplash` runs once the boot scene is built, before its first frame.
  void StartGame(const std::function<void()>& beforeSplash = {}) {
    ASSERT_TRUE(engine->Scenes().LoadSceneNow(kFirstScene));
    if (beforeSplash) beforeSplash();
    // Through the splash: the tables' wait, the wait for a video, the background load.
    for (int i = 0; i < FramesFor(30) && !(DataManager::Find() && DataManager::Find()->DataLoaded); ++i)
      Frames(1);
    store = DataManager::Instance();
    field = GameplayController::Instance();
    ASSERT_TRUE(store->DataLoaded);
    ASSERT_EQ(field->GridPlants.size(), 12u);
  }

  GridPlantController* Slot(int i) { return field->GridPlants[static_cast<size_t>(i)]; }
  GameData& GD() { return store->GD; }

  std::unique_ptr<ScopedVirtualWallClock> calendar;
  DataManager* store = nullptr;
  GameplayController* field = nullptr;
};
