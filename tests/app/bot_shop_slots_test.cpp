// The greedy bot with the shop and the slot panel: it opens the slots its gold pays for, cuts their
// timers with videos, and takes the shop's free video plant, all by taps.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/bots/greedy_bot.h"
#include "app/headless_runner.h"
#include "engine/date_time.h"
#include "engine/prefs.h"
#include "player/data_manager.h"
#include "player/game_data_json.h"
#include "tables/balance_documents.h"
#include "tables/game_play_resource.h"
#include "tests/support/progress_fixture.h"
#include "tests/support/temp_dir.h"
#include "ui/unlock_slot_panel.h"

namespace {

// The bot is judged by what it leaves behind in one test and frame by frame in the other. For the
// first, a hand-made record with gold and five open slots is stored, the headless runner plays
// three minutes on it, and the trace and the saved record are read back. The second edits the live
// slot table in a running scene and counts how often the slot panel opens. In both, the player's
// record has to be in place before the game starts.
GameData Returning() {
  GameData gd;
  gd.Gold = 30000;
  gd.SlotUnlockedCount = 5;
  gd.DoneHardTut = true;
  gd.CurrentStage = 3;
  gd.HighestPlantLevel = 8;
  gd.LabResearch.Manual.Level = 8;  // the shop sells up to level index 8
  // The first five entries fill the five unlocked slots with levels 4 down to 0; -1 marks an empty
  // slot.
  gd.GridPlant = {4, 3, 2, 1, 0, -1, -1, -1, -1, -1, -1, -1};
  return gd;
}

// Hands the trace back through its last parameter and returns the record as saved. If that record
// cannot be read, the test is marked failed and a default record is returned, so the caller can go
// on.
GameData Played(const GameData& start, const std::filesystem::path& dir, std::string& trace) {
  {
    // The inner scope closes this store before the runner opens the same folder.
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
  // The line end completes the name, so a panel whose name merely starts with Shop does not match.
  EXPECT_NE(trace.find("panel_open Shop\n"), std::string::npos);
  bool videoPlant = false;
  for (bool taken : end.PlantVideoBuy) videoPlant |= taken;
  EXPECT_TRUE(videoPlant) << "the free plant of the video level";
}

class GreedyBotSlotPanelTest : public ProgressTest {};

// The tenth slot's timer under tables that give it a gem price and no video cut, or no price at all.
TEST_F(GreedyBotSlotPanelTest, OpensTheSlotPanelOnlyForSomethingToDoThere) {
  struct Case {
    int gemTimePrice;
    int opens;
    int slots;
  };
  // With a gem price of 5 and no video cut the bot finds nothing to do, so the panel stays shut
  // and the slots stay at 9. With a price of 0 one visit opens the tenth slot.
  for (const Case& c : {Case{5, 0, 9}, Case{0, 1, 10}}) {
    SCOPED_TRACE(c.gemTimePrice);
    GameData gd = Veteran();
    gd.SlotUnlockedCount = 9;
    gd.TimeUnlockSlot = 500;
    // Each case needs a fresh game. The framework has already called SetUp and will call TearDown
    // at the end, so this pair keeps the calls balanced.
    TearDown();
    SetUp();
    Start(gd);
    // Taken by reference, so the edits reach the table the game reads. Index 9 is the tenth slot,
    // the one being timed with nine unlocked.
    SlotDatabase& table = GamePlayResource::Instance()->UnlockSlotCost;
    table.Time[9] = 600;
    table.GemTimePrice[9] = c.gemTimePrice;
    table.TimeReduce[9] = 0;
    ASSERT_TRUE(service->RewardedReady);
    GameObject::Create("Bot")->AddComponent<GreedyBot>();
    int opens = 0;
    bool wasOpen = false;
    for (int frame = 0; frame < 600; ++frame) {
      Frames(1);
      const bool open = ui->UnlockSlotPanel->IsOpen;
      // Counts only the change from shut to open: a panel that stays up for fifty frames adds one,
      // not fifty.
      opens += open && !wasOpen;
      wasOpen = open;
    }
    EXPECT_EQ(opens, c.opens);
    EXPECT_EQ(GD().SlotUnlockedCount, c.slots);
  }
}

}  // namespace
