// Start-up cost of the balance tables: parse and check every built-in document, then derive every table.
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "tables/balance_documents.h"
#include "tables/derived_tables.h"

namespace {

void BM_LoadBuiltinTables(benchmark::State& state) {
  for (auto _ : state) {
    BalanceDocuments documents;
    for (std::string_view key : BalanceRemoteKeys()) {
      auto refusal = LoadDocumentInto(documents, key, *BuiltinDocument(key));
      benchmark::DoNotOptimize(refusal);
    }
    std::vector<PlantData> plants;
    std::vector<EnemyData> enemies, miniBosses, bosses;
    BuildPlantDatas(documents.PlantDatabase, plants);
    BuildEnemyDatas(documents.EnemyDatabase, enemies, miniBosses, bosses);
    benchmark::DoNotOptimize(plants.data());
    benchmark::DoNotOptimize(bosses.data());
  }
}
BENCHMARK(BM_LoadBuiltinTables)->Unit(benchmark::kMillisecond);

}  // namespace
