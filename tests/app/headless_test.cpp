// The headless runner: frame count, data dir contents and a clear refusal of an unusable data dir.
#include <gtest/gtest.h>

#include <fstream>

#include "app/headless_runner.h"
#include "engine/date_time.h"
#include "engine/prefs.h"
#include "player/data_manager.h"
#include "player/game_data_json.h"
#include "tables/game_play_resource.h"
#include "tests/support/temp_dir.h"

namespace {

// Whole games are played without a window into temporary folders, then judged by the returned
// result and by what is left on disk: the log, the trace and the saved record. Tests that compare
// two runs fix the start time, and the bot runs fix the seed as well, since the outcome depends on
// both. Where a test needs an existing player, it writes the record and closes the store before
// the run begins. The first test checks the arithmetic of a run: 2.5 seconds at sixty frames make
// 150.
TEST(HeadlessRunTest, PlaysTheRequestedSecondsAtSixtyFramesAndLeavesItsLog) {
  TempDir dir;
  HeadlessOptions options;
  // This folder does not exist yet; the run has to create it.
  options.dataDir = dir.path() / "garden";
  options.seconds = 2.5;
  HeadlessResult result = RunHeadless(options);
  EXPECT_EQ(result.frames, 150u);
  EXPECT_NEAR(result.realSeconds, 2.5, 1e-9);
  EXPECT_TRUE(std::filesystem::exists(options.dataDir / "log.txt"));
  EXPECT_NE(DescribeRun(options, result).find("150 frames"), std::string::npos);
}

TEST(HeadlessRunTest, AnUnusableDataDirIsAClearErrorAtStart) {
  TempDir dir;
  // A plain file stands where a parent folder is needed, so the folder cannot be created whatever
  // rights the user has. Removed permissions would not stop an administrator.
  std::ofstream(dir.path() / "file") << "not a folder";
  HeadlessOptions options;
  options.dataDir = dir.path() / "file" / "garden";
  EXPECT_THROW(RunHeadless(options), PrefsError);
}

}  // namespace

namespace {

// Opens the store again from disk, so it sees only what the finished run really saved.
std::string StoredRecord(const std::filesystem::path& dataDir) {
  auto prefs = Prefs::Open(dataDir);
  return prefs->GetString(Constants::PP_PLAYER_DATA);
}

std::string WithoutTimeOffline(std::string text) {
  size_t at = text.find("\"TimeOffline\":\"");
  // The searched text is 15 characters long, so the search for the closing quote starts at the
  // first character of the value. The erase takes the key and the value but leaves that quote,
  // which does no harm as both records are cut the same way. The key must be present, or erase
  // throws.
  size_t end = text.find('"', at + 15);
  return text.erase(at, end - at);
}

TEST(HeadlessRunTest, AFirstRunLeavesANewPlayerThatASecondRunLoadsUnchanged) {
  TempDir dir;
  HeadlessOptions options;
  options.dataDir = dir.path();
  options.seconds = 5;
  options.startTime = DateTime(2026, 12, 23, 9, 0, 0, DateTimeKind::Utc);
  RunHeadless(options);
  std::string first = StoredRecord(dir.path());
  EXPECT_NE(first.find("\"Gold\":400.0,\"Gem\":0,"), std::string::npos) << first;
  EXPECT_NE(first.find("\"SlotUnlockedCount\":5,"), std::string::npos);
  EXPECT_NE(first.find("\"DoneHardTut\":true"), std::string::npos);
  // 23 December is day 357 of a year that is not a leap year: 334 days up to the end of November,
  // plus 23.
  EXPECT_NE(first.find("\"LastOnlineDay\":357,"), std::string::npos);
  EXPECT_EQ(Prefs::Open(dir.path())->GetInt("NewUserLab"), 1);

  // Five minutes later on the same day, so nothing tied to the date may change and the save time
  // is the one expected difference.
  options.startTime = DateTime(2026, 12, 23, 9, 5, 0, DateTimeKind::Utc);
  RunHeadless(options);
  std::string second = StoredRecord(dir.path());
  EXPECT_NE(first, second) << "the save time moved on";
  EXPECT_EQ(WithoutTimeOffline(first), WithoutTimeOffline(second));
}

}  // namespace

