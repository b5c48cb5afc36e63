// The player store: owns the saved record for the whole run, saves it, detects new days and counts
// progress for daily missions and achievements.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/routine.h"
#include "player/game_data.h"
#include "player/progress_queries.h"
#include "player/record_repair.h"
#include "shell/singleton.h"
#include "tables/achievement_data.h"
#include "tables/balance_records.h"
#include "tables/daily_mission_data.h"

namespace Constants {
inline constexpr const char* PP_PLAYER_DATA = "PP_PLAYER_DATA";
// Where an unreadable record is kept aside, so nothing of it is lost.
inline constexpr const char* PP_PLAYER_DATA_CORRUPT = "PP_PLAYER_DATA_CORRUPT";
inline constexpr const char* PP_NEW_USER_LAB = "NewUserLab";
}  // namespace Constants

class DataManager : public SingletonCore<DataManager> {
 public:
  GameData GD;

  Event<> OnGoldChange;
  Event<> OnGemChange;
  Event<> OnHighestPlantLevelChange;
  Event<> OnTimeAngryChange;
  Event<> OnTimeFastGenChange;
  Event<> OnTimeDoubleRichChange;
  Event<> OnTimeAutoMergeChange;
  Event<> OnTimeSlowDownChange;
  Event<> OnWaterChange;
  Event<> OnDailyMissionDone;                       // a mission became done and waits for its claim
  Event<> OnDailyMissionProgress;                   // after any daily-mission count
  Event<AchievementRequest> OnAchievementProgress;  // after an achievement count of that kind
  // ---- raised by the one-second clock ----
  Event<> OnAngryEnded;          // the angry booster ran out: the plants calm down
  Event<int> OnSlotUnlockReady;  // the slot at this index finished its wait and now offers its unlock
  Event<> OnFreeGemWaitOver;     // a free-gem wait ended: the free-gem buttons refresh
  Event<> OnLabResearchLeveled;  // a research gained its level and waits for the next one
  Event<int> OnLabTimeChange;    // seconds left of the longer research
  // ---- raised by the offline step ----
  Event<double> OnOfflineGold;      // gold earned while away: the offline panel opens with it
  Event<int, int> OnOfflinePlants;  // how many plants of which level arrive on free slots
  // Whether the tutorial's content is on screen (then no offline panel); set by the scene.
  std::function<bool()> TutContentShowing;

  bool CheckCalcOfflineTime = false;  // the record came from storage: offline earnings are due
  double OfflineSeconds = 0;          // from the stored TimeOffline to the moment of loading
  bool DataLoaded = false;            // saving is refused before; set once play and the screen started
  bool FirstLoad = false;             // the first resume after start-up has been seen
  const AchievementNotices* Achievements = nullptr;  // the missions panel's tab; the scene sets it

  // ---- properties ----
  double Gold() const { return GD.Gold; }
  void SetGold(double value);  // event, no save
  int Gem() const { return GD.Gem; }
  void SetGem(int value);  // event, save
  int Water() const { return GD.LabResearch.Water; }
  void SetWater(int value);  // event, no save
  int HighestPlantLevel() const { return GD.HighestPlantLevel; }
  void SetHighestPlantLevel(int value);  // event, save
  int CurrentStage() const { return GD.CurrentStage; }
  // Clears DidMeetBoss on a multiple of 5, caps at 199, saves.
  void SetCurrentStage(int value);

  int TimeAngry() const { return GD.TimeAngry; }
  void SetTimeAngry(int value);
  int TimeFastGen() const { return GD.TimeFastGen; }
  void SetTimeFastGen(int value);
  int TimeDoubleRich() const { return GD.TimeDoubleRich; }
  void SetTimeDoubleRich(int value);
  int TimeAutoMerge() const { return GD.TimeAutoMerge; }
  void SetTimeAutoMerge(int value);
  int TimeSlowDown() const { return GD.TimeSlowDown; }
  void SetTimeSlowDown(int value);

  int BoostAngry() const { return GD.BoostAngry; }
  void SetBoostAngry(int value);
  int BoostFastGen() const { return GD.BoostFastGen; }
  void SetBoostFastGen(int value);
  int BoostDoubleRich() const { return GD.BoostDoubleRich; }
  void SetBoostDoubleRich(int value);
  int BoostAutoMerge() const { return GD.BoostAutoMerge; }
  void SetBoostAutoMerge(int value);
  int BoostSlowDown() const { return GD.BoostSlowDown; }
  void SetBoostSlowDown(int value);

