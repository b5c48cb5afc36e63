// The achievement table: tiers of targets and gem rewards for each kind of long-running goal.
#pragma once

#include <vector>

enum class AchievementRequest {
  GetPlant = 0,
  VictoryStage = 1,
  UnlockSlot = 2,
  KillMiniBoss = 3,
  CompleteDailyMission = 4,
  WatchVideoAds = 5,
  All = 6,   // refresh argument only
  None = 7,  // refresh argument only
};

// Plants of given levels obtained: per condition its own tiers.
struct AchievementGetPlantData {
  AchievementRequest Request = AchievementRequest::GetPlant;
  std::vector<int> Condition;              // plant levels counted from 0, worked through in order
  std::vector<std::vector<int>> Quantity;  // per condition, the tier targets
  std::vector<std::vector<int>> Reward;    // gems per tier, same shape as Quantity

  bool operator==(const AchievementGetPlantData&) const = default;
};

struct AchievementData {
  AchievementRequest Request = AchievementRequest::GetPlant;
  std::vector<int> Quantity;  // one target per tier
  std::vector<int> Reward;    // gems per tier

  bool operator==(const AchievementData&) const = default;
};

struct AchievementDatabase {
  AchievementGetPlantData AchieGetPlant;
  AchievementData AchieVictoryStage;  // targets are stage indices counted from 0
  AchievementData AchieUnlockSlot;    // targets are slot indices counted from 0
  AchievementData AchieKillMiniBoss;
  AchievementData AchieCompleteDailyMission;
  AchievementData AchieWatchVideoAds;

  bool operator==(const AchievementDatabase&) const = default;
};
