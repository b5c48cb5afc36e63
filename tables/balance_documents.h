// Every balance document in one record, and loading a document into it by its remote key.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tables/achievement_data.h"
#include "tables/ads_config.h"
#include "tables/balance_records.h"
#include "tables/daily_login_data.h"
#include "tables/daily_mission_data.h"
#include "tables/lab_research_data.h"

// The parsed documents. Fields start at each record's initial values; types are spelled with "::" where a
// field carries its type's name.
struct BalanceDocuments {
  ::PlantDatabase PlantDatabase;
  ::EnemyDatabase EnemyDatabase;
  ::LevelRewardDatabase LevelRewardDatabase;
  std::vector<StageData> StageDatas;
  SlotDatabase UnlockSlotCost;
  std::vector<float> SkillChance;  // percent chance of the skill per hit, by plant level
  std::vector<PlantRange> PlantRanges;
  ::BoosterConfig BoosterConfig;
  ::UnlockButtonConfig UnlockButtonConfig;
  std::vector<::MapData> MapData;
  ::AdsConfig AdsConfig;
  ::DailyLoginData DailyLoginData;
  std::vector<::DailyMissionData> DailyMissionData;  // entry i counts request i
  ::AchievementDatabase AchievementDatabase;
  ::LabResearchDatabase LabResearchDatabase;

  // Single remote values.
  std::vector<std::string> TestDevice;  // device identifiers that get the test zone
  bool LogEvent = false;
  bool FlipFlop = false;  // mirrors the battlefield
  float EnemySpeedMultiplier = 1.15f;
  float EnemySpeedStage2Multiplier = 1.3f;
};

// The remote keys, in the order the loader reads them.
std::span<const std::string_view> BalanceRemoteKeys();

// The built-in text of a remote key; none for an unknown key.
std::optional<std::string_view> BuiltinDocument(std::string_view remoteKey);

// Reads `text` as the document of `remoteKey` into a fresh record, checks it against the limits play relies
// on and, only if it passes, replaces that field of `documents`. Returns why it was refused, otherwise
// nothing; a refused document leaves `documents` untouched.
std::optional<std::string> LoadDocumentInto(BalanceDocuments& documents, std::string_view remoteKey,
                                            std::string_view text);

// Replaces the field of `remoteKey` in `documents` with the built-in document's, parsed once per process.
void LoadBuiltinInto(BalanceDocuments& documents, std::string_view remoteKey);

// As LoadDocumentInto, without keeping the result.
std::optional<std::string> CheckDocument(std::string_view remoteKey, std::string_view text);

// Every built-in document, parsed once per process.
const BalanceDocuments& BuiltinBalanceDocuments();
