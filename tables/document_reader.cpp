// Maps JSON keys onto record fields by name, refusing values of the wrong type.
#include "tables/document_reader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "tables/achievement_data.h"
#include "tables/ads_config.h"
#include "tables/balance_records.h"
#include "tables/daily_login_data.h"
#include "tables/daily_mission_data.h"
#include "tables/lab_research_data.h"

namespace {

using nlohmann::json;

// Where a value sits in the document; only spelled out when something is refused.
struct Path {
  // Points at the caller's Path, which sits on the stack during nested reads, so a Path must not
  // be kept past the call it was made for.
  const Path* parent = nullptr;
  const char* key = nullptr;  // a field, or null for a list index
  size_t index = 0;

  // Recurses up to the root and appends on the way back. Index 3 under the key "Firerates" gives
  // "Firerates[3]"; the key "Avail" in entry 2 of a document that is itself a list gives
  // "[2].Avail".
  std::string Text() const {
    std::string head = parent ? parent->Text() : std::string();
    if (key) return head.empty() ? std::string(key) : head + "." + key;
    // Neither key nor parent means the document itself: its text is empty, and its unused index
    // must not be printed.
    if (!parent) return head;
    return head + "[" + std::to_string(index) + "]";
  }
};

[[noreturn]] void Refuse(const Path& path, const std::string& reason) {
  // At the root there is no location to name, so the reason stands alone instead of following a
  // bare ": ".
  std::string where = path.Text();
  throw DocumentRefused(where.empty() ? reason : where + ": " + reason);
}

[[noreturn]] void WrongType(const Path& path, const char* expected, const json& found) {
  const char* kind = found.is_null() ? "null" : found.type_name();
  Refuse(path, std::string(expected) + " is expected, not " + kind);
}

// Each record lists its fields once, for reading.
template <class F>
void Fields(PlantDatabase& r, F&& f) {
  // The string is the key looked up in the document, letter for letter. Changing it makes existing
  // documents' values pass as unknown keys, without an error. Fields are read in the order listed,
  // so of several bad values the first listed is the one reported.
  f("Firerates", r.Firerates);
  f("Damages", r.Damages);
  f("CostBase", r.CostBase);
  f("CostNext", r.CostNext);
  f("CostGem", r.CostGem);
  f("RewardGem", r.RewardGem);
  f("ShopLevelUnlock", r.ShopLevelUnlock);
  f("AutoLevelUnlock", r.AutoLevelUnlock);
  f("DroneLevelUnlock", r.DroneLevelUnlock);
  f("QuickBuyLevelUnlock", r.QuickBuyLevelUnlock);
  f("VideoLevelUnlock", r.VideoLevelUnlock);
  f("UnlockRewardPlantLevel", r.UnlockRewardPlantLevel);
}
template <class F>
void Fields(EnemyDatabase& r, F&& f) {
  f("EnemyHP", r.EnemyHP);
  f("MiniBossHP", r.MiniBossHP);
  f("BossHP", r.BossHP);
  f("EnemyReward", r.EnemyReward);
  f("MiniBossReward", r.MiniBossReward);
  f("Speed", r.Speed);
  f("TimeSpawn", r.TimeSpawn);
  f("Water", r.Water);
}
template <class F>
void Fields(LevelRewardDatabase& r, F&& f) {
  f("WinReward", r.WinReward);
  f("LoseReward", r.LoseReward);
}
template <class F>
void Fields(StageData& r, F&& f) {
  f("WaveData", r.WaveData);
}
template <class F>
void Fields(SlotDatabase& r, F&& f) {
  f("Price", r.Price);
  f("Time", r.Time);
  f("GemTimePrice", r.GemTimePrice);
  f("CostGem", r.CostGem);
  f("TimeReduce", r.TimeReduce);
}
template <class F>
void Fields(PlantRange& r, F&& f) {
  f("Avail", r.Avail);
}
template <class F>
void Fields(BoosterConfig& r, F&& f) {
  f("AutoMergeTime", r.AutoMergeTime);
  f("AutoMergeMaxTime", r.AutoMergeMaxTime);
  f("AngryTime", r.AngryTime);
  f("AngryMaxTime", r.AngryMaxTime);
  f("DoubleRichTime", r.DoubleRichTime);
  f("DoubleRichMaxTime", r.DoubleRichMaxTime);
  f("FastGenTime", r.FastGenTime);
  f("FastGenMaxTime", r.FastGenMaxTime);
  f("FastGenAutoMerge", r.FastGenAutoMerge);
}
template <class F>
void Fields(UnlockButtonConfig& r, F&& f) {
  f("AngryUnlockStage", r.AngryUnlockStage);
  f("FastGiftUnlockStage", r.FastGiftUnlockStage);
  f("MissionUnlockStage", r.MissionUnlockStage);
}
template <class F>
void Fields(DailyLoginReward& r, F&& f) {
  f("RewardType", r.RewardType);
  f("Qty", r.Qty);
}
template <class F>
void Fields(KeyRewardData& r, F&& f) {
  f("KeyNeed", r.KeyNeed);
  f("Reward", r.Reward);
}
template <class F>
void Fields(MapData& r, F&& f) {
  f("Name", r.Name);
  f("Key", r.Key);
  f("KeyData", r.KeyData);
}
template <class F>
void Fields(AdsConfig& r, F&& f) {
  f("MaxAdsShow", r.MaxAdsShow);
  f("TimeShowPer", r.TimeShowPer);
  f("MaxFreeGemAds", r.MaxFreeGemAds);
  f("MinNumberBuyPlant", r.MinNumberBuyPlant);
  f("MaxNumberBuyPlant", r.MaxNumberBuyPlant);
  f("StageStartShowFullBuyPlant", r.StageStartShowFullBuyPlant);
  f("MinAdsGem", r.MinAdsGem);
  f("MaxAdsGem", r.MaxAdsGem);
}
template <class F>
void Fields(DailyLoginData& r, F&& f) {
  // Only the days listed here are read; a "Day9" in a document is ignored as an unknown key.
  f("Day1", r.Day1);
  f("Day2", r.Day2);
  f("Day3", r.Day3);
  f("Day4", r.Day4);
  f("Day5", r.Day5);
  f("Day6", r.Day6);
  f("Day7", r.Day7);
  f("Day8", r.Day8);
  f("Day15", r.Day15);
  f("Day22", r.Day22);
  f("Day30", r.Day30);
}
// "Name" is a computed title, not a field: a document's "Name" is ignored like any unknown key.
template <class F>
void Fields(DailyMissionData& r, F&& f) {
  f("NameString", r.NameString);
  f("Request", r.Request);
  f("RewardType", r.RewardType);
  f("Quantity", r.Quantity);
  f("RewardQuantity", r.RewardQuantity);
}
template <class F>
void Fields(AchievementGetPlantData& r, F&& f) {
  f("Request", r.Request);
  f("Condition", r.Condition);
  f("Quantity", r.Quantity);
  f("Reward", r.Reward);
}
template <class F>
void Fields(AchievementData& r, F&& f) {
  f("Request", r.Request);
  f("Quantity", r.Quantity);
  f("Reward", r.Reward);
}
template <class F>
void Fields(AchievementDatabase& r, F&& f) {
  f("AchieGetPlant", r.AchieGetPlant);
  f("AchieVictoryStage", r.AchieVictoryStage);
  f("AchieUnlockSlot", r.AchieUnlockSlot);
  f("AchieKillMiniBoss", r.AchieKillMiniBoss);
  f("AchieCompleteDailyMission", r.AchieCompleteDailyMission);
  f("AchieWatchVideoAds", r.AchieWatchVideoAds);
}
template <class F>
void Fields(LabResearchSingleDatabase& r, F&& f) {
  // These three keys start in lower case, and the lookup is case-sensitive: "WaterNeed" would be
  // ignored and the field would keep its value.
  f("conditionLevel", r.conditionLevel);
  f("waterNeed", r.waterNeed);
  f("timeNeed", r.timeNeed);
}
template <class F>
void Fields(LabResearchDatabase& r, F&& f) {
  f("Auto", r.Auto);
  f("Manual", r.Manual);
  f("TimeReduce", r.TimeReduce);
}

// Holds for a type that has a Fields overload, and so sends it to the object reader. The overload
// has to stand above this line: argument-dependent lookup for the globally declared records does
// not search this unnamed namespace.
template <class T>
concept Record = requires(T& r) {
  Fields(r, [](const char*, auto&) {});
};

// Highest value of each enumeration that documents carry; all start at 0.
constexpr int EnumMax(DailyLoginRewardType) {
  // The parameter only selects the overload; its value is not used. A new enumerator is refused in
  // documents until the number here is raised, and a field of an enumeration without an overload
  // does not compile.
  return 4;
}
constexpr int EnumMax(DailyMissionRequest) {
  return 11;
}
constexpr int EnumMax(DailyMissionRewardType) {
  return 1;
}
constexpr int EnumMax(AchievementRequest) {
  return 7;
}

// All readers are declared before any is defined because the list and record readers call each
// other and the scalar ones for types known only at instantiation. A reader declared after those
// templates would not be found by them.
void ReadValue(const json& j, int& out, const Path& path);
void ReadValue(const json& j, float& out, const Path& path);
void ReadValue(const json& j, double& out, const Path& path);
void ReadValue(const json& j, bool& out, const Path& path);
void ReadValue(const json& j, std::string& out, const Path& path);
template <class E>
requires std::is_enum_v<E>
void ReadValue(const json& j, E& out, const Path& path);
template <class T>
void ReadValue(const json& j, std::vector<T>& out, const Path& path);
template <Record T>
void ReadValue(const json& j, T& out, const Path& path);

void ReadValue(const json& j, int& out, const Path& path) {
  // The limits are held in 64 bits so that the comparisons below see the full value before it is
  // narrowed.
  constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  // Must be tested before is_number_integer, which is also true for unsigned numbers. Read as
  // int64_t, 18446744073709551615 would become -1 and pass the range check.
  if (j.is_number_unsigned()) {
    uint64_t v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(hi)) Refuse(path, "the number is beyond the whole-number range");
    out = static_cast<int>(v);
  } else if (j.is_number_integer()) {
    int64_t v = j.get<int64_t>();
    if (v < lo || v > hi) Refuse(path, "the number is beyond the whole-number range");
    out = static_cast<int>(v);
  } else if (j.is_number_float()) {
    // 3.0 is a whole number; 3.5 is not.
    double v = j.get<double>();
    if (v != std::trunc(v)) Refuse(path, "a whole number is expected, not a fraction");
    // The range is checked before the cast, since converting an out-of-range double to int is
    // undefined. 3e9 has no fraction but is refused here.
    if (v < static_cast<double>(lo) || v > static_cast<double>(hi))
      Refuse(path, "the number is beyond the whole-number range");
    out = static_cast<int>(v);
  } else {
    WrongType(path, "a whole number", j);
  }
}

