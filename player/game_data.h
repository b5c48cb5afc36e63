// The saved player record: GameData and the records nested in it, with their constructor values.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/date_time.h"
#include "tables/daily_mission_data.h"

// One of today's daily missions; ID indexes the daily-mission table.
struct DailyMissionPlayerData {
  int ID = 0;
  bool Done = false;
  bool Claim = false;
  int _Quantity = 0;  // progress; written through SetQuantity so that Done follows

  DailyMissionPlayerData() = default;
  explicit DailyMissionPlayerData(int index) : ID(index) {}

  int Quantity() const { return _Quantity; }
  // Stores the progress and marks the mission done once it reaches the target; Done never clears.
  void SetQuantity(int value, const DailyMissionData& mission);
  // The same with the definition looked up by ID; an ID outside the table only stores the value.
  void SetQuantity(int value, std::span<const DailyMissionData> table);
  // The definition at index ID, or nullptr when the table has none.
  const DailyMissionData* Mission(std::span<const DailyMissionData> table) const;

  bool operator==(const DailyMissionPlayerData&) const = default;
};

struct AchievementProgressPlayerData {
  int Quantity = 0;
  bool Done = false;
  bool Claim = false;
  bool Show = false;

  bool operator==(const AchievementProgressPlayerData&) const = default;
};

struct AchievementPlayerData {
  int AchieGetPlantHighestID = 2;
  int AchieGetPlantID1 = 0;
  int AchieGetPlantID2 = 1;
  int AchieGetPlantID3 = 2;
  int AchieGetPlantStar1 = 0;
  int AchieGetPlantStar2 = 0;
  int AchieGetPlantStar3 = 0;
  int AchieVictoryStageID = 0;
  int AchieUnlockSlotID = 0;
  int AchieKillMiniBossID = 0;
  int AchieCompleteDailyMissionID = 0;
  int AchieWatchVideoAdsID = 0;
  AchievementProgressPlayerData ProgressAchieGetPlant1;
  AchievementProgressPlayerData ProgressAchieGetPlant2;
  AchievementProgressPlayerData ProgressAchieGetPlant3;
  AchievementProgressPlayerData ProgressVictoryStage;
  AchievementProgressPlayerData ProgressUnlockSlot;
  AchievementProgressPlayerData ProgressKillMiniBoss;
  AchievementProgressPlayerData ProgressCompleteDailyMission;
  AchievementProgressPlayerData ProgressWatchVideoAds;

  bool operator==(const AchievementPlayerData&) const = default;
};

enum class LabResearchState { Waiting = 0, Cooldown = 1, Leveling = 2 };

struct LabResearchPlayerSingleData {
  int Level = 0;  // research levels completed
  int Time = 0;   // seconds left of the running research (real time)
  LabResearchState State = LabResearchState::Waiting;

  bool operator==(const LabResearchPlayerSingleData&) const = default;
};

struct LabResearchPlayerData {
  int Water = 0;
  LabResearchPlayerSingleData Auto;
  LabResearchPlayerSingleData Manual;

  bool operator==(const LabResearchPlayerData&) const = default;
};

// The whole saved game. The field order is the key order of the stored text; a key missing from an old
// text keeps the value given here, so these are the constructor values, not a new player's.
struct GameData {
  static constexpr int GridSize = 12;
  static constexpr int PlantLevelCount = 70;

  static constexpr std::array<int, GridSize> EmptyGrid() {
    std::array<int, GridSize> grid{};
    grid.fill(-1);
    return grid;
  }

  double Gold = 0;
  int Gem = 0;
  int HighestPlantLevel = 0;
  std::array<int, GridSize> GridPlant = EmptyGrid();
  std::array<int, PlantLevelCount> PlantBuyCount{};
  std::array<bool, PlantLevelCount> PlantVideoBuy{};
  int CurrentStage = 0;
  int SlotUnlockedCount = 0;
  int DronePlantBought = 0;
  DateTime TimeOffline = DateTime::MinValue();
  int OfflineRewardCount = 0;
  bool DidMeetBoss = false;
  bool Angrying = false;
  int TimeAngry = 0;
  bool FastGening = false;
  int TimeFastGen = 0;
  bool DoubleRiching = false;
  int TimeDoubleRich = 0;
  bool AutoMergeing = false;
  int TimeAutoMerge = 0;
  bool SlowDowning = false;
  int TimeSlowDown = 0;
  bool SFXOn = true;
  bool BGMOn = true;
  bool VIBOn = true;
  bool DoneHardTut = false;
  bool DoneTrashTut = false;
  bool DoneAngryTut = false;
  int AngryTutWave = -1;
  int AngryTutStage = -1;
  int DoneAngryTutStage = 0;
  bool DoneFastGenTut = false;
  bool DoneDoubleRichTut = false;
  int DoneDoubleRichTutStage = 0;
  bool DoneAutoMergeTut = false;
  int FirstTimeUseAngry = -1;
  int CountLoseShowBtn = 0;
  bool ShowAutoMergeTut = false;
  bool DoneLabTut = false;
  bool DoneLabAutoTut = false;
  int LastOnlineDay = 0;
  int AdsShowCount = 0;
  float AdsShowTime = 0;
  bool SkipGemAds = false;
  int AdsUseCount = 0;
  int BoostAngry = 0;
  int BoostFastGen = 0;
  int BoostDoubleRich = 0;
  int BoostAutoMerge = 0;
  int BoostSlowDown = 0;
  bool CanShowRate = false;
  bool Rated = false;
  int ShowRateCount = 0;
  int WinForShowRateCount = 0;
  int CountWatchFreeGem = 0;
  int TimeWatchFreeGem = -1;
  int CountWatchFreeGemMoneyTree = 0;
  int TimeWatchFreeGemMoneyTree = -1;
  int TimeUnlockSlot = -1;
  int AutoPlantBornCount = 0;
  bool GoldenPlantBorn = false;
  float GoldenPlantTime = 0;
  int TrackingLoseCount = 0;
  bool CanShowLoginReward = false;
  DateTime TimeClaimLoginReward = DateTime::MinValue();
  int LoginRewardDay7 = 0;
  int LoginRewardDay30 = 0;
  bool FirstShowLoginReward = false;
  int X2WinRewardCount = 0;
  int X2UnlockPlantRewardCount = 0;
  std::vector<DailyMissionPlayerData> DailyMission;
  AchievementPlayerData Achievement;
  int KeyEarn = 0;
  LabResearchPlayerData LabResearch;
  double BestTotalDamage = 0;
  // The calendar year of LastOnlineDay; 0 in a record written before it was kept. Kept last and apart so
  // LastOnlineDay and every earlier key read as they always did.
  int LastOnlineYear = 0;

  // Date-times compare by instant only; the stored text also keeps their kind.
  bool operator==(const GameData&) const = default;
};
