// Fuzzes the balance documents' way in: the remote text of a key validated and taken as the game does.
// An input is the remote key on its first line, then the document ("PlantDatabase\n{...}").
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/log.h"
#include "tables/balance_documents.h"
#include "tables/game_play_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::unique_ptr<GamePlayResource> tables = [] {
    Logging::SetStderr(false);
    return std::make_unique<GamePlayResource>();
  }();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  if (newline == std::string_view::npos) return 0;
  const std::string_view key = input.substr(0, newline);
  if (!BuiltinDocument(key)) return 0;

  // Each input starts from the built-in tables, so a finding replays on its own.
  static_cast<BalanceDocuments&>(*tables) = BuiltinBalanceDocuments();
  if (!tables->LoadDocument(key, input.substr(newline + 1))) return 0;
  // A document that passed is in force: everything play reads from it must hold up.
  double sum = tables->GemMinUnlock();
  for (int stage = 0; stage < 200; ++stage) {
    sum += tables->GetStageReward(stage) + tables->GetStageWaterReward(stage);
    sum += static_cast<double>(tables->GetStageData(stage).WaveData.size());
  }
  for (const PlantData& plant : tables->PlantDatas) sum += plant.Damage * plant.Firerate + plant.CostBase;
  for (const auto* rows : {&tables->EnemyDatas, &tables->EnemyMBDatas, &tables->EnemyBDatas})
    for (const EnemyData& enemy : *rows) sum += enemy.HP + enemy.Speed + enemy.Reward;
  volatile double keep = sum;  // the reads are the point; keep them from being optimised away
  (void)keep;
  return 0;
}
