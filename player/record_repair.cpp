// Field-by-field normalisation of a saved record, naming every value it changes.
#include "player/record_repair.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <utility>

#include "player/game_data_json.h"

namespace {

// Plant levels count from 0, so the last one is one below the number of levels.
constexpr int kLastPlantLevel = GameData::PlantLevelCount - 1;
// The two login steps end differently: a LoginRewardDay7 of 7 is already outside its range and
// restarts at 0, while a LoginRewardDay30 of 30 is kept and 31 restarts.
constexpr int kLastLoginDay7 = 6;
constexpr int kLastLoginDay30 = 30;
constexpr int kLastOfflineRewardStep = 6;
// The most any count, stock, booster time or currency of a record may hold: far beyond honest play, and
// far enough below the int range that a session's additions cannot wrap it.
constexpr int kCountCap = 1'000'000'000;

// Gives the shortest text that reads back as the same double. NaN and the infinities are spelled
// out by hand so that the log does not depend on the platform's wording. A float argument is
// widened first, so -0.1f appears as -0.10000000149011612.
std::string NumberText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string Indexed(std::string_view name, size_t index) {
  return std::string(name) + "[" + std::to_string(index) + "]";
}

// Checks values in place and adds a line to the caller's list through Note for a value it finds
// out of range; a value in range leaves no line. The list is held by reference and must outlive
// this object.
class Repairer {
 public:
  explicit Repairer(std::vector<std::string>& out) : out_(out) {}

  // Does not test whether a change is needed; the callers do that. The note comes first because it
  // needs the old value: a Gem of -5 gives "Gem -5 -> 0".
  void Set(std::string_view name, int& value, int to, std::string_view why = {}) {
    Note(name, std::to_string(value), std::to_string(to), why);
    value = to;
  }
  // With a 32-bit int, a value at the cap still has room for 1,147,483,647 more before it
  // overflows.
  void Count(std::string_view name, int& value) { Clamp(name, value, 0, kCountCap); }
  // A stage index the record remembers.
  void Stage(std::string_view name, int& value) { Clamp(name, value, 0, kLastStage); }
  // Needs low <= high. With crossed bounds a value could be raised to low and then cut to high,
  // leaving two lines for one field.
  void Clamp(std::string_view name, int& value, int low, int high) {
    if (value < low) Set(name, value, low);
    if (value > high) Set(name, value, high);
  }
  // A step or index whose only sound restart is 0.
  void ZeroOutside(std::string_view name, int& value, int low, int high) {
    if (value < low || value > high) Set(name, value, 0);
  }
  // -1 is the field's "none"; nothing below it means anything else.
  void Sentinel(std::string_view name, int& value, int high) {
    // A value of -1 passes both tests and survives, where Count would turn "none" into a real 0.
    if (value < -1) Set(name, value, -1);
    if (value > high) Set(name, value, high);
  }
  void Money(std::string_view name, double& value) {
    // The finite test is needed for NaN, which compares false with everything and would pass
    // "value < 0". An infinity, which is how the reader returns a number too large for a double,
    // becomes 0 and not some maximum. Finite amounts have no upper bound.
    if (!std::isfinite(value) || value < 0) {
      Note(name, NumberText(value), "0", {});
      value = 0;
    }
  }
  void Seconds(std::string_view name, float& value) {
    if (!std::isfinite(value) || value < 0) {
      Note(name, NumberText(value), "0", {});
      value = 0;
    }
  }
  // Unlike Seconds, this lets negative values through: an AdsShowTime of -3.5 stays.
  void Finite(std::string_view name, float& value) {
    if (!std::isfinite(value)) {
      Note(name, NumberText(value), "0", {});
      value = 0;
    }
  }
  void Progress(std::string_view name, AchievementProgressPlayerData& progress) {
    Count(std::string(name) + ".Quantity", progress.Quantity);
  }
  // Level is clamped first because the state check below depends on it. With 59 levels, a running
  // research at level 70 becomes level 59, which is the last, and so goes back to Waiting with its
  // time cleared. A level count of 0 or less allows level 0 only.
  void Research(std::string_view name, LabResearchPlayerSingleData& research, int levelCount) {
    const std::string prefix(name);
    Clamp(prefix + ".Level", research.Level, 0, std::max(levelCount, 0));
    Count(prefix + ".Time", research.Time);
    // The state is stored as a plain integer, so it can hold a number that no enumerator has. The
    // range check relies on Leveling being the highest enumerator; a state added after it would be
    // reset here as unknown.
    const int state = static_cast<int>(research.State);
    const bool known = state >= 0 && state <= static_cast<int>(LabResearchState::Leveling);
    // A research at the last level has nothing left to run or to add.
    if (!known || (research.Level >= levelCount && research.State != LabResearchState::Waiting)) {
      Note(prefix + ".State", std::to_string(state), "0", known ? "at the last level" : "");
      research.State = LabResearchState::Waiting;
      research.Time = 0;
    }
  }
  // Builds name, old value, optional reason, arrow and new value, as in "GridPlant[8] 12 on a
  // locked slot -> -1".
  void Note(std::string_view name, std::string_view from, std::string_view to, std::string_view why) {
    std::string text(name);
    text += ' ';
    text += from;
    if (!why.empty()) {
      text += ' ';
      text += why;
    }
    text += " -> ";
    text += to;
    out_.push_back(std::move(text));
  }

