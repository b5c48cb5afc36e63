// The per-level rows that play reads, built from the plant and zombie documents.
#pragma once

#include <vector>

#include "tables/balance_records.h"

// Clears `out`, then adds one row per plant level 0 to 69. Float entries are widened to double before
// the chains are multiplied out. Rows stop early only if an array is shorter than the document limits
// allow.
void BuildPlantDatas(const PlantDatabase& db, std::vector<PlantData>& out);

// Clears the three lists, then adds one row per zombie level 0 to 59 to each.
void BuildEnemyDatas(const EnemyDatabase& db, std::vector<EnemyData>& enemies,
                     std::vector<EnemyData>& miniBosses, std::vector<EnemyData>& bosses);

// The StageData entry a stage index plays: entry s below 10, then entries 5, 6, 7, 8, 4 in turn for
// s mod 5 = 0 to 4. A negative index plays entry 0.
int StageDataIndex(int stage);