namespace {

// A file that cannot be opened gives an empty string, not an error, so callers that compare two
// files must check for that first.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(GreedyBotTest, PlaysThroughStagesByTapsAndDragsAndTheRunIsReproducible) {
  TempDir dir;
  HeadlessOptions options;
  options.seconds = 240;
  options.bot = "greedy";
  options.seed = 5;
  options.startTime = DateTime(2026, 12, 23, 9, 0, 0, DateTimeKind::Utc);
  options.dataDir = dir.path() / "a";
  options.traceFile = dir.path() / "a.trace";
  HeadlessResult a = RunHeadless(options);
  EXPECT_GE(a.highestPlantLevel, 3) << "merged by dragging";
  EXPECT_GT(a.zombiesKilled, 10u);
  EXPECT_GE(a.stagesWon, 1u);
  EXPECT_GE(a.stage, 1);
  EXPECT_NE(DescribeRun(options, a).find("zombies killed"), std::string::npos);

  // A folder of its own lets the second run start as a new player too; in the first folder it
  // would continue the saved game.
  options.dataDir = dir.path() / "b";
  options.traceFile = dir.path() / "b.trace";
  HeadlessResult b = RunHeadless(options);
  EXPECT_EQ(b.zombiesKilled, a.zombiesKilled);
  std::string traceA = ReadAll(dir.path() / "a.trace");
  // Without this check two missing traces would compare as equal.
  EXPECT_FALSE(traceA.empty());
  EXPECT_EQ(traceA, ReadAll(dir.path() / "b.trace")) << "same seed and start time, same trace";
  // The bot claims every result panel it meets, as a player would.
  auto count = [&traceA](const std::string& what) {
    size_t n = 0;
    // Moves on one character after each hit, so the next search cannot find the same place again.
    for (size_t at = traceA.find(what); at != std::string::npos; at = traceA.find(what, at + 1)) ++n;
    return n;
  };
  for (const char* panel : {"ClaimWin", "ClaimUnlockPlant"}) {
    SCOPED_TRACE(panel);
    EXPECT_GE(count(std::string("panel_open ") + panel + "\n"), 1u);
    // As many closings as openings: no such panel is left standing when the run ends.
    EXPECT_EQ(count(std::string("panel_open ") + panel + "\n"),
              count(std::string("panel_close ") + panel + "\n"));
  }
  // Ties the trace to the result: each stage won opened the win panel exactly once.
  EXPECT_EQ(count("panel_open ClaimWin\n"), a.stagesWon);
}

}  // namespace

namespace {

// A returning player with held boosters: the bot claims the time away and uses what it holds, by taps.
TEST(GreedyBotTest, ClaimsTheOfflinePanelAndUsesHeldBoostersThroughTheirButtons) {
  TempDir dir;
  HeadlessOptions options;
  options.seconds = 240;
  options.bot = "greedy";
  options.seed = 7;
  options.startTime = DateTime(2026, 12, 23, 9, 0, 0, DateTimeKind::Utc);
  options.dataDir = dir.path() / "garden";
  options.traceFile = dir.path() / "run.trace";
  GameData gd;
  gd.Gold = 1000;
  gd.SlotUnlockedCount = 5;
  gd.DoneHardTut = true;
  gd.CurrentStage = 9;
  gd.BoostAngry = 2;
  gd.BoostDoubleRich = 1;
  gd.DoneDoubleRichTut = true;  // its tutorial's free use would leave the held one unneeded
  gd.GridPlant[0] = 2;
  // Two hours before the run starts, turned into local time for the record.
  gd.TimeOffline = options.startTime->AddHours(-2).ToLocalTime();
  {
    // The scope ends before the run, so the store is saved and closed when the runner opens the
    // same folder.
    auto prefs = Prefs::Open(options.dataDir);
    prefs->SetString(Constants::PP_PLAYER_DATA,
                     WriteGameData(gd, BuiltinBalanceDocuments().DailyMissionData));
    prefs->SetInt(Constants::PP_NEW_USER_LAB, 1);
    ASSERT_TRUE(prefs->Save());
  }
  RunHeadless(options);
  const std::string trace = ReadAll(options.traceFile);
  EXPECT_NE(trace.find("panel_open OfflineReward\n"), std::string::npos);
  EXPECT_NE(trace.find("panel_close OfflineReward\n"), std::string::npos) << "claimed";
  const std::string record = StoredRecord(options.dataDir);
  // The player started with two, so a single use would leave 1 here.
  EXPECT_NE(record.find("\"BoostAngry\":0,"), std::string::npos) << "both held angry boosters used";
  EXPECT_NE(record.find("\"BoostDoubleRich\":0,"), std::string::npos);
}

}  // namespace
