// The greedy bot with the shop and the slot panel: it opens the slots its gold pays for, cuts their
// timers with videos, and takes the shop's free video plant, all by taps.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/headless_runner.h"
#include "engine/date_time.h"
#include "engine/prefs.h"
#include "player/data_manager.h"
#include "player/game_data_json.h"
#include "tables/balance_documents.h"
#include "tests/support/temp_dir.h"

namespace {

GameData Returning() {
  GameData gd;
  gd.Gold = 30000;
  gd.SlotUnlockedCount = 5;
  gd.DoneHardTut = true;
  gd.CurrentStage = 3;
  gd.HighestPlantLevel = 8;
  gd.LabResearch.Manual.Level = 8;  // the shop sells up to level index 8
  gd.GridPlant = {4, 3, 2, 1, 0, -1, -1, -1, -1, -1, -1, -1};
  return gd;
}

GameData Played(const GameData& start, const std::filesystem::path& dir, std::string& trace) {
  {
    auto prefs = Prefs::Open(dir);
    prefs->SetString(Constants::PP_PLAYER_DATA,
                     WriteGameData(start, BuiltinBalanceDocuments().DailyMissionData));
    prefs->SetInt(Constants::PP_NEW_USER_LAB, 1);
    prefs->Flush();
  }
  HeadlessOptions options;
  options.dataDir = dir;
  options.seconds = 180;
  options.bot = "greedy";
  options.seed = 3;
  options.startTime = DateTime(2026, 12, 23, 9, 0, 0, DateTimeKind::Utc);
  options.traceFile = dir / "run.trace";
  RunHeadless(options);
  std::ifstream in(options.traceFile);
  trace.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  GameDataReadResult end = ReadGameData(Prefs::Open(dir)->GetString(Constants::PP_PLAYER_DATA),
                                        BuiltinBalanceDocuments().DailyMissionData);
  EXPECT_TRUE(end.Data.has_value()) << end.Error;
  return end.Data.value_or(GameData{});
}

TEST(GreedyBotShopSlotsTest, OpensTimedSlotsAndTakesTheShopsVideoPlant) {
  TempDir dir;
  std::string trace;
  GameData end = Played(Returning(), dir.path(), trace);
  EXPECT_GE(end.SlotUnlockedCount, 8)
      << "the sixth to eighth slots, bought with gold and cut short by videos";
  EXPECT_NE(trace.find("panel_open UnlockSlot"), std::string::npos);
  EXPECT_NE(trace.find("panel_open Shop\n"), std::string::npos);
  bool videoPlant = false;
  for (bool taken : end.PlantVideoBuy) videoPlant |= taken;
  EXPECT_TRUE(videoPlant) << "the free plant of the video level";
}

TEST(GreedyBotShopSlotsTest, ATimerNoVideoCutsLeavesTheSlotPanelShutAndTheShopInUse) {
  GameData start = Returning();
  start.SlotUnlockedCount = 9;  // the tenth slot's timer runs; the built-in table has no video cut for it
  start.TimeUnlockSlot = 100000;
  start.GridPlant = {4, 3, 2, 1, 0, -1, -1, -1, -1, -1, -1, -1};
  TempDir dir;
  std::string trace;
  GameData end = Played(start, dir.path(), trace);
  size_t opens = 0;
  for (size_t at = trace.find("panel_open UnlockSlot"); at != std::string::npos;
       at = trace.find("panel_open UnlockSlot", at + 1))
    ++opens;
  EXPECT_EQ(opens, 0u) << "nothing in the panel is worth a tap";
  EXPECT_NE(trace.find("panel_open Shop\n"), std::string::npos) << "the bot goes on playing";
  EXPECT_EQ(end.SlotUnlockedCount, 9);
}

}  // namespace
