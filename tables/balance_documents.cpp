// The remote keys, their built-in texts, and loading one document into the tables.
#include "tables/balance_documents.h"

#include <algorithm>
#include <array>
#include <exception>
#include <type_traits>
#include <utility>

#include "engine/log.h"
#include "tables/constants_documents.h"
#include "tables/document_limits.h"
#include "tables/document_reader.h"

namespace {

using Loader = void (*)(BalanceDocuments&, std::string_view);
using Copier = void (*)(BalanceDocuments&, const BalanceDocuments&);

// One row of the key table. Plain function pointers let fields of different types share one array.
// Both string_views only point at their text, which has to outlive the static table.
struct KeyEntry {
  std::string_view key;
  std::string_view builtin;
  Loader load;
  Copier copy;  // the key's field from one record into another
};

// The member pointer is a template argument, not a parameter, so each field gets its own function
// with the one Copier signature.
template <auto Field>
void CopyField(BalanceDocuments& to, const BalanceDocuments& from) {
  to.*Field = from.*Field;
}

// Reads into a fresh record and assigns only once every limit holds, so a refusal changes nothing.
template <auto Field, auto Check>
void LoadField(BalanceDocuments& documents, std::string_view text) {
  // decltype of a .* expression on an lvalue is a reference type, so the reference is stripped to
  // get a local object. The braces start it from the type's defaults, not from the values now in
  // documents.
  std::remove_reference_t<decltype(documents.*Field)> parsed{};
  ReadDocument(text, parsed);
  // A result would be ignored here: only an exception stops the assignment below.
  Check(parsed);
  documents.*Field = std::move(parsed);
}

void LoadTestDevice(BalanceDocuments& documents, std::string_view text) {
  // No value at all means no test devices.
  std::vector<std::string> devices;
  if (text.find_first_not_of(" \t\r\n") != std::string_view::npos) ReadDocument(text, devices);
  // The new list replaces the old one, so blank text also clears devices loaded earlier.
  documents.TestDevice = std::move(devices);
}

// The assignment runs only after the read has returned, so a throw leaves the old switch in place.
void LoadLogEvent(BalanceDocuments& documents, std::string_view text) {
  documents.LogEvent = ReadBoolValue(text);
}

void LoadFlipFlop(BalanceDocuments& documents, std::string_view text) {
  documents.FlipFlop = ReadBoolValue(text);
}

void LoadEnemySpeedMultiplier(BalanceDocuments& documents, std::string_view text) {
  float value = ReadFloatValue(text);
  // Checked while still a local, so a refused number never reaches the record.
  CheckEnemySpeedMultiplier(value);
  documents.EnemySpeedMultiplier = value;
}

void LoadEnemySpeedStage2Multiplier(BalanceDocuments& documents, std::string_view text) {
  float value = ReadFloatValue(text);
  // Both multipliers share this check; changing its limits changes what either key accepts.
  CheckEnemySpeedMultiplier(value);
  documents.EnemySpeedStage2Multiplier = value;
}

using D = BalanceDocuments;

// A document read into one field of the record, with its limits.
template <auto Field, auto Check>
constexpr KeyEntry Document(std::string_view key, std::string_view builtin) {
  // Loader and copier come from the same Field, so a row cannot load one field and copy another.
  return {key, builtin, &LoadField<Field, Check>, &CopyField<Field>};
}

// Key and field names may differ, as with "StageData" and StageDatas, so look up by key. The size
// 20 is repeated in BalanceRemoteKeys and must change with it. A row removed without lowering the
// size leaves a blank last row whose null load would be called when the built-in record is made.
const std::array<KeyEntry, 20>& Entries() {
  static const std::array<KeyEntry, 20> entries = {{
      Document<&D::PlantDatabase, &CheckPlantDatabase>("PlantDatabase", Constants::STR_PLANT_DATABASE),
      Document<&D::EnemyDatabase, &CheckEnemyDatabase>("EnemyDatabase", Constants::STR_ENEMY_DATABASE),
      Document<&D::LevelRewardDatabase, &CheckLevelRewardDatabase>("LevelRewardDatabase",
                                                                   Constants::STR_LEVEL_REWARD_DATABASE),
      Document<&D::StageDatas, &CheckStageDatas>("StageData", Constants::STR_STAGE_DATA),
      Document<&D::UnlockSlotCost, &CheckUnlockSlot>("UnlockSlot", Constants::STR_UNLOCK_SLOT),
      Document<&D::SkillChance, &CheckSkillChance>("SkillChance", Constants::STR_SKILL_CHANCE),
      Document<&D::AdsConfig, &CheckAdsConfig>("AdsConfig", Constants::STR_ADS_CONFIG),
      {"TestDevice", "", &LoadTestDevice, &CopyField<&D::TestDevice>},
      Document<&D::PlantRanges, &CheckPlantRanges>("PlantRange", Constants::STR_PLANT_RANGE),
      Document<&D::BoosterConfig, &CheckBoosterConfig>("BoosterConfig", Constants::STR_BOOSTER_CONFIG),
      Document<&D::DailyLoginData, &CheckDailyLoginData>("DailyLoginData", Constants::STR_DAILY_LOGIN_DATA),
      {"LogEvent", "0", &LoadLogEvent, &CopyField<&D::LogEvent>},
      Document<&D::DailyMissionData, &CheckDailyMissionData>("DailyMissionData",
                                                             Constants::STR_DAILY_MISSION_DATA),
      Document<&D::AchievementDatabase, &CheckAchievementDatabase>("AchievementData",
                                                                   Constants::STR_ACHIE_DATA),
      Document<&D::UnlockButtonConfig, &CheckUnlockButtonConfig>("UnlockButtonConfig",
                                                                 Constants::STR_UNLOCK_BUTTON_CONFIG),
      Document<&D::MapData, &CheckMapData>("MapData", Constants::STR_MAP_DATA),
      {"FlipFlop", "0", &LoadFlipFlop, &CopyField<&D::FlipFlop>},
      {"EnemySpeedMultiplier", "1.15", &LoadEnemySpeedMultiplier, &CopyField<&D::EnemySpeedMultiplier>},
      {"EnemySpeedStage2Multiplier", "1.3", &LoadEnemySpeedStage2Multiplier,
       &CopyField<&D::EnemySpeedStage2Multiplier>},
      Document<&D::LabResearchDatabase, &CheckLabResearchDatabase>("LabResearchData",
                                                                   Constants::STR_LAB_RESEARCH_DATA),
  }};
  return entries;
}

// Exact, case-sensitive match, or null. The pointer refers into the static table, so it stays
// valid after the call.
const KeyEntry* Find(std::string_view remoteKey) {
  const auto& entries = Entries();
  auto it =
      std::find_if(entries.begin(), entries.end(), [&](const KeyEntry& e) { return e.key == remoteKey; });
  return it == entries.end() ? nullptr : &*it;
}

}  // namespace