 private:
  std::vector<std::string>& out_;
};

// Takes the result besides the Repairer because a dropped mission has no new value to note. Both
// append to the same list, so the lines stay in order. With a table of 12, the IDs 3, 3, 12, 4
// keep the first 3 and the 4, and two missions ask for a redraw.
void RepairMissions(GameData& data, const RecordLimits& limits, Repairer& fix, RecordRepair& result) {
  std::set<int> seen;
  std::vector<DailyMissionPlayerData> kept;
  kept.reserve(data.DailyMission.size());
  for (DailyMissionPlayerData& mission : data.DailyMission) {
    const std::string id = std::to_string(mission.ID);
    if (mission.ID < 0 || mission.ID >= limits.DailyMissionCount) {
      result.Repairs.push_back("DailyMission ID " + id + " unknown, dropped");
    } else if (!seen.insert(mission.ID).second) {
      result.Repairs.push_back("DailyMission ID " + id + " repeated, dropped");
    } else {
      fix.Count("DailyMission ID " + id + " _Quantity", mission._Quantity);
      // Copied after Count, so the kept entry has the corrected progress.
      kept.push_back(mission);
    }
  }
  data.DailyMission = std::move(kept);
  // More than five missions ask for a redraw just as fewer do. The survivors stay in the record;
  // replacing them is left to the caller.
  result.RedrawDailyMissions = data.DailyMission.size() != RecordLimits::DailyMissionsPerDay;
}

void RepairAchievement(AchievementPlayerData& a, Repairer& fix) {
  fix.Count("Achievement.AchieGetPlantID1", a.AchieGetPlantID1);
  fix.Count("Achievement.AchieGetPlantID2", a.AchieGetPlantID2);
  fix.Count("Achievement.AchieGetPlantID3", a.AchieGetPlantID3);
  fix.Count("Achievement.AchieGetPlantHighestID", a.AchieGetPlantHighestID);
  // The next plant track takes the condition after the highest one handed out.
  const int highest = std::max({a.AchieGetPlantID1, a.AchieGetPlantID2, a.AchieGetPlantID3});
  if (a.AchieGetPlantHighestID < highest) {
    fix.Set("Achievement.AchieGetPlantHighestID", a.AchieGetPlantHighestID, highest, "below a track");
  }
  fix.Count("Achievement.AchieGetPlantStar1", a.AchieGetPlantStar1);
  fix.Count("Achievement.AchieGetPlantStar2", a.AchieGetPlantStar2);
  fix.Count("Achievement.AchieGetPlantStar3", a.AchieGetPlantStar3);
  fix.Count("Achievement.AchieVictoryStageID", a.AchieVictoryStageID);
  fix.Count("Achievement.AchieUnlockSlotID", a.AchieUnlockSlotID);
  fix.Count("Achievement.AchieKillMiniBossID", a.AchieKillMiniBossID);
  fix.Count("Achievement.AchieCompleteDailyMissionID", a.AchieCompleteDailyMissionID);
  fix.Count("Achievement.AchieWatchVideoAdsID", a.AchieWatchVideoAdsID);
  fix.Progress("Achievement.ProgressAchieGetPlant1", a.ProgressAchieGetPlant1);
  fix.Progress("Achievement.ProgressAchieGetPlant2", a.ProgressAchieGetPlant2);
  fix.Progress("Achievement.ProgressAchieGetPlant3", a.ProgressAchieGetPlant3);
  fix.Progress("Achievement.ProgressVictoryStage", a.ProgressVictoryStage);
  fix.Progress("Achievement.ProgressUnlockSlot", a.ProgressUnlockSlot);
  fix.Progress("Achievement.ProgressKillMiniBoss", a.ProgressKillMiniBoss);
  fix.Progress("Achievement.ProgressCompleteDailyMission", a.ProgressCompleteDailyMission);
  fix.Progress("Achievement.ProgressWatchVideoAds", a.ProgressWatchVideoAds);
}

}  // namespace