  int CountWatchFreeGem() const { return GD.CountWatchFreeGem; }
  void SetCountWatchFreeGem(int value);
  int CountWatchFreeGemMoneyTree() const { return GD.CountWatchFreeGemMoneyTree; }
  void SetCountWatchFreeGemMoneyTree(int value);

  int LastOnlineDay() const { return GD.LastOnlineDay; }
  // Runs NewDay first when today's date (day of the year and year) differs from the stored one.
  void SetLastOnlineDay(int value);

  // ---- plant levels by source (each within 0..69) ----
  int ShopLevelPlant() const;
  int HighestCanBuyLevelPlant() const { return ShopLevelPlant(); }
  int AutoLevelPlant() const;
  int QuickBuyLevelPlant() const;
  int DroneLevelPlant() const;
  int VideoLevelPlant() const;
  int AutoLevelPlantOld() const;
  int ShopLevelPlantOld() const;

  // ---- chapters and keys ----
  int ChapterByStage(int stage) const;
  int Chapter() const { return ChapterByStage(GD.CurrentStage); }
  int GetKeyByChap(int chap) const;
  int KeyByChap() const { return GetKeyByChap(Chapter()); }

  bool DailyMissionNotice() const;

  // ---- operations ----
  void Save(bool tut = false);
  // Reads the stored record (or makes a new player's) and readies it for the day. Play and the screen
  // are started by the scene's start-up after it, which then accepts saves.
  void Load();
  void LoadDataDefault();
  void CheckNewUserLab();
  void NewDay();
  void GenerateDailyMission();
  // The record's copy of the grid: one level per slot, -1 for an empty one.
  void UpdateGridPlant(const std::vector<int>& levels);
  void ShowInterstitialAds();

  void CheckAndIncreaseDailyMission(DailyMissionRequest request, int plus);
  void CheckAndIncreaseAchieGetPlant(int levelplant);
  void CheckAndIncreaseAchieVictoryStage(int levelstage);
  void CheckAndIncreaseAchieUnlockSlot(int levelslot);
  void CheckAndIncreaseAchieKillMiniBoss();
  void CheckAndIncreaseAchieCompleteDailyMission();
  void CheckAndIncreaseAchieWatchVideoAds();

  // The record's bounds from the tables in force.
  RecordLimits Limits() const;
  // The record as it is stored.
  std::string SerializedRecord() const;

  // ---- the one-second clock, on real time, while the game is in front ----
  void StartUpdateTimer();
  // One tick: boosters, ad cool-down, free-gem waits, slot wait, lab research.
  void UpdateTimer();
  // Advances both research tracks by `second` seconds, then shows the lab time once.
  void UpdateLabResearch(int second);
  // Advances one research track by `second` seconds (negative lengthens it); true when its time moved.
  bool UpdateLabResearchData(LabResearchPlayerSingleData& data, int second);
  bool UpdateTimerRunning() const { return CUpdateTimer.IsRunning(); }

  // ---- time away ----
  // Seconds from the stored TimeOffline to now, between UTC instants; 0 for a clock set back or a record
  // that never saved.
  double SecondsAway() const;
  // Credits `time` seconds away in one step: gold (through the offline panel), plants, and the timers
  // that run on real time.
  void CalcOfflineTime(double time);
  // Schedules the reminders that invite the player back (on pause and quit).
  void CheckShowNotification();

  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  Routine IUpdateTimer(bool tickFirst);
  // Lowers a running free-gem wait by `seconds`. A wait reading 0 (this step or a button brought it
  // there) is over, as is one taken below 0 once its count reached the cap; an ended wait is -1 with its
  // count reset. True when it ended.
  bool CountDownFreeGem(int& wait, int count, int seconds, void (DataManager::*resetCount)(int));
  // The slot wait is over: the waiting slot offers its unlock.
  void OfferSlotUnlock();
  RoutineHandle CUpdateTimer;
  bool timerStarted_ = false;    // StartUpdateTimer ran: a resume restarts the clock
  bool awaySincePause_ = false;  // paused and not yet resumed
  DateTime pausedAt_;            // UTC instant of the last pause

  bool BelowMissionGate() const;
  int LevelScan(int PlantData::*threshold, size_t listSize) const;
  void KeepCorruptRecordAside(const std::string& text, const std::string& reason);
};