// Keys in table order. The span views a static array, so callers may keep it.
std::span<const std::string_view> BalanceRemoteKeys() {
  static const std::array<std::string_view, 20> keys = [] {
    std::array<std::string_view, 20> out;
    for (size_t i = 0; i < out.size(); ++i) out[i] = Entries()[i].key;
    return out;
  }();
  return keys;
}

// Empty text is still a value; only nullopt means an unknown key.
std::optional<std::string_view> BuiltinDocument(std::string_view remoteKey) {
  const KeyEntry* entry = Find(remoteKey);
  if (!entry) return std::nullopt;
  return entry->builtin;
}

// A returned string is the reason for failure and nullopt means success, so a true result in a
// condition is the error case.
std::optional<std::string> LoadDocumentInto(BalanceDocuments& documents, std::string_view remoteKey,
                                            std::string_view text) {
  const KeyEntry* entry = Find(remoteKey);
  if (!entry) return std::string("no balance document has this key");
  try {
    entry->load(documents, text);
  } catch (const DocumentRefused& e) {
    return std::string(e.what());
  } catch (const std::exception& e) {
    // Other standard exceptions get a prefix, which sets them apart from a refusal's own message.
    return std::string("unreadable: ") + e.what();
  }
  return std::nullopt;
}

void LoadBuiltinInto(BalanceDocuments& documents, std::string_view remoteKey) {
  // Copies the field already parsed, without reading the text again; an unknown key changes
  // nothing. No loader may call this, because it would re-enter the static initialiser of
  // BuiltinBalanceDocuments while that is still running.
  if (const KeyEntry* entry = Find(remoteKey)) entry->copy(documents, BuiltinBalanceDocuments());
}

std::optional<std::string> CheckDocument(std::string_view remoteKey, std::string_view text) {
  // Goes through the real loading path into a record that is then dropped, so the answer follows
  // the same rules as a load.
  BalanceDocuments scratch;
  return LoadDocumentInto(scratch, remoteKey, text);
}

const BalanceDocuments& BuiltinBalanceDocuments() {
  static const BalanceDocuments builtin = [] {
    BalanceDocuments documents;
    // A refused text is logged and the loop goes on: that field keeps its default, which
    // LoadBuiltinInto then hands out.
    for (const KeyEntry& entry : Entries())
      if (auto refusal = LoadDocumentInto(documents, entry.key, entry.builtin))
        Debug::LogError("Built-in balance document \"" + std::string(entry.key) + "\" refused: " + *refusal);
    return documents;
  }();
  return builtin;
}
