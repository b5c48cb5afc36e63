// A player-store test bed: the engine on a fixed calendar, the balance tables and a DataManager that has
// not started yet (so a test can seed prefs first).
#pragma once

#include <memory>

#include "ads/ads_manager.h"
#include "engine/game_prefs.h"
#include "engine/virtual_wall_clock.h"
#include "online/notification_controller.h"
#include "online/tracking_controller.h"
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
    AddServices();
  }
  void TearDown() override {
    EngineTest::TearDown();
    calendar.reset();
  }

  // Creates the store and runs its part of the start-up (load, then accept saves), as the scene would.
  DataManager* StartStore() {
    store = GameObject::Create("DataManager")->AddComponent<DataManager>();
    Frames(1);
    store->Load();
    store->DataLoaded = true;
    return store;
  }
  // A new engine context on the same prefs file, as after a restart.
  void Restart(const std::filesystem::path& dataDir) {
    store = nullptr;
    StartEngine(dataDir);
    AddServices();
  }
  // The tables and the outside services the store reports to.
  void AddServices() {
    tables = GameObject::Create("GamePlayResource")->AddComponent<GamePlayResource>();
    GameObject* services = GameObject::Create("Services");
    services->AddComponent<TrackingController>();
    services->AddComponent<NotificationController>();
    services->AddComponent<AdsManager>();
  }
  int Today() const { return DateTime::Now().DayOfYear(); }

  std::unique_ptr<ScopedVirtualWallClock> calendar;
  GamePlayResource* tables = nullptr;
  DataManager* store = nullptr;
};
