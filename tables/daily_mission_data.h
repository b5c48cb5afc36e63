// One entry of the daily-mission table, and what a mission counts.
#pragma once

#include <string>

enum class DailyMissionRequest {
  Login = 0,
  GetFreeGem = 1,
  UseAngryBoost = 2,
  UseFastGenBoost = 3,
  UseDoubleRichBoost = 4,
  UseAutoMergeBoost = 5,
  UseFairyBonus = 6,
  VictoryWave = 7,
  VictoryStage = 8,
  MergePlant = 9,
  KillZombie = 10,
  Defeat = 11,
};

enum class DailyMissionRewardType { Gold = 0, Gem = 1 };

struct DailyMissionData {
  std::string NameString;  // localisation key of the title; the title's "{0}" is the target
  DailyMissionRequest Request = DailyMissionRequest::Login;
  DailyMissionRewardType RewardType = DailyMissionRewardType::Gold;
  int Quantity = 0;        // the target
  int RewardQuantity = 0;  // gems paid by a gem mission

  // The localised title formatted with the target.
  std::string Name() const;
};
