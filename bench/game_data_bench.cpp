// Cost of writing and reading the whole saved record, as every save and the start-up load pay it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "player/game_data.h"
#include "player/game_data_json.h"
#include "player/record_repair.h"

namespace {

// Row i asks for 3 + i, so the targets run from 3 to 14. Each benchmark builds this table once and
// passes it to both the record builder and the writer or reader.
std::vector<DailyMissionData> Missions() {
  std::vector<DailyMissionData> table(12);
  for (int i = 0; i < 12; ++i) {
    table[i].NameString = "DAILY_MISSION_" + std::to_string(i + 1);
    table[i].Request = static_cast<DailyMissionRequest>(i);
    table[i].Quantity = 3 + i;
    table[i].RewardQuantity = 50;
  }
  return table;
}

// A late-game record: every array full, money with all seventeen digits, five missions.
GameData FullRecord(const std::vector<DailyMissionData>& missions) {
  GameData d;
  // Seventeen significant digits are enough to bring any double back exactly, so a rounder value
  // here would make the text shorter and the measured work lighter.
  d.Gold = 1.2345678901234567e+42;
  d.BestTotalDamage = 107.00000524520874;
  d.Gem = 98765;
  d.HighestPlantLevel = 63;
  d.SlotUnlockedCount = 12;
  d.CurrentStage = 187;
  for (int i = 0; i < GameData::GridSize; ++i) d.GridPlant[i] = 50 + i;
  for (int i = 0; i < GameData::PlantLevelCount; ++i) {
    d.PlantBuyCount[i] = 1000 + i * 37;
    // Alternates true and false so that both values occur in the record.
    d.PlantVideoBuy[i] = i % 2 == 0;
  }
  d.TimeOffline = DateTime(2024, 7, 1, 12, 30, 45, DateTimeKind::Local).AddTicks(1234567);
  d.TimeClaimLoginReward = DateTime(2024, 6, 30, 8, 0, 0, 250, DateTimeKind::Local);
  d.AdsShowTime = 0.3f;
  d.GoldenPlantTime = 123.456f;
  // The ids are out of order, and each new mission gets twice its id as quantity: 0, 2, 18, 6 and
  // 12.
  for (int id : {0, 1, 9, 3, 6}) {
    d.DailyMission.emplace_back(id);
    d.DailyMission.back().SetQuantity(id * 2, missions);
  }
  d.Achievement.ProgressKillMiniBoss.Quantity = 4321;
  d.KeyEarn = 250;
  // The two research entries differ in state, one cooling down with 3600 and one waiting with 0.
  d.LabResearch = {12345, {40, 3600, LabResearchState::Cooldown}, {45, 0, LabResearchState::Waiting}};
  return d;
}

void BM_WriteGameData(benchmark::State& state) {
  const std::vector<DailyMissionData> missions = Missions();
  const GameData data = FullRecord(missions);
  // The table and the record are built before the loop, so only the writing is timed.
  for (auto _ : state) {
    std::string text = WriteGameData(data, missions);
    benchmark::DoNotOptimize(text);
  }
  // Writes the record once more, after timing has ended, just to learn its length; 1000 iterations
  // of a 5000-byte text would count as 5,000,000 bytes.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(WriteGameData(data, missions).size()));
}
BENCHMARK(BM_WriteGameData);

void BM_ReadGameData(benchmark::State& state) {
  const std::vector<DailyMissionData> missions = Missions();
  // The input comes from the writer itself, so a change to the written form also changes what this
  // benchmark measures.
  const std::string text = WriteGameData(FullRecord(missions), missions);
  for (auto _ : state) {
    GameDataReadResult read = ReadGameData(text, missions);
    benchmark::DoNotOptimize(read);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadGameData);

// Reading plus the repair pass, the whole start-up path of the record.
void BM_LoadGameData(benchmark::State& state) {
  const std::vector<DailyMissionData> missions = Missions();
  const std::string text = WriteGameData(FullRecord(missions), missions);
  const RecordLimits limits;
  for (auto _ : state) {
    // The text is built the same way as in BM_ReadGameData, so the difference in time per
    // iteration between the two is roughly the cost of the repair pass.
    LoadedGameData loaded = LoadGameData(text, missions, limits);
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_LoadGameData);

}  // namespace
