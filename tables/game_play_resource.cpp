// Loading, validating and deriving the balance tables, and the stage rewards read from them.
#include "tables/game_play_resource.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "tables/derived_tables.h"

GamePlayResource::GamePlayResource() {
  // The built-in tables are in force until a load replaces them.
  static_cast<BalanceDocuments&>(*this) = BuiltinBalanceDocuments();
  InitDataPlants();
  InitDataEnemies();
  for (int i = 0; i < kBossIcons; ++i) SrIconEnemy.push_back("icon_boss_" + std::to_string(i));
}

void GamePlayResource::InitDataPlants() {
  BuildPlantDatas(PlantDatabase, PlantDatas);
}

void GamePlayResource::InitDataEnemies() {
  BuildEnemyDatas(EnemyDatabase, EnemyDatas, EnemyMBDatas, EnemyBDatas);
}

bool GamePlayResource::ApplyDocument(std::string_view remoteKey, std::string_view text) {
  if (auto refusal = LoadDocumentInto(*this, remoteKey, text)) {
    Debug::LogError("Balance document \"" + std::string(remoteKey) +
                    "\" refused, the tables in force stay: " + *refusal);
    return false;
  }
  return true;
}

bool GamePlayResource::LoadDocument(std::string_view remoteKey, std::string_view text) {
  if (!ApplyDocument(remoteKey, text)) return false;
  InitDataPlants();
  InitDataEnemies();
  return true;
}

void GamePlayResource::SyncRemoteData(bool offline) {
  for (std::string_view key : BalanceRemoteKeys()) {
    std::optional<std::string> remote;
    if (!offline && RemoteValue) remote = RemoteValue(key);
    if (remote) {
      ApplyDocument(key, *remote);
    } else {
      ApplyDocument(key, *BuiltinDocument(key));
    }
  }
  InitDataPlants();
  InitDataEnemies();
  Debug::Log("SyncRemoteData");
  DataLoaded = true;
}

double GamePlayResource::GetStageReward(int stage) const {
  if (stage % 5 == 4) {
    // A boss stage pays half of its four stages before.
    return 0.5 * (GetStageReward(stage - 4) + GetStageReward(stage - 3) + GetStageReward(stage - 2) +
                  GetStageReward(stage - 1));
  }
  if (EnemyDatas.empty() || EnemyMBDatas.empty()) return 0;
  // Zombie levels past the table (only past the stage cap) pay as its last level.
  const size_t k =
      std::min<size_t>(std::max(stage, 0) / 5, std::min(EnemyDatas.size(), EnemyMBDatas.size()) - 1);
  double reward = 0;
  for (int zombies : GetStageData(stage).WaveData)
    reward += EnemyDatas[k].Reward * zombies + EnemyMBDatas[k].Reward;
  return reward;
}

int GamePlayResource::GetStageWaterReward(int stage) const {
  const std::vector<int>& water = EnemyDatabase.Water;
  if (water.empty()) return 0;
  return water[std::min<size_t>(std::max(stage, 0) / 5, water.size() - 1)];
}

int GamePlayResource::GemMinUnlock() const {
  const std::vector<int>& gems = PlantDatabase.CostGem;
  for (size_t level = 0; level < 60 && level < gems.size(); ++level)
    if (gems[level] > 0) return static_cast<int>(level);
  return 0;
}

const StageData& GamePlayResource::GetStageData(int stage) const {
  static const StageData none;
  const size_t index = static_cast<size_t>(StageDataIndex(stage));
  return index < StageDatas.size() ? StageDatas[index] : none;
}
