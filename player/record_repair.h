// Brings a saved record read from storage or the cloud back into the ranges the game relies on.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "player/game_data.h"
#include "tables/balance_records.h"
#include "tables/daily_mission_data.h"

// Sizes from the balance tables that bound the record's values.
struct RecordLimits {
  static constexpr int DailyMissionsPerDay = 5;

  int FreeSlotCount = 5;              // slots open for a new player: the slot table's leading free prices
  int DailyMissionCount = 12;         // entries of the daily-mission table
  int AutoResearchLevelCount = 59;    // levels of the automatic research (entries of its timeNeed list)
  int ManualResearchLevelCount = 59;  // levels of the manual research
};

struct RecordRepair {
  std::vector<std::string> Repairs;  // one entry per value changed, e.g. "CurrentStage 250 -> 199"
  // Today's missions are not five valid ones any more: the caller draws the day anew.
  bool RedrawDailyMissions = false;
};

// Run after every read, before anything uses the record. Grid entries outside -1..69 or on locked slots
// are emptied; CurrentStage is clamped to 0..199, HighestPlantLevel to 0..69, SlotUnlockedCount to
// FreeSlotCount..12 and lab levels to 0..their level count (a research still running at the last level
// goes back to Waiting); unknown or repeated mission IDs are dropped; counts, stocks, booster times, gems,
// water, keys, stars and IDs are clamped to 0..1e9, so that play adding to them cannot wrap; the stages
// the record remembers (DoneAngryTutStage, DoneDoubleRichTutStage, and the -1 sentinels AngryTutStage and
// FirstTimeUseAngry) to their range up to 199; non-finite or negative money and non-finite floats become
// 0; the -1 sentinels take -1 for anything below, and so does a TimeUnlockSlot below -3 (no unlock
// started); the login and offline-reward steps restart at 0 outside their cycles. The free-gem waits,
// LastOnlineDay and LastOnlineYear keep any value: the clock and the new-day check give each of them its
// meaning.
RecordRepair RepairRecord(GameData& data, const RecordLimits& limits);

// The one log line naming what was repaired; empty when nothing was.
std::string RepairLogLine(const std::vector<std::string>& repairs);

struct LoadedGameData {
  std::optional<GameData> Data;      // empty when the text was refused
  std::string Error;                 // why it was refused
  std::vector<std::string> Repairs;  // the reader's shape fixes, then RepairRecord's
  bool RedrawDailyMissions = false;
};

// Reads a stored text and repairs it: the whole path from storage to a record the game can use.
LoadedGameData LoadGameData(std::string_view text, std::span<const DailyMissionData> missions,
                            const RecordLimits& limits);
