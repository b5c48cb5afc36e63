// Lengths, shapes and the range of every number, checked before a document is taken.
#include "tables/document_limits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tables/document_reader.h"

namespace {

// The range every number of every document must keep: play indexes, divides, multiplies or counts with
// them, and none of them stays sane without both ends. Upper ends sit ten times or more above the largest
// built-in value. `open` means the low end itself is refused.
struct Bound {
  // BoundOf matches this as exact text, so a key passed by a check must be spelled just as in its
  // row. One row may serve several lists: "Reward.Qty" bounds both the login rewards and the map
  // milestones.
  std::string_view field;  // "<remote key>.<field>"
  double low;
  bool open;
  // Inclusive: a value equal to it passes, whatever `open` says about the low end.
  double high;
};

// 604800 seconds, the ceiling shared by the slot and booster times. It is a double so that it fits
// Bound::high directly.
constexpr double kWeek = 7 * 24 * 3600;

// clang-format off
constexpr Bound kBounds[] = {
    // field                                    low   open   high
    {"PlantDatabase.Firerates",                  0,   true,  60},
    {"PlantDatabase.Damages",                    0,   true,  1e6},
    {"PlantDatabase.CostBase",                   0,   true,  1e6},
    {"PlantDatabase.CostNext",                   0,   true,  20},
    {"PlantDatabase.CostGem",                    0,   false, 100000},
    {"PlantDatabase.RewardGem",                  0,   false, 10000},
    {"PlantDatabase.ShopLevelUnlock",            0,   false, 1000},
    {"PlantDatabase.AutoLevelUnlock",            0,   false, 1000},
    {"PlantDatabase.DroneLevelUnlock",           0,   false, 1000},
    {"PlantDatabase.summed threshold",           0,   false, 10000},
    {"PlantDatabase.QuickBuyLevelUnlock",        0,   false, 1000},
    {"PlantDatabase.VideoLevelUnlock",           0,   false, 1000},
    {"PlantDatabase.UnlockRewardPlantLevel",     1,   false, kPlantLevelCount},
    {"EnemyDatabase.EnemyHP",                    0,   true,  1e7},
    {"EnemyDatabase.MiniBossHP",                 0,   true,  1e7},
    {"EnemyDatabase.BossHP",                     0,   true,  1e7},
    {"EnemyDatabase.EnemyReward",                0,   false, 1e6},
    {"EnemyDatabase.MiniBossReward",             0,   false, 1e6},
    {"EnemyDatabase.Speed",                      0.1, false, 100},
    {"EnemyDatabase.TimeSpawn",                  0,   true,  60},
    {"EnemyDatabase.Water",                      0,   false, 10000},
    {"LevelRewardDatabase.WinReward",            0,   false, 1e6},
    {"LevelRewardDatabase.LoseReward",           0,   false, 1e6},
    {"StageData.WaveData",                       0,   false, 1000},
    {"UnlockSlot.Price",                         0,   false, 1e9},
    {"UnlockSlot.Time",                          0,   false, kWeek},
    {"UnlockSlot.GemTimePrice",                  0,   false, 10000},
    {"UnlockSlot.CostGem",                       0,   false, 10000},
    {"UnlockSlot.TimeReduce",                    0,   false, kWeek},
    {"SkillChance",                              0,   false, 100},
    {"PlantRange.Avail",                         0,   false, 1000},
    {"BoosterConfig.Time",                       0,   true,  kWeek},
    {"BoosterConfig.FastGenAutoMerge",           0,   false, 1000},
    {"UnlockButtonConfig.Stage",                 0,   false, 1000},
    {"MapData.Key",                              0,   true,  10000},
    {"MapData.KeyNeed",                          0,   true,  10000},
    {"Reward.Qty",                               0,   false, 10000},
    {"AdsConfig.MaxAdsShow",                     0,   false, 1000},
    {"AdsConfig.TimeShowPer",                    0,   false, 86400},
    {"AdsConfig.MaxFreeGemAds",                  0,   false, 1000},
    {"AdsConfig.NumberBuyPlant",                 0,   false, 100},
    {"AdsConfig.StageStartShowFullBuyPlant",     0,   false, 1000},
    {"AdsConfig.AdsGem",                         0,   false, 1000},
    {"DailyMissionData.Quantity",                0,   true,  100000},
    {"DailyMissionData.RewardQuantity",          0,   false, 100000},
    {"AchievementData.Condition",                0,   false, kPlantLevelCount - 1},
    {"AchievementData.Quantity",                 0,   true,  1e6},
    {"AchievementData.Reward",                   0,   false, 10000},
    {"LabResearchData.conditionLevel",           0,   false, 1000},
    {"LabResearchData.waterNeed",                0,   false, 1e6},
    {"LabResearchData.timeNeed",                 0,   true,  100000},
    {"LabResearchData.TimeReduce",               0,   true,  10000},
    {"EnemySpeedMultiplier",                     0,   true,  15},
};
// clang-format on

const Bound& BoundOf(std::string_view field) {
  // A linear search is enough here; checks over a whole list look their row up once, before the
  // loop.
  for (const Bound& b : kBounds)
    if (b.field == field) return b;
  // The key comes from this file and not from the document, so a missing row is a programming
  // mistake and throws logic_error, not DocumentRefused. It shows up when the check first runs,
  // not at build time.
  throw std::logic_error("no bound for " + std::string(field));
}

// The throw ends the whole check at the first fault, so a document with several faults reports the
// earliest one in check order. Later code may rely on what earlier checks have passed, because
// control does not come back from here.
[[noreturn]] void Refuse(const std::string& where, const std::string& reason) {
  throw DocumentRefused(where + ": " + reason);
}

// to_chars ignores the locale and writes the shortest text that reads back as the same value of
// type T. A float 0.1 therefore prints as 0.1, while the same value widened to double would print
// a long tail of digits. 64 characters are enough for the integers and floating-point values
// passed here.
template <class T>
std::string Number(T value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// Builds the path that a refusal names, with the index counted from 0: the fourth damage is
// "Damages[3]".
std::string Entry(std::string_view name, size_t i) {
  return std::string(name) + "[" + std::to_string(i) + "]";
}

std::string Entries(size_t count) {
  return Number(count) + (count == 1 ? " entry" : " entries");
}

// Sets only a minimum: a longer list passes. The surplus entries still have to keep their range,
// because EachWithin walks the full list.
template <class T>
void AtLeast(const std::vector<T>& list, size_t count, std::string_view name) {
  if (list.size() < count)
    Refuse(std::string(name), Entries(list.size()) + ", needs at least " + Number(count));
}

// For lists whose length is fixed by what uses them, such as one entry per slot. A surplus entry
// is refused just as a missing one is.
template <class T>
void Exactly(const std::vector<T>& list, size_t count, std::string_view name) {
  if (list.size() != count)
    Refuse(std::string(name), Entries(list.size()) + ", needs exactly " + Number(count));
}

// One entry per entry of another list.
template <class T, class U>
void SameLength(const std::vector<T>& list, const std::vector<U>& other, std::string_view name,
                std::string_view otherName) {
  // Guards code that walks one list and uses the same index in the other. Two empty lists pass, so
  // a caller that needs entries must ask for them separately.
  if (list.size() != other.size())
    Refuse(std::string(name),
           Entries(list.size()) + ", but " + std::string(otherName) + " has " + Number(other.size()));
}

// Strict, so an equal value is refused. The floor is usually the previous entry of the same
// document, which makes a sequence strictly rising; the fixed limits are the job of Within.
template <class T>
void Above(T value, T floor, const std::string& where) {
  if (!(value > floor)) Refuse(where, Number(value) + " is not above " + Number(floor));
}

// Both ends of the field's bound; the bounds print in the field's own type.
template <class T>
void Within(T value, const Bound& bound, const std::string& where) {
  // Widening to double lets one table serve int and float fields, and it changes neither kind of
  // value. A float 0.1 widens to slightly more than the double 0.1, so it still passes a closed
  // low end of 0.1.
  const auto v = static_cast<double>(value);
  // The comparisons are written negated on purpose: a NaN compares false with everything, so !(v >
  // low) refuses it, while v <= low would let it through.
  if (bound.open && !(v > bound.low)) Refuse(where, Number(value) + " is not above " + Number(T(bound.low)));
  if (!bound.open && !(v >= bound.low)) {
    Refuse(where,
           Number(value) +
               (bound.low == 0 ? " is below 0" : " is below the smallest allowed " + Number(T(bound.low))));
  }
  // Positive infinity is stopped here, since it passes both low-end tests.
  if (!(v <= bound.high))
    Refuse(where, Number(value) + " is above the largest allowed " + Number(T(bound.high)));
}

// For a single value. Callers that check several values against one row fetch the Bound first and
// use the overload above.
template <class T>
void Within(T value, std::string_view field, const std::string& where) {
  Within(value, BoundOf(field), where);
}

// An empty list passes, so the required length must be checked separately. `from` skips leading
// entries that follow another rule; names still use the real index.
template <class T>
void EachWithin(const std::vector<T>& list, std::string_view field, std::string_view name, size_t from = 0) {
  const Bound& bound = BoundOf(field);
  for (size_t i = from; i < list.size(); ++i) Within(list[i], bound, Entry(name, i));
}

// A chain (entry 0 the value, later entries factors) must stay a finite number over the levels play uses.
template <class T>
void FiniteChain(const std::vector<T>& chain, int levels, std::string_view name) {
  // Range checks on the entries are not enough, because factors multiply up: with entries of 1e6,
  // each allowed for Damages, the product is 1e306 after 51 entries and overflows a double at
  // index 51. The caller must have checked that the list holds `levels` entries, since chain[i] is
  // read without a test.
  double value = 1;
  for (int i = 0; i < levels; ++i) {
    // For a chain 10, 1.5, 1.2 the levels get 10, 15 and 18. The product is kept in double even
    // when the entries are floats, which would overflow far earlier.
    value *= static_cast<double>(chain[i]);
    if (!std::isfinite(value)) Refuse(Entry(name, i), "the product grows beyond the number range");
  }
}

// The per-level thresholds a step list sums to, added up in 64 bits as the derived table does.
void SummedThresholds(const std::vector<int>& steps, std::string_view name) {
  // One limit covers the running sums of all three step lists. It is separate from the limit on a
  // single step: steps of 1000 are each allowed, ten of them sum to exactly 10000 and pass, and
  // the eleventh is refused at index 10 with 11000.
  const Bound& bound = BoundOf("PlantDatabase.summed threshold");
  int64_t sum = 0;
  // Ends at the shorter of the list and kPlantLevelCount - 1 steps. Writing i + 1 on the left
  // avoids subtracting from an unsigned size. Entries past that point do not count towards the
  // sum.
  for (size_t i = 0; i < steps.size() && i + 1 < static_cast<size_t>(kPlantLevelCount); ++i) {
    sum += steps[i];
    if (static_cast<double>(sum) > bound.high)
      Refuse(Entry(name, i), "the running sum " + Number(sum) + " is above the largest allowed " +
                                 Number(static_cast<int64_t>(bound.high)));
  }
}

// Shared by the map milestones and the login calendar. It puts no demand on the length, so an
// empty reward list passes unless the caller checks it.
void CheckRewards(const std::vector<DailyLoginReward>& rewards, std::string_view name) {
  for (size_t i = 0; i < rewards.size(); ++i) Within(rewards[i].Qty, "Reward.Qty", Entry(name, i) + ".Qty");
}

// timeNeed sets the number of researches and the other lists are measured against it. With 5
// times, a track needs exactly 5 water entries and at least 5 conditions, or 6 when
// extraConditions is 1.
void CheckTrack(const LabResearchSingleDatabase& track, std::string_view name, size_t extraConditions) {
  const std::string prefix(name);
  AtLeast(track.timeNeed, 1, prefix + ".timeNeed");
  EachWithin(track.timeNeed, "LabResearchData.timeNeed", prefix + ".timeNeed");
  // A research is offered while its level is below the length of waterNeed, and then takes timeNeed.
  SameLength(track.waterNeed, track.timeNeed, prefix + ".waterNeed", "timeNeed");
  EachWithin(track.waterNeed, "LabResearchData.waterNeed", prefix + ".waterNeed");
  // A minimum and not an exact length, so further conditions are accepted, though they must keep
  // their range too.
  AtLeast(track.conditionLevel, track.timeNeed.size() + extraConditions, prefix + ".conditionLevel");
  EachWithin(track.conditionLevel, "LabResearchData.conditionLevel", prefix + ".conditionLevel");
}

// Pairs each target with its reward by index. Empty lists pass together, and a reward of 0 is
// accepted while a target of 0 is not.
void CheckTiers(const std::vector<int>& quantity, const std::vector<int>& reward, std::string_view name) {
  const std::string prefix(name);
  SameLength(reward, quantity, prefix + ".Reward", "Quantity");
  // A tier's target divides the progress bar.
  EachWithin(quantity, "AchievementData.Quantity", prefix + ".Quantity");
  EachWithin(reward, "AchievementData.Reward", prefix + ".Reward");
}

}  // namespace

// Lengths come before values: FiniteChain and the reading of UnlockRewardPlantLevel[0] index
// without testing the size. Longer lists than play uses are accepted.
void CheckPlantDatabase(const PlantDatabase& db) {
  const size_t levels = kPlantLevelCount;
  AtLeast(db.Firerates, levels, "Firerates");
  AtLeast(db.Damages, levels, "Damages");
  AtLeast(db.CostBase, levels, "CostBase");
  AtLeast(db.CostNext, levels, "CostNext");
  AtLeast(db.CostGem, levels, "CostGem");
  AtLeast(db.RewardGem, levels, "RewardGem");
  AtLeast(db.UnlockRewardPlantLevel, levels, "UnlockRewardPlantLevel");
  // The unlock lists may be shorter than the level count. For the three that are summed,
  // SummedThresholds stops at the end of the list.
  AtLeast(db.ShopLevelUnlock, 1, "ShopLevelUnlock");
  AtLeast(db.AutoLevelUnlock, 1, "AutoLevelUnlock");
  AtLeast(db.DroneLevelUnlock, 1, "DroneLevelUnlock");
  AtLeast(db.QuickBuyLevelUnlock, 1, "QuickBuyLevelUnlock");
  AtLeast(db.VideoLevelUnlock, 1, "VideoLevelUnlock");

  // Shots wait Firerate seconds and plants animate at 1 / Firerate.
  EachWithin(db.Firerates, "PlantDatabase.Firerates", "Firerates");
  // Entry 0 is the value of level 0 and later ones are factors, but one range covers both. It
  // refuses 0 and negative factors, either of which would spoil the levels after it.
  EachWithin(db.Damages, "PlantDatabase.Damages", "Damages");
  EachWithin(db.CostBase, "PlantDatabase.CostBase", "CostBase");
  EachWithin(db.CostNext, "PlantDatabase.CostNext", "CostNext");
  // Runs after the range checks, so a single bad entry is reported as such, and only a product of
  // allowed entries is reported as too large.
  FiniteChain(db.Damages, kPlantLevelCount, "Damages");
  FiniteChain(db.CostBase, kPlantLevelCount, "CostBase");
  EachWithin(db.CostGem, "PlantDatabase.CostGem", "CostGem");
  EachWithin(db.RewardGem, "PlantDatabase.RewardGem", "RewardGem");
  EachWithin(db.ShopLevelUnlock, "PlantDatabase.ShopLevelUnlock", "ShopLevelUnlock");
  EachWithin(db.AutoLevelUnlock, "PlantDatabase.AutoLevelUnlock", "AutoLevelUnlock");
  EachWithin(db.DroneLevelUnlock, "PlantDatabase.DroneLevelUnlock", "DroneLevelUnlock");
  // The steps have already passed their own range, so none is negative and the sum cannot fall;
  // testing the upper end is therefore enough.
  SummedThresholds(db.ShopLevelUnlock, "ShopLevelUnlock");
  SummedThresholds(db.AutoLevelUnlock, "AutoLevelUnlock");
  SummedThresholds(db.DroneLevelUnlock, "DroneLevelUnlock");
  // These two lists are not summed, so the range of each entry is the whole check.
  EachWithin(db.QuickBuyLevelUnlock, "PlantDatabase.QuickBuyLevelUnlock", "QuickBuyLevelUnlock");
  EachWithin(db.VideoLevelUnlock, "PlantDatabase.VideoLevelUnlock", "VideoLevelUnlock");
  // Entry L names the plant v - 1 whose price rewards reaching level L. Level 0 is never reached for the
  // first time, so entry 0 (0 in the built-in table) may be 0.
  if (!db.UnlockRewardPlantLevel.empty()) {
    // A copy, because the table is constant and the other entries keep the low end of 1. Only the
    // low end changes; the upper end still applies to entry 0.
    Bound first = BoundOf("PlantDatabase.UnlockRewardPlantLevel");
    first.low = 0;
    Within(db.UnlockRewardPlantLevel[0], first, Entry("UnlockRewardPlantLevel", 0));
  }
  // Starts at 1 to leave out the entry checked above. From there on a value runs from 1 to
  // kPlantLevelCount, so v - 1 is a valid plant level.
  EachWithin(db.UnlockRewardPlantLevel, "PlantDatabase.UnlockRewardPlantLevel", "UnlockRewardPlantLevel", 1);
}

// As with the plants, lengths are settled first, because the chain checks read kEnemyLevelCount
// entries without testing the size.
void CheckEnemyDatabase(const EnemyDatabase& db) {
  const size_t levels = kEnemyLevelCount;
  AtLeast(db.EnemyHP, levels, "EnemyHP");
  AtLeast(db.MiniBossHP, levels, "MiniBossHP");
  AtLeast(db.BossHP, levels, "BossHP");
  AtLeast(db.EnemyReward, levels, "EnemyReward");
  AtLeast(db.MiniBossReward, levels, "MiniBossReward");
  AtLeast(db.Speed, levels, "Speed");
  // These two lists have to cover only kReachedEnemyLevels entries, a separate count from the one
  // used for health, rewards and speed.
  AtLeast(db.TimeSpawn, kReachedEnemyLevels, "TimeSpawn");
  AtLeast(db.Water, kReachedEnemyLevels, "Water");

  // The health bar divides by the full health; the walk's animation divides by Speed.
  EachWithin(db.EnemyHP, "EnemyDatabase.EnemyHP", "EnemyHP");
  EachWithin(db.MiniBossHP, "EnemyDatabase.MiniBossHP", "MiniBossHP");
  EachWithin(db.BossHP, "EnemyDatabase.BossHP", "BossHP");
  // Five lists are chains here, the three healths and the two rewards. Their entries can each be
  // in range and still multiply out to infinity.
  FiniteChain(db.EnemyHP, kEnemyLevelCount, "EnemyHP");
  FiniteChain(db.MiniBossHP, kEnemyLevelCount, "MiniBossHP");
  FiniteChain(db.BossHP, kEnemyLevelCount, "BossHP");
  // Rewards may be 0, unlike health. A factor of 0 makes the product 0 from that level on, which
  // is still finite and so passes the chain check.
  EachWithin(db.EnemyReward, "EnemyDatabase.EnemyReward", "EnemyReward");
  EachWithin(db.MiniBossReward, "EnemyDatabase.MiniBossReward", "MiniBossReward");
  FiniteChain(db.EnemyReward, kEnemyLevelCount, "EnemyReward");
  FiniteChain(db.MiniBossReward, kEnemyLevelCount, "MiniBossReward");
  // Speed, spawn time and water get no chain check: each entry is judged on its own.
  EachWithin(db.Speed, "EnemyDatabase.Speed", "Speed");
  EachWithin(db.TimeSpawn, "EnemyDatabase.TimeSpawn", "TimeSpawn");
  EachWithin(db.Water, "EnemyDatabase.Water", "Water");
}

// Sets no minimum length, so empty lists pass; only the entries present are checked.
void CheckLevelRewardDatabase(const LevelRewardDatabase& db) {
  EachWithin(db.WinReward, "LevelRewardDatabase.WinReward", "WinReward");
  EachWithin(db.LoseReward, "LevelRewardDatabase.LoseReward", "LoseReward");
}

void CheckStageDatas(const std::vector<StageData>& stages) {
  // From stage index 10 on the entries 4 to 8 repeat, so 0 to 9 must exist.
  AtLeast(stages, 10, "StageData");
  // Covers entries past the tenth as well, so a longer document is held to the same rules
  // throughout.
  for (size_t i = 0; i < stages.size(); ++i) {
    const std::string name = Entry("", i) + ".WaveData";
    // A stage must have at least one wave entry, though that entry may be 0.
    AtLeast(stages[i].WaveData, 1, name);
    EachWithin(stages[i].WaveData, "StageData.WaveData", name);
  }
}

// The five lists are parallel, with one entry per slot, so a length other than kSlotCount is
// refused in either direction. Zero prices and times are accepted, as all five ranges have a
// closed low end.
void CheckUnlockSlot(const SlotDatabase& slots) {
  Exactly(slots.Price, kSlotCount, "Price");
  Exactly(slots.Time, kSlotCount, "Time");
  Exactly(slots.GemTimePrice, kSlotCount, "GemTimePrice");
  Exactly(slots.CostGem, kSlotCount, "CostGem");
  Exactly(slots.TimeReduce, kSlotCount, "TimeReduce");
  EachWithin(slots.Price, "UnlockSlot.Price", "Price");
  EachWithin(slots.Time, "UnlockSlot.Time", "Time");
  EachWithin(slots.GemTimePrice, "UnlockSlot.GemTimePrice", "GemTimePrice");
  EachWithin(slots.CostGem, "UnlockSlot.CostGem", "CostGem");
  EachWithin(slots.TimeReduce, "UnlockSlot.TimeReduce", "TimeReduce");
}

// One chance per plant level is the minimum, and both 0 and 100 are allowed values.
void CheckSkillChance(const std::vector<float>& chances) {
  AtLeast(chances, kPlantLevelCount, "SkillChance");
  EachWithin(chances, "SkillChance", "SkillChance");
}

void CheckPlantRanges(const std::vector<PlantRange>& ranges) {
  // One range per slot, neither more nor fewer. The Avail list inside a range has no required
  // length.
  Exactly(ranges, kSlotCount, "PlantRange");
  for (size_t i = 0; i < ranges.size(); ++i)
    EachWithin(ranges[i].Avail, "PlantRange.Avail", Entry("", i) + ".Avail");
}

void CheckBoosterConfig(const BoosterConfig& config) {
  // Each booster bar divides by its full length, the fast-generation ring by one use.
  const Bound& time = BoundOf("BoosterConfig.Time");
  // The eight times share one row, whose low end is open: a length of 0 would make the bars divide
  // by zero.
  Within(config.AutoMergeTime, time, "AutoMergeTime");
  Within(config.AutoMergeMaxTime, time, "AutoMergeMaxTime");
  Within(config.AngryTime, time, "AngryTime");
  Within(config.AngryMaxTime, time, "AngryMaxTime");
  Within(config.DoubleRichTime, time, "DoubleRichTime");
  Within(config.DoubleRichMaxTime, time, "DoubleRichMaxTime");
  Within(config.FastGenTime, time, "FastGenTime");
  Within(config.FastGenMaxTime, time, "FastGenMaxTime");
  // A count and not a length of time, so it has its own row, and 0 is allowed.
  Within(config.FastGenAutoMerge, "BoosterConfig.FastGenAutoMerge", "FastGenAutoMerge");
}

void CheckUnlockButtonConfig(const UnlockButtonConfig& config) {
  // The three stages share one row, looked up once.
  const Bound& stage = BoundOf("UnlockButtonConfig.Stage");
  Within(config.AngryUnlockStage, stage, "AngryUnlockStage");
  Within(config.FastGiftUnlockStage, stage, "FastGiftUnlockStage");
  Within(config.MissionUnlockStage, stage, "MissionUnlockStage");
}

void CheckMapData(const std::vector<MapData>& maps) {
  // Needed before the closing check, which reads maps.back() and would be undefined on an empty
  // list.
  AtLeast(maps, 1, "MapData");
  int previousKey = 0;
  for (size_t m = 0; m < maps.size(); ++m) {
    const std::string name = Entry("", m);
    // Chapters follow each other: each ends later than the one before.
    Within(maps[m].Key, "MapData.Key", name + ".Key");
    // Keys 10, 20, 30 pass, while 10, 10 is refused at index 1. Because the keys rise strictly,
    // the last one is the largest, and so the closing check has to compare only that one with
    // kLastStage.
    Above(maps[m].Key, previousKey, name + ".Key");
    previousKey = maps[m].Key;
    // The key bar has four milestones and divides by the last one.
    Exactly(maps[m].KeyData, 4, name + ".KeyData");
    // Starts again at 0 for each chapter: milestones must rise within a chapter, not from one
    // chapter to the next.
    int previousNeed = 0;
    for (size_t k = 0; k < maps[m].KeyData.size(); ++k) {
      const KeyRewardData& milestone = maps[m].KeyData[k];
      const std::string where = name + Entry(".KeyData", k);
      Within(milestone.KeyNeed, "MapData.KeyNeed", where + ".KeyNeed");
      Above(milestone.KeyNeed, previousNeed, where + ".KeyNeed");
      // Moves the floor up for the next milestone. Needs of 3, 6, 9, 12 pass; 3, 6, 6, 12 is
      // refused at the third.
      previousNeed = milestone.KeyNeed;
      CheckRewards(milestone.Reward, where + ".Reward");
    }
  }
  // Every stage needs a chapter: past the last Key the chapter lookup falls back to the first one.
  if (maps.back().Key <= kLastStage)
    Refuse(Entry("", maps.size() - 1) + ".Key",
           Number(maps.back().Key) + " is not above the last stage index " + Number(kLastStage));
}

void CheckAdsConfig(const AdsConfig& config) {
  Within(config.MaxAdsShow, "AdsConfig.MaxAdsShow", "MaxAdsShow");
  Within(config.TimeShowPer, "AdsConfig.TimeShowPer", "TimeShowPer");
  Within(config.MaxFreeGemAds, "AdsConfig.MaxFreeGemAds", "MaxFreeGemAds");
  // The low end of the pair is checked first, so the comparison below works from a minimum already
  // known to be in range.
  Within(config.MinNumberBuyPlant, "AdsConfig.NumberBuyPlant", "MinNumberBuyPlant");
  Within(config.StageStartShowFullBuyPlant, "AdsConfig.StageStartShowFullBuyPlant",
         "StageStartShowFullBuyPlant");
  Within(config.MinAdsGem, "AdsConfig.AdsGem", "MinAdsGem");
  // Both pairs bound a uniform draw.
  if (config.MaxNumberBuyPlant < config.MinNumberBuyPlant)
    Refuse("MaxNumberBuyPlant", Number(config.MaxNumberBuyPlant) + " is below MinNumberBuyPlant " +
                                    Number(config.MinNumberBuyPlant));
  // Equal ends pass and leave the draw a single possible result.
  if (config.MaxAdsGem < config.MinAdsGem)
    Refuse("MaxAdsGem", Number(config.MaxAdsGem) + " is below MinAdsGem " + Number(config.MinAdsGem));
  // The maximum is at least the minimum, which is not below 0, so only the upper end of the range
  // can refuse it here.
  Within(config.MaxNumberBuyPlant, "AdsConfig.NumberBuyPlant", "MaxNumberBuyPlant");
  Within(config.MaxAdsGem, "AdsConfig.AdsGem", "MaxAdsGem");
}

void CheckDailyLoginData(const DailyLoginData& data) {
  // Days 1 to 6 are separate members, so pointers to them let one loop check them all without
  // copying. The array order must follow the day numbers, since the refusal is named from the
  // index: d = 2 gives "Day3.Qty".
  const DailyLoginReward* singles[] = {&data.Day1, &data.Day2, &data.Day3,
                                       &data.Day4, &data.Day5, &data.Day6};
  for (size_t d = 0; d < 6; ++d) Within(singles[d]->Qty, "Reward.Qty", "Day" + Number(d + 1) + ".Qty");
  // The calendar shows four day-7 rewards, draws one of the first five at 8, 15 and 22 days and three
  // distinct entries at 30.
  AtLeast(data.Day7, 4, "Day7");
  // These are minimums: a longer list is accepted, and CheckRewards below goes through all of its
  // entries, not just those that can be drawn.
  AtLeast(data.Day8, 5, "Day8");
  AtLeast(data.Day15, 5, "Day15");
  AtLeast(data.Day22, 5, "Day22");
  AtLeast(data.Day30, 3, "Day30");
  CheckRewards(data.Day7, "Day7");
  CheckRewards(data.Day8, "Day8");
  CheckRewards(data.Day15, "Day15");
  CheckRewards(data.Day22, "Day22");
  CheckRewards(data.Day30, "Day30");
}

void CheckDailyMissionData(const std::vector<DailyMissionData>& missions) {
  // The draw picks missions by index, and index i must count request i.
  constexpr int kRequests = static_cast<int>(DailyMissionRequest::Defeat) + 1;
  // kRequests is the value of Defeat plus one, so it counts the requests only while Defeat is the
  // last enumerator. An enumerator added after it has to take its place in that line, or its entry
  // would not be required.
  AtLeast(missions, kRequests, "DailyMissionData");
  for (size_t i = 0; i < missions.size(); ++i) {
    const std::string name = Entry("", i);
    int request = static_cast<int>(missions[i].Request);
    // Only the first kRequests entries are tied to their index. Entries after them may repeat a
    // request, and their quantities are still checked below.
    if (i < static_cast<size_t>(kRequests) && request != static_cast<int>(i))
      Refuse(name + ".Request",
             Number(request) + " at index " + Number(i) + "; entry i must count request i");
    // A mission must ask for more than 0, but its reward quantity may be 0.
    Within(missions[i].Quantity, "DailyMissionData.Quantity", name + ".Quantity");
    Within(missions[i].RewardQuantity, "DailyMissionData.RewardQuantity", name + ".RewardQuantity");
  }
}

void CheckAchievementDatabase(const AchievementDatabase& db) {
  const AchievementGetPlantData& plant = db.AchieGetPlant;
  // Both lengths are matched to Condition first, because the loop uses its index to read Quantity
  // and Reward.
  SameLength(plant.Quantity, plant.Condition, "AchieGetPlant.Quantity", "Condition");
  SameLength(plant.Reward, plant.Condition, "AchieGetPlant.Reward", "Condition");
  EachWithin(plant.Condition, "AchievementData.Condition", "AchieGetPlant.Condition");
  for (size_t i = 0; i < plant.Condition.size(); ++i) {
    // Here Quantity and Reward are lists of lists: the outer index picks the plant row and the
    // inner one the tier.
    const std::string name = Entry("AchieGetPlant.Quantity", i);
    // A plant row shows one star per tier, and has four.
    AtLeast(plant.Quantity[i], 1, name);
    if (plant.Quantity[i].size() > 4) Refuse(name, Entries(plant.Quantity[i].size()) + ", allows at most 4");
    // Makes sure the inner reward list is as long as the inner target list; the checks before the
    // loop compared only the outer lengths.
    CheckTiers(plant.Quantity[i], plant.Reward[i], Entry("AchieGetPlant", i));
  }
  // The other achievements are single flat tier lists, with neither the minimum of one tier nor
  // the limit of four that plant rows have.
  CheckTiers(db.AchieVictoryStage.Quantity, db.AchieVictoryStage.Reward, "AchieVictoryStage");
  CheckTiers(db.AchieUnlockSlot.Quantity, db.AchieUnlockSlot.Reward, "AchieUnlockSlot");
  CheckTiers(db.AchieKillMiniBoss.Quantity, db.AchieKillMiniBoss.Reward, "AchieKillMiniBoss");
  CheckTiers(db.AchieCompleteDailyMission.Quantity, db.AchieCompleteDailyMission.Reward,
             "AchieCompleteDailyMission");
  CheckTiers(db.AchieWatchVideoAds.Quantity, db.AchieWatchVideoAds.Reward, "AchieWatchVideoAds");
}

void CheckLabResearchDatabase(const LabResearchDatabase& db) {
  CheckTrack(db.Auto, "Auto", 0);
  // The shop level reads the manual condition one past the last research.
  CheckTrack(db.Manual, "Manual", 1);
  // Both tracks share this list, so it must reach as far as the longer one: with 8 automatic and
  // 12 manual researches it needs 12 entries.
  AtLeast(db.TimeReduce, std::max(db.Auto.timeNeed.size(), db.Manual.timeNeed.size()), "TimeReduce");
  // A skip's gem price divides the time left by it.
  EachWithin(db.TimeReduce, "LabResearchData.TimeReduce", "TimeReduce");
}

void CheckEnemySpeedMultiplier(float multiplier) {
  // Zombie speed is the table's speed divided by it, raised to the stage's place in its block of five.
  const Bound& bound = BoundOf("EnemySpeedMultiplier");
  // The document is a single number with no field to name, so the refusals are thrown directly,
  // without the "where: " prefix that Refuse adds.
  const std::string value = Number(multiplier);
  // Negated like the tests in Within, so a NaN is refused here. An accepted multiplier is above 0
  // and can be divided by.
  if (!(multiplier > bound.low)) throw DocumentRefused(value + " is not above " + Number(float(bound.low)));
  if (!(multiplier <= bound.high))
    throw DocumentRefused(value + " is above the largest allowed " + Number(float(bound.high)));
}
