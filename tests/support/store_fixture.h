// A player-store test bed: the engine on a fixed calendar, the balance tables and a DataManager that has
// not started yet (so a test can seed prefs first).
#pragma once

#include <memory>

#include "engine/game_prefs.h"
#include "engine/virtual_wall_clock.h"
#include "player/data_manager.h"
#include "tables/game_play_resource.h"
#include "tests/support/engine_fixture.h"

class StoreTest : public EngineTest {
 protected:
  // 2026-03-10 12:00 UTC: day 69 of the year.
  static DateTime StartTime() { return DateTime(2026, 3, 10, 12, 0, 0, DateTimeKind::Utc); }

  void SetUp() override {
    EngineTest::SetUp();
    calendar = std::make_unique<ScopedVirtualWallClock>(StartTime());
    tables = GameObject::Create("GamePlayResource")->AddComponent<GamePlayResource>();
  }
  void TearDown() override {
    EngineTest::TearDown();
    calendar.reset();
  }

  // Creates the store and runs the frame in which it starts (and loads).
  DataManager* StartStore() {
    store = GameObject::Create("DataManager")->AddComponent<DataManager>();
    Frames(1);
    return store;
  }
  // A new engine context on the same prefs file, as after a restart.
  void Restart(const std::filesystem::path& dataDir) {
    store = nullptr;
    StartEngine(dataDir);
    tables = GameObject::Create("GamePlayResource")->AddComponent<GamePlayResource>();
  }
  int Today() const { return DateTime::Now().DayOfYear(); }

  std::unique_ptr<ScopedVirtualWallClock> calendar;
  GamePlayResource* tables = nullptr;
  DataManager* store = nullptr;
};
