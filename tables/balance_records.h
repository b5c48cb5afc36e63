// Balance records for plants, zombies, stages, slots, boosters and chapters, and the rows derived from them.
#pragma once

#include <string>
#include <vector>

#include "tables/daily_login_data.h"

inline constexpr int kPlantLevelCount = 70;     // plant levels 0 to 69
inline constexpr int kEnemyLevelCount = 60;     // zombie levels 0 to 59
inline constexpr int kLastStage = 199;          // stage indices run 0 to 199; play never goes past it
inline constexpr int kReachedEnemyLevels = 40;  // the stage cap of 199 reaches zombie level 39
inline constexpr int kSlotCount = 12;

// Arrays are indexed by plant level 0 to 69. Where a key is missing from a document the arrays below keep
// their initial contents, which are shorter than a full table.
struct PlantDatabase {
  PlantDatabase();

  std::vector<float> Firerates;  // seconds between shots
  std::vector<float> Damages;    // entry 0: damage per hit; then the factor from the level below
  std::vector<float> CostBase;   // entry 0: base price; then the factor from the level below
  std::vector<float> CostNext;   // price growth per gold buy of the level
  std::vector<int> CostGem;      // shop gem price; 0 = not for gems
  std::vector<int> RewardGem;    // gems for reaching the level the first time
  // Step lists, summed into per-level thresholds.
  std::vector<int> ShopLevelUnlock;
  std::vector<int> AutoLevelUnlock;
  std::vector<int> DroneLevelUnlock;
  // Per-level thresholds, taken as they are.
  std::vector<int> QuickBuyLevelUnlock;
  std::vector<int> VideoLevelUnlock;
  // Entry L = v: reaching level L the first time pays the gold price of level v - 1.
  std::vector<int> UnlockRewardPlantLevel;

  bool operator==(const PlantDatabase&) const = default;
};

// Arrays are indexed by zombie level (stage index div 5). Chains: entry 0 is the value at level 0, later
// entries the factor from the level below.
struct EnemyDatabase {
  std::vector<double> EnemyHP;
  std::vector<double> MiniBossHP;
  std::vector<double> BossHP;
  std::vector<double> EnemyReward;     // gold per kill
  std::vector<double> MiniBossReward;  // gold per kill
  std::vector<float> Speed;            // walking time factor
  std::vector<float> TimeSpawn;        // seconds between spawns
  std::vector<int> Water;              // water for winning a stage

  bool operator==(const EnemyDatabase&) const = default;
};

// Kept and replaced like the other documents; no rule of play reads it.
struct LevelRewardDatabase {
  LevelRewardDatabase();

  std::vector<double> WinReward;
  std::vector<double> LoseReward;

  bool operator==(const LevelRewardDatabase&) const = default;
};

struct StageData {
  std::vector<int> WaveData;  // ordinary zombies per wave; every wave ends with one miniboss

  bool operator==(const StageData&) const = default;
};

// One entry per grid slot.
struct SlotDatabase {
  std::vector<double> Price;      // unlock price: strictly between 0 and 100 in gems, otherwise gold
  std::vector<int> Time;          // seconds of the unlock timer after paying gold; 0 opens at once
  std::vector<int> GemTimePrice;  // gems to finish a whole timer
  std::vector<int> CostGem;       // gems to open the slot at once
  std::vector<int> TimeReduce;    // seconds one rewarded video takes off a running timer

  bool operator==(const SlotDatabase&) const = default;
};

struct PlantRange {
  std::vector<int> Avail;  // waypoint indices of the zombie path within reach of one slot

  bool operator==(const PlantRange&) const = default;
};

// Seconds: what one use adds, and the most a panel shows as full.
struct BoosterConfig {
  int AutoMergeTime = 0;
  int AutoMergeMaxTime = 0;
  int AngryTime = 0;
  int AngryMaxTime = 0;
  int DoubleRichTime = 0;
  int DoubleRichMaxTime = 0;
  int FastGenTime = 0;
  int FastGenMaxTime = 0;
  int FastGenAutoMerge = 0;  // a stage number shown on a locked booster panel

  bool operator==(const BoosterConfig&) const = default;
};

// Stage indices from which features open.
struct UnlockButtonConfig {
  int AngryUnlockStage = 0;
  int FastGiftUnlockStage = 0;
  int MissionUnlockStage = 0;  // missions and achievements count nothing below it

  bool operator==(const UnlockButtonConfig&) const = default;
};

struct KeyRewardData {
  int KeyNeed = 0;  // keys within the chapter for this milestone
  std::vector<DailyLoginReward> Reward;

  bool operator==(const KeyRewardData&) const = default;
};

// One chapter.
struct MapData {
  std::string Name;
  int Key = 0;  // total keys (stages won) at which the chapter ends
  std::vector<KeyRewardData> KeyData;

  bool operator==(const MapData&) const = default;
};

// One plant level, derived from PlantDatabase.
struct PlantData {
  int Level = 0;
  double Firerate = 0;
  double Damage = 0;
  double CostBase = 0;
  int GemPrice = 0;
  int GemPrizeUnlock = 0;
  // Level L is available to a source once the highest plant level reached is at least the threshold - 1.
  int ShopLevelUnlock = 0;
  int QuickBuyLevelUnlock = 0;
  int VideoLevelUnlock = 0;
  int AutoLevelUnlock = 0;
  int DroneLevelUnlock = 0;

  bool operator==(const PlantData&) const = default;
};

// One zombie level of one kind, derived from EnemyDatabase. Bosses pay no kill reward.
struct EnemyData {
  double HP = 0;
  float Speed = 0;
  double Reward = 0;

  bool operator==(const EnemyData&) const = default;
};