RecordRepair RepairRecord(GameData& data, const RecordLimits& limits) {
  RecordRepair result;
  // Writes straight into result.Repairs, so result has to be declared first.
  Repairer fix(result.Repairs);

  fix.Money("Gold", data.Gold);
  fix.Count("Gem", data.Gem);
  fix.Clamp("HighestPlantLevel", data.HighestPlantLevel, 0, kLastPlantLevel);

  // Limiting the table's number to the grid size keeps the bounds of the next clamp in order. The
  // slot count must be settled before the loop, which uses it to tell open slots from locked ones.
  const int freeSlots = std::clamp(limits.FreeSlotCount, 0, GameData::GridSize);
  fix.Clamp("SlotUnlockedCount", data.SlotUnlockedCount, freeSlots, GameData::GridSize);
  for (size_t i = 0; i < data.GridPlant.size(); ++i) {
    int& level = data.GridPlant[i];
    // The level is checked before the lock, so a bad level on a locked slot is noted once. With 8
    // slots unlocked, indexes 0 to 7 are open and a plant at index 8 is removed.
    if (level < -1 || level > kLastPlantLevel) {
      fix.Set(Indexed("GridPlant", i), level, -1);
    } else if (level != -1 && static_cast<int>(i) >= data.SlotUnlockedCount) {
      fix.Set(Indexed("GridPlant", i), level, -1, "on a locked slot");
    }
  }
  for (size_t i = 0; i < data.PlantBuyCount.size(); ++i)
    fix.Count(Indexed("PlantBuyCount", i), data.PlantBuyCount[i]);

  fix.Clamp("CurrentStage", data.CurrentStage, 0, kLastStage);
  // Nothing below -3 means anything; left alone the clock would read it as "ready" and open the slot free.
  if (data.TimeUnlockSlot < -3) fix.Set("TimeUnlockSlot", data.TimeUnlockSlot, -1);
  // Count would not do for this field, since it would turn the values -3 to -1, which have a
  // meaning, into 0.
  if (data.TimeUnlockSlot > kCountCap) fix.Set("TimeUnlockSlot", data.TimeUnlockSlot, kCountCap);
  fix.Count("DronePlantBought", data.DronePlantBought);
  fix.ZeroOutside("OfflineRewardCount", data.OfflineRewardCount, 0, kLastOfflineRewardStep);
  fix.Count("TimeAngry", data.TimeAngry);
  fix.Count("TimeFastGen", data.TimeFastGen);
  fix.Count("TimeDoubleRich", data.TimeDoubleRich);
  fix.Count("TimeAutoMerge", data.TimeAutoMerge);
  fix.Count("TimeSlowDown", data.TimeSlowDown);
  // The sentinel fields must keep -1 apart from 0, because 0 is a valid wave or stage.
  fix.Sentinel("AngryTutWave", data.AngryTutWave, kCountCap);
  fix.Sentinel("AngryTutStage", data.AngryTutStage, kLastStage);
  fix.Stage("DoneAngryTutStage", data.DoneAngryTutStage);
  fix.Stage("DoneDoubleRichTutStage", data.DoneDoubleRichTutStage);
  fix.Sentinel("FirstTimeUseAngry", data.FirstTimeUseAngry, kLastStage);
  fix.Count("CountLoseShowBtn", data.CountLoseShowBtn);
  fix.Count("AdsShowCount", data.AdsShowCount);
  fix.Finite("AdsShowTime", data.AdsShowTime);
  fix.Count("AdsUseCount", data.AdsUseCount);
  fix.Count("BoostAngry", data.BoostAngry);
  fix.Count("BoostFastGen", data.BoostFastGen);
  fix.Count("BoostDoubleRich", data.BoostDoubleRich);
  fix.Count("BoostAutoMerge", data.BoostAutoMerge);
  fix.Count("BoostSlowDown", data.BoostSlowDown);
  fix.Count("ShowRateCount", data.ShowRateCount);
  fix.Count("WinForShowRateCount", data.WinForShowRateCount);
  fix.Count("CountWatchFreeGem", data.CountWatchFreeGem);
  fix.Count("CountWatchFreeGemMoneyTree", data.CountWatchFreeGemMoneyTree);
  fix.Count("AutoPlantBornCount", data.AutoPlantBornCount);
  fix.Seconds("GoldenPlantTime", data.GoldenPlantTime);
  fix.Count("TrackingLoseCount", data.TrackingLoseCount);
  // A 7 is left by a stop between the last claim of the week and its reset: the week is complete.
  fix.ZeroOutside("LoginRewardDay7", data.LoginRewardDay7, 0, kLastLoginDay7);
  fix.ZeroOutside("LoginRewardDay30", data.LoginRewardDay30, 0, kLastLoginDay30);
  fix.Count("X2WinRewardCount", data.X2WinRewardCount);
  fix.Count("X2UnlockPlantRewardCount", data.X2UnlockPlantRewardCount);
  RepairMissions(data, limits, fix, result);
  RepairAchievement(data.Achievement, fix);
  fix.Count("KeyEarn", data.KeyEarn);
  fix.Count("LabResearch.Water", data.LabResearch.Water);
  fix.Research("LabResearch.Auto", data.LabResearch.Auto, limits.AutoResearchLevelCount);
  fix.Research("LabResearch.Manual", data.LabResearch.Manual, limits.ManualResearchLevelCount);
  fix.Money("BestTotalDamage", data.BestTotalDamage);
  return result;
}

