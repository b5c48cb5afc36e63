// Lengths, signs and shapes that play indexes by or divides by, checked before a document is taken.
#include "tables/document_limits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "tables/document_reader.h"

namespace {

[[noreturn]] void Refuse(const std::string& where, const std::string& reason) {
  throw DocumentRefused(where + ": " + reason);
}

template <class T>
std::string Number(T value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string Entry(std::string_view name, size_t i) {
  return std::string(name) + "[" + std::to_string(i) + "]";
}

std::string Entries(size_t count) {
  return Number(count) + (count == 1 ? " entry" : " entries");
}

template <class T>
void AtLeast(const std::vector<T>& list, size_t count, std::string_view name) {
  if (list.size() < count)
    Refuse(std::string(name), Entries(list.size()) + ", needs at least " + Number(count));
}

template <class T>
void Exactly(const std::vector<T>& list, size_t count, std::string_view name) {
  if (list.size() != count)
    Refuse(std::string(name), Entries(list.size()) + ", needs exactly " + Number(count));
}

// One entry per entry of another list.
template <class T, class U>
void SameLength(const std::vector<T>& list, const std::vector<U>& other, std::string_view name,
                std::string_view otherName) {
  if (list.size() != other.size())
    Refuse(std::string(name),
           Entries(list.size()) + ", but " + std::string(otherName) + " has " + Number(other.size()));
}

template <class T>
void Above(T value, T floor, const std::string& where) {
  if (!(value > floor)) Refuse(where, Number(value) + " is not above " + Number(floor));
}

template <class T>
void NotBelow(T value, T floor, const std::string& where) {
  if (value < floor) Refuse(where, Number(value) + " is below " + Number(floor));
}

template <class T>
void EachAbove(const std::vector<T>& list, T floor, std::string_view name) {
  for (size_t i = 0; i < list.size(); ++i) Above(list[i], floor, Entry(name, i));
}

template <class T>
void EachNotBelow(const std::vector<T>& list, T floor, std::string_view name, size_t from = 0) {
  for (size_t i = from; i < list.size(); ++i) NotBelow(list[i], floor, Entry(name, i));
}

// A chain (entry 0 the value, later entries factors) must stay a finite number over the levels play uses.
template <class T>
void FiniteChain(const std::vector<T>& chain, int levels, std::string_view name) {
  double value = 1;
  for (int i = 0; i < levels; ++i) {
    value *= static_cast<double>(chain[i]);
    if (!std::isfinite(value)) Refuse(Entry(name, i), "the product grows beyond the number range");
  }
}

void CheckRewards(const std::vector<DailyLoginReward>& rewards, std::string_view name) {
  for (size_t i = 0; i < rewards.size(); ++i) NotBelow(rewards[i].Qty, 0, Entry(name, i) + ".Qty");
}

void CheckTrack(const LabResearchSingleDatabase& track, std::string_view name, size_t extraConditions) {
  const std::string prefix(name);
  AtLeast(track.timeNeed, 1, prefix + ".timeNeed");
  EachAbove(track.timeNeed, 0, prefix + ".timeNeed");
  // A research is offered while its level is below the length of waterNeed, and then takes timeNeed.
  SameLength(track.waterNeed, track.timeNeed, prefix + ".waterNeed", "timeNeed");
  EachNotBelow(track.waterNeed, 0, prefix + ".waterNeed");
  AtLeast(track.conditionLevel, track.timeNeed.size() + extraConditions, prefix + ".conditionLevel");
  EachNotBelow(track.conditionLevel, 0, prefix + ".conditionLevel");
}

void CheckTiers(const std::vector<int>& quantity, const std::vector<int>& reward, std::string_view name) {
  const std::string prefix(name);
  SameLength(reward, quantity, prefix + ".Reward", "Quantity");
  // A tier's target divides the progress bar.
  EachAbove(quantity, 0, prefix + ".Quantity");
  EachNotBelow(reward, 0, prefix + ".Reward");
}

}  // namespace

void CheckPlantDatabase(const PlantDatabase& db) {
  const size_t levels = kPlantLevelCount;
  AtLeast(db.Firerates, levels, "Firerates");
  AtLeast(db.Damages, levels, "Damages");
  AtLeast(db.CostBase, levels, "CostBase");
  AtLeast(db.CostNext, levels, "CostNext");
  AtLeast(db.CostGem, levels, "CostGem");
  AtLeast(db.RewardGem, levels, "RewardGem");
  AtLeast(db.UnlockRewardPlantLevel, levels, "UnlockRewardPlantLevel");
  AtLeast(db.ShopLevelUnlock, 1, "ShopLevelUnlock");
  AtLeast(db.AutoLevelUnlock, 1, "AutoLevelUnlock");
  AtLeast(db.DroneLevelUnlock, 1, "DroneLevelUnlock");
  AtLeast(db.QuickBuyLevelUnlock, 1, "QuickBuyLevelUnlock");
  AtLeast(db.VideoLevelUnlock, 1, "VideoLevelUnlock");

  // Shots wait Firerate seconds and plants animate at 1 / Firerate.
  EachAbove(db.Firerates, 0.0f, "Firerates");
  EachAbove(db.Damages, 0.0f, "Damages");
  EachAbove(db.CostBase, 0.0f, "CostBase");
  EachAbove(db.CostNext, 0.0f, "CostNext");
  FiniteChain(db.Damages, kPlantLevelCount, "Damages");
  FiniteChain(db.CostBase, kPlantLevelCount, "CostBase");
  EachNotBelow(db.CostGem, 0, "CostGem");
  EachNotBelow(db.RewardGem, 0, "RewardGem");
  EachNotBelow(db.ShopLevelUnlock, 0, "ShopLevelUnlock");
  EachNotBelow(db.AutoLevelUnlock, 0, "AutoLevelUnlock");
  EachNotBelow(db.DroneLevelUnlock, 0, "DroneLevelUnlock");
  EachNotBelow(db.QuickBuyLevelUnlock, 0, "QuickBuyLevelUnlock");
  EachNotBelow(db.VideoLevelUnlock, 0, "VideoLevelUnlock");
  // Entry L names the plant v - 1 whose price rewards reaching level L. Level 0 is never reached for the
  // first time, so entry 0 (0 in the built-in table) is not checked.
  for (size_t i = 1; i < db.UnlockRewardPlantLevel.size(); ++i) {
    int v = db.UnlockRewardPlantLevel[i];
    if (v < 1 || v > kPlantLevelCount)
      Refuse(Entry("UnlockRewardPlantLevel", i), Number(v) + " is outside 1 to " + Number(kPlantLevelCount));
  }
}

void CheckEnemyDatabase(const EnemyDatabase& db) {
  const size_t levels = kEnemyLevelCount;
  AtLeast(db.EnemyHP, levels, "EnemyHP");
  AtLeast(db.MiniBossHP, levels, "MiniBossHP");
  AtLeast(db.BossHP, levels, "BossHP");
  AtLeast(db.EnemyReward, levels, "EnemyReward");
  AtLeast(db.MiniBossReward, levels, "MiniBossReward");
  AtLeast(db.Speed, levels, "Speed");
  AtLeast(db.TimeSpawn, kReachedEnemyLevels, "TimeSpawn");
  AtLeast(db.Water, kReachedEnemyLevels, "Water");

  // The health bar divides by the full health; the walk's animation divides by Speed.
  EachAbove(db.EnemyHP, 0.0, "EnemyHP");
  EachAbove(db.MiniBossHP, 0.0, "MiniBossHP");
  EachAbove(db.BossHP, 0.0, "BossHP");
  FiniteChain(db.EnemyHP, kEnemyLevelCount, "EnemyHP");
  FiniteChain(db.MiniBossHP, kEnemyLevelCount, "MiniBossHP");
  FiniteChain(db.BossHP, kEnemyLevelCount, "BossHP");
  EachNotBelow(db.EnemyReward, 0.0, "EnemyReward");
  EachNotBelow(db.MiniBossReward, 0.0, "MiniBossReward");
  FiniteChain(db.EnemyReward, kEnemyLevelCount, "EnemyReward");
  FiniteChain(db.MiniBossReward, kEnemyLevelCount, "MiniBossReward");
  EachAbove(db.Speed, 0.0f, "Speed");
  EachAbove(db.TimeSpawn, 0.0f, "TimeSpawn");
  EachNotBelow(db.Water, 0, "Water");
}

void CheckStageDatas(const std::vector<StageData>& stages) {
  // From stage index 10 on the entries 4 to 8 repeat, so 0 to 9 must exist.
  AtLeast(stages, 10, "StageData");
  for (size_t i = 0; i < stages.size(); ++i) {
    const std::string name = Entry("", i) + ".WaveData";
    AtLeast(stages[i].WaveData, 1, name);
    EachNotBelow(stages[i].WaveData, 0, name);
  }
}

void CheckUnlockSlot(const SlotDatabase& slots) {
  Exactly(slots.Price, kSlotCount, "Price");
  Exactly(slots.Time, kSlotCount, "Time");
  Exactly(slots.GemTimePrice, kSlotCount, "GemTimePrice");
  Exactly(slots.CostGem, kSlotCount, "CostGem");
  Exactly(slots.TimeReduce, kSlotCount, "TimeReduce");
  EachNotBelow(slots.Price, 0.0, "Price");
  EachNotBelow(slots.Time, 0, "Time");
  EachNotBelow(slots.GemTimePrice, 0, "GemTimePrice");
  EachNotBelow(slots.CostGem, 0, "CostGem");
  EachNotBelow(slots.TimeReduce, 0, "TimeReduce");
}

void CheckSkillChance(const std::vector<float>& chances) {
  AtLeast(chances, kPlantLevelCount, "SkillChance");
  EachNotBelow(chances, 0.0f, "SkillChance");
}

void CheckPlantRanges(const std::vector<PlantRange>& ranges) {
  Exactly(ranges, kSlotCount, "PlantRange");
  for (size_t i = 0; i < ranges.size(); ++i) EachNotBelow(ranges[i].Avail, 0, Entry("", i) + ".Avail");
}

void CheckBoosterConfig(const BoosterConfig& config) {
  // Each booster bar divides by its full length, the fast-generation ring by one use.
  Above(config.AutoMergeTime, 0, "AutoMergeTime");
  Above(config.AutoMergeMaxTime, 0, "AutoMergeMaxTime");
  Above(config.AngryTime, 0, "AngryTime");
  Above(config.AngryMaxTime, 0, "AngryMaxTime");
  Above(config.DoubleRichTime, 0, "DoubleRichTime");
  Above(config.DoubleRichMaxTime, 0, "DoubleRichMaxTime");
  Above(config.FastGenTime, 0, "FastGenTime");
  Above(config.FastGenMaxTime, 0, "FastGenMaxTime");
  NotBelow(config.FastGenAutoMerge, 0, "FastGenAutoMerge");
}

void CheckUnlockButtonConfig(const UnlockButtonConfig& config) {
  NotBelow(config.AngryUnlockStage, 0, "AngryUnlockStage");
  NotBelow(config.FastGiftUnlockStage, 0, "FastGiftUnlockStage");
  NotBelow(config.MissionUnlockStage, 0, "MissionUnlockStage");
}

void CheckMapData(const std::vector<MapData>& maps) {
  AtLeast(maps, 1, "MapData");
  int previousKey = 0;
  for (size_t m = 0; m < maps.size(); ++m) {
    const std::string name = Entry("", m);
    // Chapters follow each other: each ends later than the one before.
    Above(maps[m].Key, previousKey, name + ".Key");
    previousKey = maps[m].Key;
    // The key bar has four milestones and divides by the last one.
    Exactly(maps[m].KeyData, 4, name + ".KeyData");
    int previousNeed = 0;
    for (size_t k = 0; k < maps[m].KeyData.size(); ++k) {
      const KeyRewardData& milestone = maps[m].KeyData[k];
      const std::string where = name + Entry(".KeyData", k);
      Above(milestone.KeyNeed, previousNeed, where + ".KeyNeed");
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
  NotBelow(config.MaxAdsShow, 0, "MaxAdsShow");
  NotBelow(config.TimeShowPer, 0.0f, "TimeShowPer");
  NotBelow(config.MaxFreeGemAds, 0, "MaxFreeGemAds");
  NotBelow(config.MinNumberBuyPlant, 0, "MinNumberBuyPlant");
  NotBelow(config.StageStartShowFullBuyPlant, 0, "StageStartShowFullBuyPlant");
  NotBelow(config.MinAdsGem, 0, "MinAdsGem");
  // Both pairs bound a uniform draw.
  if (config.MaxNumberBuyPlant < config.MinNumberBuyPlant)
    Refuse("MaxNumberBuyPlant", Number(config.MaxNumberBuyPlant) + " is below MinNumberBuyPlant " +
                                    Number(config.MinNumberBuyPlant));
  if (config.MaxAdsGem < config.MinAdsGem)
    Refuse("MaxAdsGem", Number(config.MaxAdsGem) + " is below MinAdsGem " + Number(config.MinAdsGem));
}

void CheckDailyLoginData(const DailyLoginData& data) {
  const DailyLoginReward* singles[] = {&data.Day1, &data.Day2, &data.Day3,
                                       &data.Day4, &data.Day5, &data.Day6};
  for (size_t d = 0; d < 6; ++d) NotBelow(singles[d]->Qty, 0, "Day" + Number(d + 1) + ".Qty");
  // The calendar shows four day-7 rewards, draws one of the first five at 8, 15 and 22 days and three
  // distinct entries at 30.
  AtLeast(data.Day7, 4, "Day7");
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
  AtLeast(missions, kRequests, "DailyMissionData");
  for (size_t i = 0; i < missions.size(); ++i) {
    const std::string name = Entry("", i);
    int request = static_cast<int>(missions[i].Request);
    if (i < static_cast<size_t>(kRequests) && request != static_cast<int>(i))
      Refuse(name + ".Request",
             Number(request) + " at index " + Number(i) + "; entry i must count request i");
    Above(missions[i].Quantity, 0, name + ".Quantity");
    NotBelow(missions[i].RewardQuantity, 0, name + ".RewardQuantity");
  }
}

void CheckAchievementDatabase(const AchievementDatabase& db) {
  const AchievementGetPlantData& plant = db.AchieGetPlant;
  SameLength(plant.Quantity, plant.Condition, "AchieGetPlant.Quantity", "Condition");
  SameLength(plant.Reward, plant.Condition, "AchieGetPlant.Reward", "Condition");
  for (size_t i = 0; i < plant.Condition.size(); ++i) {
    const int level = plant.Condition[i];
    if (level < 0 || level >= kPlantLevelCount)
      Refuse(Entry("AchieGetPlant.Condition", i), Number(level) + " is not a plant level");
    const std::string name = Entry("AchieGetPlant.Quantity", i);
    // A plant row shows one star per tier, and has four.
    AtLeast(plant.Quantity[i], 1, name);
    if (plant.Quantity[i].size() > 4) Refuse(name, Entries(plant.Quantity[i].size()) + ", allows at most 4");
    CheckTiers(plant.Quantity[i], plant.Reward[i], Entry("AchieGetPlant", i));
  }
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
  AtLeast(db.TimeReduce, std::max(db.Auto.timeNeed.size(), db.Manual.timeNeed.size()), "TimeReduce");
  // A skip's gem price divides the time left by it.
  EachAbove(db.TimeReduce, 0, "TimeReduce");
}

void CheckEnemySpeedMultiplier(float multiplier) {
  // Zombie speed is the table's speed divided by it.
  if (!(multiplier > 0)) throw DocumentRefused(Number(multiplier) + " is not above 0");
}
