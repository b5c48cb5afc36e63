// The real game against a loopback configuration server and a push inbox: what is in force at start, and
// push gifts while playing and during boot.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/platform/platform.h"
#include "engine/time.h"
#include "engine/ui/text.h"
#include "tests/support/game_fixture.h"
#include "tests/support/remote_server.h"
#include "tests/support/temp_dir.h"
#include "ui/reward_panel.h"
#include "ui/ui_controller.h"

namespace {

std::string OneZombieStages() {
  nlohmann::json doc = nlohmann::json::parse(*BuiltinDocument("StageData"));
  for (auto& stage : doc) stage["WaveData"] = {1};
  return doc.dump();
}

// The engine goes before the server, so its kept-alive connections close first.
class RemoteGameTest : public GameTest {
 protected:
  void TearDown() override {
    GameTest::TearDown();
    server.Hold(false);
  }

  // A new run of the installed game on the same data dir, with these settings over the built-in ones.
  void Restart(const nlohmann::json& settings) {
    if (engine) engine->GetPrefs().Save();
    StartEngine(dir.path());
    std::ofstream(dir.path() / "settings.json") << settings.dump();
    InstallGame(*engine);
    if (!GamePrefs::HasKey(Constants::PP_PLAYER_DATA)) SeedRecord(Veteran());
    ASSERT_TRUE(engine->Scenes().LoadSceneNow(kFirstScene));
    gpr = GamePlayResource::Instance();
  }
  nlohmann::json Settings(const std::string& configUrl, bool inbox = false) {
    return {{"remote_config", {{"url", configUrl}}}, {"push", {{"inbox", inbox}, {"poll_seconds", 1}}}};
  }
  bool Until(const std::function<bool()>& done) { return RunFramesUntil(*engine, done, 20, 5); }
  bool Playing() {
    return Until([] { return DataManager::Find() && DataManager::Find()->DataLoaded; });
  }
  void DropGift(const std::string& name, const std::string& gems) {
    std::filesystem::create_directories(dir.path() / "inbox");
    std::ofstream(dir.path() / "inbox" / name) << nlohmann::json{
        {"from", "sproutwall-gifts"},
        {"message_id", name},
        {"data", {{"GemQty", gems}}}}.dump();
    // Written a while ago: the inbox takes it at its first look.
    std::filesystem::last_write_time(
        dir.path() / "inbox" / name,
        std::filesystem::file_time_type::clock::now() - std::chrono::seconds(10));
  }
  // The reward panel shows the gift of `gems` gems and no booster; claiming it pays them.
  void ExpectGemGift(int gems) {
    RewardPanel* panel = UIController::Instance()->RewardPanel;
    ASSERT_TRUE(Until([&] { return panel->IsOpen; }));
    EXPECT_TRUE(panel->GOGem->activeSelf());
    EXPECT_EQ(panel->TxtGem->text, "x" + std::to_string(gems));
    for (GameObject* row : {panel->GOAB, panel->GOFG, panel->GOAM, panel->GODR})
      EXPECT_FALSE(row->activeSelf());
    EXPECT_FALSE(gpr->RemoteNoti);
    DataManager* store = DataManager::Instance();
    const int before = store->Gem();
    panel->OnClaim();
    EXPECT_EQ(store->Gem(), before + gems);
  }

  RemoteServer server;
  TempDir dir;
  GamePlayResource* gpr = nullptr;
};

TEST_F(RemoteGameTest, OfflineTheBuiltinDocumentsAreInForceAndDefaultsRegisterOnce) {
  const std::string closed = "http://127.0.0.1:" + std::to_string(RemoteServer::ClosedPort()) + "/config";
  Restart(Settings(closed));
  ASSERT_TRUE(Playing());
  EXPECT_TRUE(log.Contains("Fetch failed for unknown reason"));
  EXPECT_EQ(gpr->StageDatas, BuiltinBalanceDocuments().StageDatas);
  EXPECT_EQ(GamePrefs::GetInt(Constants::PP_DEFAULT_REMOTE_CONFIG), 1);
  EXPECT_EQ(gpr->RemoteConfig->GetValue("BoosterConfig"), std::string(*BuiltinDocument("BoosterConfig")));

  Restart(Settings(closed));
  ASSERT_TRUE(Playing());
  EXPECT_EQ(gpr->RemoteConfig->GetValue("BoosterConfig"), std::nullopt) << "registered again";
}

TEST_F(RemoteGameTest, AValidRemoteDocumentIsInForceForTheRunAndABrokenOneKeepsTheBuiltin) {
  server.SetConfig(
      200,
      nlohmann::json{{"StageData", OneZombieStages()}, {"EnemyDatabase", "{"}, {"FlipFlop", "1"}}.dump());
  Restart(Settings(server.Url("/config")));
  ASSERT_TRUE(Playing());
  EXPECT_EQ(gpr->GetStageData(0).WaveData, std::vector<int>{1});
  EXPECT_TRUE(gpr->FlipFlop);
  EXPECT_EQ(gpr->EnemyDatabase, BuiltinBalanceDocuments().EnemyDatabase);
  EXPECT_TRUE(log.ContainsError("\"EnemyDatabase\" refused"));
  EXPECT_LT(Time::unscaledTime(), 3.0) << "the boot went on as soon as the tables were loaded";

  // The next start fetches again; a failing server leaves the built-in documents.
  server.SetConfig(500, "{}");
  Restart(Settings(server.Url("/config")));
  ASSERT_TRUE(Playing());
  EXPECT_EQ(gpr->StageDatas, BuiltinBalanceDocuments().StageDatas);
  EXPECT_FALSE(gpr->FlipFlop);
}

TEST_F(RemoteGameTest, AfterThreeSecondsPlayStartsOnTheBuiltinsAndLateValuesWaitForTheNextLaunch) {
  server.Hold(true);
  server.SetConfig(200, nlohmann::json{{"StageData", OneZombieStages()}}.dump());
  Restart(Settings(server.Url("/config")));
  ASSERT_TRUE(Playing());
  EXPECT_GE(Time::unscaledTime(), 3.0);
  EXPECT_EQ(gpr->StageDatas, BuiltinBalanceDocuments().StageDatas);

  server.Hold(false);
  ASSERT_TRUE(Until([&] { return log.Contains("the remote values are left for the next launch"); }));
  EXPECT_EQ(gpr->StageDatas, BuiltinBalanceDocuments().StageDatas);
}

TEST_F(RemoteGameTest, APushGiftWhilePlayingOpensTheRewardPanel) {
  Restart(Settings("", /*inbox=*/true));
  ASSERT_TRUE(Playing());
  DropGift("gift.json", "5");
  ExpectGemGift(5);
  // The device's token went to tracking once play ran.
  EXPECT_EQ(GamePrefs::GetString(Constants::PP_PUSH_TOKEN), "desktop-" + Platform::DeviceUniqueIdentifier());
}

TEST_F(RemoteGameTest, APushGiftDuringBootWaitsAndIsPaidOncePlayRuns) {
  server.Hold(true);  // the boot waits for the tables while the gift arrives
  DropGift("gift.json", "5");
  Restart(Settings(server.Url("/config"), /*inbox=*/true));
  ASSERT_TRUE(Until([&] { return gpr->RemoteNoti; }));
  EXPECT_EQ(DataManager::Find(), nullptr) << "still booting";
  server.Hold(false);
  ASSERT_TRUE(Playing());
  ExpectGemGift(5);
}

}  // namespace