std::string RepairLogLine(const std::vector<std::string>& repairs) {
  if (repairs.empty()) return {};
  std::string line = "Saved record repaired: ";
  for (size_t i = 0; i < repairs.size(); ++i) {
    // The separator goes before each entry except the first, so the line has none at its end.
    if (i > 0) line += "; ";
    line += repairs[i];
  }
  return line;
}

LoadedGameData LoadGameData(std::string_view text, std::span<const DailyMissionData> missions,
                            const RecordLimits& limits) {
  GameDataReadResult read = ReadGameData(text, missions);
  LoadedGameData loaded;
  // Refused text returns with the reason and no record, as there is nothing to repair.
  if (!read.Data) {
    loaded.Error = std::move(read.Error);
    return loaded;
  }
  // Works in place on the record inside read, so it has to run before that record is moved out
  // below.
  RecordRepair repair = RepairRecord(*read.Data, limits);
  loaded.Data = std::move(read.Data);
  loaded.Repairs = std::move(read.Repairs);
  loaded.Repairs.insert(loaded.Repairs.end(), std::make_move_iterator(repair.Repairs.begin()),
                        std::make_move_iterator(repair.Repairs.end()));
  // Null entries dropped by the reader count here too: five stored missions with one null leave
  // four, and the flag is set.
  loaded.RedrawDailyMissions = repair.RedrawDailyMissions;
  return loaded;
}