void ReadValue(const json& j, double& out, const Path& path) {
  // Whole numbers are accepted too: 3 is read as 3.0.
  if (!j.is_number()) WrongType(path, "a number", j);
  double v = j.get<double>();
  if (!std::isfinite(v)) Refuse(path, "the number is beyond the number range");
  out = v;
}

void ReadValue(const json& j, float& out, const Path& path) {
  double v = 0;
  ReadValue(j, v, path);
  // A value can be finite as a double and still not fit: 1e39 is above the largest float, about
  // 3.4e38, so finiteness is checked again after narrowing. `out` is written only once both checks
  // have passed.
  float narrowed = static_cast<float>(v);
  if (!std::isfinite(narrowed)) Refuse(path, "the number is beyond the single-precision range");
  out = narrowed;
}

void ReadValue(const json& j, bool& out, const Path& path) {
  if (j.is_boolean()) {
    out = j.get<bool>();
  } else if (j.is_number_integer() && (j.get<int64_t>() == 0 || j.get<int64_t>() == 1)) {
    // Only the integers 0 and 1 are taken. 2 is refused, and so is 1.0, which the JSON library
    // holds as a float.
    out = j.get<int64_t>() == 1;
  } else {
    WrongType(path, "a boolean", j);
  }
}

void ReadValue(const json& j, std::string& out, const Path& path) {
  if (!j.is_string()) WrongType(path, "a string", j);
  out = j.get<std::string>();
}

