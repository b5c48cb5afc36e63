// The limits a balance document must keep before it may replace the tables in force.
#pragma once

#include <string>
#include <vector>

#include "tables/achievement_data.h"
#include "tables/ads_config.h"
#include "tables/balance_records.h"
#include "tables/daily_login_data.h"
#include "tables/daily_mission_data.h"
#include "tables/lab_research_data.h"

// Each throws DocumentRefused naming the first field that breaks a limit. Every number has a lowest and a
// largest allowed value ("CostGem[5]: 2147483647 is above the largest allowed 100000").
void CheckPlantDatabase(const PlantDatabase& db);
void CheckEnemyDatabase(const EnemyDatabase& db);
void CheckLevelRewardDatabase(const LevelRewardDatabase& db);
void CheckStageDatas(const std::vector<StageData>& stages);
void CheckUnlockSlot(const SlotDatabase& slots);
void CheckSkillChance(const std::vector<float>& chances);
void CheckPlantRanges(const std::vector<PlantRange>& ranges);
void CheckBoosterConfig(const BoosterConfig& config);
void CheckUnlockButtonConfig(const UnlockButtonConfig& config);
void CheckMapData(const std::vector<MapData>& maps);
void CheckAdsConfig(const AdsConfig& config);
void CheckDailyLoginData(const DailyLoginData& data);
void CheckDailyMissionData(const std::vector<DailyMissionData>& missions);
void CheckAchievementDatabase(const AchievementDatabase& db);
void CheckLabResearchDatabase(const LabResearchDatabase& db);
void CheckEnemySpeedMultiplier(float multiplier);
