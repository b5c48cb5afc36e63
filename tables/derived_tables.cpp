// Multiplies the factor chains out and sums the unlock step lists, one row per level.
#include "tables/derived_tables.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace {

size_t Shortest(std::initializer_list<size_t> sizes) {
  return std::min(sizes);
}

// Level L >= 1 of a threshold list, taken as it is: entry L - 1, the last entry past the end.
int Threshold(const std::vector<int>& list, int level) {
  if (list.empty()) return 0;
  return list[std::min<size_t>(level - 1, list.size() - 1)];
}

// Level L >= 1 of a step list: the sum of the first L entries while L is within the list, and the last
// entry itself (not added) beyond it.
// Added in 64 bits and held at the int range: the document limits refuse sums anywhere near it.
int Summed(const std::vector<int>& list, int level, int previous) {
  if (list.empty()) return 0;
  const size_t n = list.size();
  if (level == 1) return list[0];
  if (static_cast<size_t>(level) > n) return list[n - 1];
  const int64_t sum = static_cast<int64_t>(previous) + list[level - 1];
  return static_cast<int>(
      std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void BuildPlantDatas(const PlantDatabase& db, std::vector<PlantData>& out) {
  out.clear();
  const size_t levels =
      Shortest({static_cast<size_t>(kPlantLevelCount), db.Firerates.size(), db.Damages.size(),
                db.CostBase.size(), db.CostGem.size(), db.RewardGem.size()});
  out.reserve(levels);
  for (size_t i = 0; i < levels; ++i) {
    const int L = static_cast<int>(i);
    PlantData row;
    row.Level = L;
    row.Firerate = static_cast<double>(db.Firerates[i]);
    row.GemPrice = db.CostGem[i];
    row.GemPrizeUnlock = db.RewardGem[i];
    if (L == 0) {
      row.Damage = static_cast<double>(db.Damages[0]);
      row.CostBase = static_cast<double>(db.CostBase[0]);
    } else {
      const PlantData& previous = out.back();
      row.Damage = previous.Damage * static_cast<double>(db.Damages[i]);
      row.CostBase = previous.CostBase * static_cast<double>(db.CostBase[i]);
      row.QuickBuyLevelUnlock = Threshold(db.QuickBuyLevelUnlock, L);
      row.VideoLevelUnlock = Threshold(db.VideoLevelUnlock, L);
      row.ShopLevelUnlock = Summed(db.ShopLevelUnlock, L, previous.ShopLevelUnlock);
      row.AutoLevelUnlock = Summed(db.AutoLevelUnlock, L, previous.AutoLevelUnlock);
      row.DroneLevelUnlock = Summed(db.DroneLevelUnlock, L, previous.DroneLevelUnlock);
    }
    out.push_back(row);
  }
}

void BuildEnemyDatas(const EnemyDatabase& db, std::vector<EnemyData>& enemies,
                     std::vector<EnemyData>& miniBosses, std::vector<EnemyData>& bosses) {
  enemies.clear();
  miniBosses.clear();
  bosses.clear();
  const size_t levels =
      Shortest({static_cast<size_t>(kEnemyLevelCount), db.Speed.size(), db.EnemyHP.size(),
                db.MiniBossHP.size(), db.BossHP.size(), db.EnemyReward.size(), db.MiniBossReward.size()});
  enemies.reserve(levels);
  miniBosses.reserve(levels);
  bosses.reserve(levels);
  for (size_t k = 0; k < levels; ++k) {
    EnemyData enemy, miniBoss, boss;
    enemy.Speed = miniBoss.Speed = boss.Speed = db.Speed[k];
    if (k == 0) {
      enemy.HP = db.EnemyHP[0];
      miniBoss.HP = db.MiniBossHP[0];
      boss.HP = db.BossHP[0];
      enemy.Reward = db.EnemyReward[0];
      miniBoss.Reward = db.MiniBossReward[0];
    } else {
      enemy.HP = db.EnemyHP[k] * enemies.back().HP;
      miniBoss.HP = db.MiniBossHP[k] * miniBosses.back().HP;
      boss.HP = db.BossHP[k] * bosses.back().HP;
      enemy.Reward = db.EnemyReward[k] * enemies.back().Reward;
      miniBoss.Reward = db.MiniBossReward[k] * miniBosses.back().Reward;
    }
    enemies.push_back(enemy);
    miniBosses.push_back(miniBoss);
    bosses.push_back(boss);
  }
}

int StageDataIndex(int stage) {
  if (stage < 0) return 0;
  if (stage < 10) return stage;
  return (stage + 1) % 5 + 4;
}