template <class E>
requires std::is_enum_v<E>
void ReadValue(const json& j, E& out, const Path& path) {
  // Goes through the int reader, so its rules apply first: 2.0 counts as 2, while 2.5 and an
  // enumerator's name as a string are refused. For DailyLoginRewardType a 5 then gives "5 is not
  // one of the values 0 to 4".
  int v = 0;
  ReadValue(j, v, path);
  if (v < 0 || v > EnumMax(E{}))
    Refuse(path, std::to_string(v) + " is not one of the values 0 to " + std::to_string(EnumMax(E{})));
  out = static_cast<E>(v);
}

template <class T>
void ReadValue(const json& j, std::vector<T>& out, const Path& path) {
  if (!j.is_array()) WrongType(path, "a list", j);
  // The document's list replaces the old one whole, and an empty list empties it. Elements start
  // from T's defaults, so a key missing in an element leaves that default, not what the old list
  // held at the same index.
  out.assign(j.size(), T{});
  for (size_t i = 0; i < out.size(); ++i) ReadValue(j[i], out[i], Path{&path, nullptr, i});
}

template <Record T>
void ReadValue(const json& j, T& out, const Path& path) {
  if (!j.is_object()) WrongType(path, "an object", j);
  // Fields calls the lambda once per field, and the field's type picks the reader, so nested
  // records and lists recurse from here. A key present with null is not a missing key: it reaches
  // the reader and is refused. Fields read before a refusal stay changed in `out`.
  Fields(out, [&](const char* key, auto& field) {
    auto it = j.find(key);
    if (it != j.end()) ReadValue(*it, field, Path{&path, key});
  });
}

