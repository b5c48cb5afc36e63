// Fuzzes the saved record's way in: stored text read and repaired against the built-in tables' limits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "player/game_data_json.h"
#include "player/record_repair.h"
#include "tables/balance_documents.h"

namespace {

// The limits as the store takes them from the tables in force (DataManager::Limits).
RecordLimits BuiltinLimits(const BalanceDocuments& tables) {
  RecordLimits limits;
  limits.FreeSlotCount = 0;
  for (double price : tables.UnlockSlotCost.Price) {
    if (price > 0 || limits.FreeSlotCount >= GameData::GridSize) break;
    ++limits.FreeSlotCount;
  }
  limits.DailyMissionCount = static_cast<int>(tables.DailyMissionData.size());
  limits.AutoResearchLevelCount = static_cast<int>(tables.LabResearchDatabase.Auto.timeNeed.size());
  limits.ManualResearchLevelCount = static_cast<int>(tables.LabResearchDatabase.Manual.timeNeed.size());
  return limits;
}

[[noreturn]] void Finding(const char* what, const std::string& detail) {
  std::fprintf(stderr, "record fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const BalanceDocuments& tables = []() -> const BalanceDocuments& {
    Logging::SetStderr(false);
    return BuiltinBalanceDocuments();
  }();
  static const RecordLimits limits = BuiltinLimits(tables);

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  LoadedGameData loaded = LoadGameData(text, tables.DailyMissionData, limits);
  if (!loaded.Data) return 0;
  // What the game saves next must load again, and a repaired record needs no more repairs.
  const std::string saved = WriteGameData(*loaded.Data, tables.DailyMissionData);
  LoadedGameData again = LoadGameData(saved, tables.DailyMissionData, limits);
  if (!again.Data) Finding("a saved record is refused", again.Error + " in " + saved);
  if (!again.Repairs.empty()) Finding("a repaired record is repaired again", RepairLogLine(again.Repairs));
  // From the first save on the record stays as it is.
  const std::string resaved = WriteGameData(*again.Data, tables.DailyMissionData);
  if (resaved != saved) Finding("saving again differs", saved + "\n" + resaved);
  return 0;
}