json Parse(std::string_view text) {
  try {
    // The whole text has to be a single JSON value; an empty text, or anything but white space
    // after the value, is a parse error as well.
    return json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    // Drop the library's "[json.exception.parse_error.101] " prefix.
    std::string_view what = e.what();
    if (size_t cut = what.find("] "); cut != std::string_view::npos) what.remove_prefix(cut + 2);
    // `what` is a view into the caught exception, so its text is copied into the new message while
    // the handler still holds it.
    throw DocumentRefused("not valid JSON: " + std::string(what));
  }
}

}  // namespace

// Parsing comes first, so a syntax error throws with `out` untouched. A wrong value further in can
// leave `out` partly filled; a caller that needs the old record intact must read into a copy.
template <class T>
void ReadDocument(std::string_view text, T& out) {
  ReadValue(Parse(text), out, Path{});
}

// The text is the bare value, such as `true` or `1`, not an object holding it.
bool ReadBoolValue(std::string_view text) {
  bool out = false;
  ReadValue(Parse(text), out, Path{});
  return out;
}

float ReadFloatValue(std::string_view text) {
  float out = 0;
  ReadValue(Parse(text), out, Path{});
  return out;
}

// The template's body is visible only here, so every type that callers read needs its own line. A
// call for a type not listed compiles but does not link.
template void ReadDocument(std::string_view, PlantDatabase&);
template void ReadDocument(std::string_view, EnemyDatabase&);
template void ReadDocument(std::string_view, LevelRewardDatabase&);
template void ReadDocument(std::string_view, std::vector<StageData>&);
template void ReadDocument(std::string_view, SlotDatabase&);
template void ReadDocument(std::string_view, std::vector<float>&);
template void ReadDocument(std::string_view, std::vector<PlantRange>&);
template void ReadDocument(std::string_view, BoosterConfig&);
template void ReadDocument(std::string_view, UnlockButtonConfig&);
template void ReadDocument(std::string_view, std::vector<MapData>&);
template void ReadDocument(std::string_view, AdsConfig&);
template void ReadDocument(std::string_view, DailyLoginData&);
template void ReadDocument(std::string_view, std::vector<DailyMissionData>&);
template void ReadDocument(std::string_view, AchievementDatabase&);
template void ReadDocument(std::string_view, LabResearchDatabase&);
template void ReadDocument(std::string_view, std::vector<std::string>&);
