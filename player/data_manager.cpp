// The player store's rules: saving, loading or creating the record, new days, level selectors, chapters,
// and the progress counters of missions and achievements.
#include "player/data_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "ads/ads_manager.h"
#include "engine/date_time.h"
#include "engine/game_prefs.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "online/notification_controller.h"
#include "online/tracking_controller.h"
#include "player/game_data_json.h"
#include "shell/language.h"
#include "shell/ox_maths.h"
#include "shell/saturating.h"
#include "tables/game_play_resource.h"

namespace {
// Keeps the player record GD consistent between the saved text, the clock and the game's events.
// Load reads or creates the record and settles the day; setters write a field and tell listeners,
// and some save at once. In the foreground UpdateTimer moves the timers a second at a time, while
// CalcOfflineTime applies time away in one step, and OnApplicationPause switches between the two.
// Save does nothing until DataLoaded is set. Mission and achievement counters stay still until the
// stage gate is passed.
constexpr int kHighestLevel = GameData::PlantLevelCount - 1;

// Selectors can arrive at -1 or at a table's size, so their results are brought back into the
// plant levels here.
int ClampLevel(int level) {
  return std::clamp(level, 0, kHighestLevel);
}
// The day of the year alone cannot tell two years apart, which is why the record also keeps
// LastOnlineYear.
int Today() {
  return DateTime::Now().DayOfYear();
}
}  // namespace

// ---- properties ----

void DataManager::SetGold(double value) {
  // Not saved here: gold reaches the store with the next Save from elsewhere, as water does.
  GD.Gold = value;
  OnGoldChange.Invoke();
}

void DataManager::SetGem(int value) {
  GD.Gem = value;
  OnGemChange.Invoke();
  Save(false);
}

void DataManager::SetWater(int value) {
  GD.LabResearch.Water = value;
  OnWaterChange.Invoke();
}

void DataManager::SetHighestPlantLevel(int value) {
  GD.HighestPlantLevel = value;
  OnHighestPlantLevelChange.Invoke();
  Save(false);
}

void DataManager::SetCurrentStage(int value) {
  value = std::max(0, value);  // a stage index below 0 has no table entry
  GD.CurrentStage = value;
  // Tests the stage asked for, before the upper limit is applied. Stages 0, 5 and 10 clear the
  // flag, 11 leaves it.
  if (value % 5 == 0) GD.DidMeetBoss = false;
  if (value > kLastStage) GD.CurrentStage = kLastStage;
  Save(false);
}

// UpdateTimer calls this once a second while the time runs, so a Save here would write out the
// whole record on each tick.
void DataManager::SetTimeAngry(int value) {
  GD.TimeAngry = value;
  OnTimeAngryChange.Invoke();
}
void DataManager::SetTimeFastGen(int value) {
  GD.TimeFastGen = value;
  OnTimeFastGenChange.Invoke();
}
void DataManager::SetTimeDoubleRich(int value) {
  GD.TimeDoubleRich = value;
  OnTimeDoubleRichChange.Invoke();
}
void DataManager::SetTimeAutoMerge(int value) {
  GD.TimeAutoMerge = value;
  OnTimeAutoMergeChange.Invoke();
}
void DataManager::SetTimeSlowDown(int value) {
  GD.TimeSlowDown = value;
  OnTimeSlowDownChange.Invoke();
}

// The Boost values are saved on each change, unlike the Time values, and raise no event.
void DataManager::SetBoostAngry(int value) {
  GD.BoostAngry = value;
  Save(false);
}
void DataManager::SetBoostFastGen(int value) {
  GD.BoostFastGen = value;
  Save(false);
}
void DataManager::SetBoostDoubleRich(int value) {
  GD.BoostDoubleRich = value;
  Save(false);
}
void DataManager::SetBoostAutoMerge(int value) {
  GD.BoostAutoMerge = value;
  Save(false);
}
void DataManager::SetBoostSlowDown(int value) {
  GD.BoostSlowDown = value;
  Save(false);
}

// Hitting the limit exactly starts a wait of 300 seconds. CountDownFreeGem later calls this setter
// with 0 to open the next round.
void DataManager::SetCountWatchFreeGem(int value) {
  GD.CountWatchFreeGem = value;
  if (value == gpr()->AdsConfig.MaxFreeGemAds) GD.TimeWatchFreeGem = 300;
}

void DataManager::SetCountWatchFreeGemMoneyTree(int value) {
  GD.CountWatchFreeGemMoneyTree = value;
  if (value == gpr()->AdsConfig.MaxFreeGemAds) GD.TimeWatchFreeGemMoneyTree = 300;
}

// Compares the record with the clock, not with `value`, which is just stored. The comparison has
// to come before the store, or a new day would go unnoticed.
void DataManager::SetLastOnlineDay(int value) {
  // One reading of the clock, so a call at midnight on New Year's Eve sees one date. A record from before
  // the year was kept compares the day alone, once.
  const DateTime now = DateTime::Now();
  const int year = now.Year();
  const bool otherYear = GD.LastOnlineYear != 0 && GD.LastOnlineYear != year;
  // A clock set back also counts as a new day. Day 40 of one year and day 40 of the next are told
  // apart by the year.
  if (now.DayOfYear() != GD.LastOnlineDay || otherYear) NewDay();
  GD.LastOnlineDay = value;
  GD.LastOnlineYear = year;
}

// ---- level selectors ----

int DataManager::LevelScan(int PlantData::*threshold, size_t listSize) const {
  // Above level 68 the rows are not scanned; the list's length is the answer, capped at the
  // highest plant level.
  if (GD.HighestPlantLevel > 68) return ClampLevel(static_cast<int>(listSize));
  const auto& rows = gpr()->PlantDatas;
  // The first row whose threshold less one is above the highest plant ends the scan, and the row
  // before it wins. With thresholds 1, 5, 9 and highest plant 5, row 2 stops it (8 > 5) and the
  // result is 1.
  for (size_t level = 0; level < rows.size(); ++level)
    if (rows[level].*threshold - 1 > GD.HighestPlantLevel) return ClampLevel(static_cast<int>(level) - 1);
  return 0;
}

// CheckNewUserLab uses this and ShopLevelPlantOld to seed the research levels.
int DataManager::AutoLevelPlantOld() const {
  return LevelScan(&PlantData::AutoLevelUnlock, gpr()->PlantDatabase.AutoLevelUnlock.size());
}
int DataManager::ShopLevelPlantOld() const {
  return LevelScan(&PlantData::ShopLevelUnlock, gpr()->PlantDatabase.ShopLevelUnlock.size());
}
int DataManager::DroneLevelPlant() const {
  return LevelScan(&PlantData::DroneLevelUnlock, gpr()->PlantDatabase.DroneLevelUnlock.size());
}
int DataManager::VideoLevelPlant() const {
  return LevelScan(&PlantData::VideoLevelUnlock, gpr()->PlantDatabase.VideoLevelUnlock.size());
}

// CalcOfflineTime also prices offline gold by this level's CostBase, so a change here changes what
// time away pays.
int DataManager::QuickBuyLevelPlant() const {
  if (GD.HighestPlantLevel > 68)
    return ClampLevel(static_cast<int>(gpr()->PlantDatabase.QuickBuyLevelUnlock.size()));
  return 0;
}

// Follows the manual research level until the highest plant meets the first condition past the
// research time table, then goes by the conditions alone. With two research times, conditions 5,
// 8, 12, 15, 18 and highest plant 12, the walk starts at 12, stops at 15 because 12 < 14, and
// gives 15 - 9 = 6. It stops at the last condition at the latest.
int DataManager::ShopLevelPlant() const {
  const auto& manual = gpr()->LabResearchDatabase.Manual;
  const std::vector<int>& c = manual.conditionLevel;
  const size_t n = manual.timeNeed.size();
  const int highest = GD.HighestPlantLevel;
  // The size test comes first because it protects the read of c[n].
  if (n >= c.size() || highest < c[n] - 1) return ClampLevel(GD.LabResearch.Manual.Level);
  size_t i = n;
  while (i + 1 < c.size() && !(highest < c[i] - 1)) ++i;
  return ClampLevel(c[i] - 9);
}

// An empty research table makes `last` -1, which ClampLevel turns into 0.
int DataManager::AutoLevelPlant() const {
  int last = static_cast<int>(gpr()->LabResearchDatabase.Auto.timeNeed.size()) - 1;
  return ClampLevel(std::min(GD.LabResearch.Auto.Level, last));
}

// ---- chapters and keys ----

int DataManager::ChapterByStage(int stage) const {
  const auto& maps = gpr()->MapData;
  // A map's Key is the first stage after it: with Keys 10 and 25, stage 9 is in chapter 0 and
  // stage 10 in chapter 1.
  for (size_t i = 0; i < maps.size(); ++i)
    if (maps[i].Key > stage) return static_cast<int>(i);
  return 0;
}

int DataManager::GetKeyByChap(int chap) const {
  const auto& maps = gpr()->MapData;
  int before = 0;
  // The keys of earlier chapters are taken off the running total. With Keys 10 and 25 and 18
  // earned, chapter 1 has 8 and chapter 2 has 0. A chapter past the table uses the last Key.
  if (chap > 0 && !maps.empty()) before = maps[static_cast<size_t>(std::min<int>(chap, maps.size()) - 1)].Key;
  return std::max(0, GD.KeyEarn - before);
}

// Mission claims are looked at first; without one, the answer comes from Achievements, and a null
// Achievements means no notice.
bool DataManager::DailyMissionNotice() const {
  if (BelowMissionGate()) return false;
  for (const auto& mission : GD.DailyMission)
    if (mission.Done && !mission.Claim) return true;
  return Achievements && Achievements->AchieNotice();
}

// ---- saving and loading ----

RecordLimits DataManager::Limits() const {
  const GamePlayResource* tables = gpr();
  RecordLimits limits;
  limits.FreeSlotCount = 0;
  // Counts just the free slots at the front: prices 0, 0, 50, 0 give 2. The grid size bounds the
  // count if no price is above 0.
  for (double price : tables->UnlockSlotCost.Price) {
    if (price > 0 || limits.FreeSlotCount >= GameData::GridSize) break;
    ++limits.FreeSlotCount;
  }
  limits.DailyMissionCount = static_cast<int>(tables->DailyMissionData.size());
  limits.AutoResearchLevelCount = static_cast<int>(tables->LabResearchDatabase.Auto.timeNeed.size());
  limits.ManualResearchLevelCount = static_cast<int>(tables->LabResearchDatabase.Manual.timeNeed.size());
  return limits;
}

std::string DataManager::SerializedRecord() const {
  return WriteGameData(GD, gpr()->DailyMissionData);
}

void DataManager::Save(bool tut) {
  // Without this guard, a setter called before loading would replace the stored record with an
  // unfilled one.
  if (!DataLoaded) return;
  // The next launch measures the time away from this stamp, through SecondsAway.
  GD.TimeOffline = DateTime::Now();
  // Pause and quit pass true, the setters false. The mark is set here and not taken back.
  if (tut && !GD.DoneHardTut) GD.DoneHardTut = true;
  // Handed to the prefs writer: the disk write happens off the main thread, pause and quit flush it.
  GamePrefs::SetString(Constants::PP_PLAYER_DATA, SerializedRecord());
  Trace::Event("save");
}

void DataManager::KeepCorruptRecordAside(const std::string& text, const std::string& reason) {
  std::string key = Constants::PP_PLAYER_DATA_CORRUPT;
  // Looks for a free key, the plain one first, then "_2", "_3" and so on, so a record kept earlier
  // is not overwritten.
  for (int n = 2; GamePrefs::HasKey(key); ++n)
    key = std::string(Constants::PP_PLAYER_DATA_CORRUPT) + "_" + std::to_string(n);
  GamePrefs::SetString(key, text);
  Debug::LogError("Saved record unreadable at " + DateTime::Now().ToIso8601() + " (" + reason +
                  "); kept as " + key + ", starting a new player");
}

void DataManager::Load() {
  // The tween pool needs no sizing here: tweens come from the engine's own free list.
  bool loaded = false;
  if (GamePrefs::HasKey(Constants::PP_PLAYER_DATA)) {
    Debug::Log("Loading Data...");
    std::string text = GamePrefs::GetString(Constants::PP_PLAYER_DATA);
    LoadedGameData read = LoadGameData(text, gpr()->DailyMissionData, Limits());
    if (read.Data) {
      GD = std::move(*read.Data);
      if (std::string line = RepairLogLine(read.Repairs); !line.empty()) Debug::Log(line);
      // Emptying the list makes the check near the end of Load draw new missions, even on the same
      // day.
      if (read.RedrawDailyMissions) GD.DailyMission.clear();
      // Has to be read before the next Save, which puts a new time into GD.TimeOffline.
      OfflineSeconds = SecondsAway();
      CheckCalcOfflineTime = true;
      loaded = true;
    } else {
      KeepCorruptRecordAside(text, read.Error);
    }
  }
  if (!loaded) LoadDataDefault();
  SetLastOnlineDay(Today());
  // A new record already carries today's date, so NewDay did not run for it and its missions are
  // drawn here. If NewDay did run, the list is filled and is not drawn twice.
  if (GD.DailyMission.empty()) GenerateDailyMission();
  CheckNewUserLab();
}

void DataManager::LoadDataDefault() {
  GD = GameData{};
  GD.Gold = 400;
  GD.Gem = 0;
  trc()->SetUserProperty("stage_user", "1");
  GD.SlotUnlockedCount = Limits().FreeSlotCount;  // the slot table's leading free prices
  GD.LastOnlineDay = Today();
  GD.LastOnlineYear = DateTime::Now().Year();
  // Setting the flag now makes CheckNewUserLab, which Load calls last, leave a new player's
  // research levels alone.
  GamePrefs::SetInt(Constants::PP_NEW_USER_LAB, 1);
}

void DataManager::CheckNewUserLab() {
  // The key's presence is what counts, not its value, so the old levels are carried over once and
  // later research is not overwritten.
  if (GamePrefs::HasKey(Constants::PP_NEW_USER_LAB)) return;
  RecordLimits limits = Limits();
  // The old selectors can name a level past the research tables; research levels stay inside them.
  GD.LabResearch.Auto.Level = std::clamp(AutoLevelPlantOld(), 0, limits.AutoResearchLevelCount);
  GD.LabResearch.Manual.Level = std::clamp(ShopLevelPlantOld(), 0, limits.ManualResearchLevelCount);
  GamePrefs::SetInt(Constants::PP_NEW_USER_LAB, 1);
}

// Replaces the whole mission list, so progress and unclaimed rewards of the earlier day are
// dropped.
void DataManager::NewDay() {
  GD.AdsShowCount = 0;
  GD.CanShowLoginReward = true;
  GenerateDailyMission();
}

// Builds the day's list from missions 0 and 1, one drawn from the range that starts at 7, and a
// draw of two different booster missions.
void DataManager::GenerateDailyMission() {
  const auto& table = gpr()->DailyMissionData;
  GD.DailyMission.clear();
  GD.DailyMission.emplace_back(0);
  GD.DailyMission.emplace_back(1);
  GD.DailyMission.emplace_back(Random::Range(7, 12));
  GD.DailyMission[0].SetQuantity(1, table);
  std::vector<int> boosters{2, 3, 6};
  // Boosters 4 and 5 enter the draw once their tutorial is done or the player holds some, so no
  // mission asks for a booster the player has not met.
  if (GD.DoneDoubleRichTut || GD.BoostDoubleRich > 0) boosters.push_back(4);
  if (GD.DoneAutoMergeTut || GD.BoostAutoMerge > 0) boosters.push_back(5);
  for (int id : Quorvane::Tools::OxMaths::GetRandomNoDuplicate(boosters, 2)) GD.DailyMission.emplace_back(id);
}

void DataManager::UpdateGridPlant(const std::vector<int>& levels) {
  // Covers every slot: with levels 3 and 0, the first two slots take them and the rest become -1.
  // Levels beyond the grid are ignored.
  for (size_t i = 0; i < GD.GridPlant.size(); ++i) GD.GridPlant[i] = i < levels.size() ? levels[i] : -1;
}

void DataManager::ShowInterstitialAds() {
  AdsManager* ads = AdsManager::Instance();
  if (ads->TimeShowAd > 0 || ads->TempRemoveAds) return;
  ads->ShowInterstitial();
}

// ---- the one-second clock ----

void DataManager::StartUpdateTimer() {
  // Remembered so that a resume restarts the clock only if it had been started before.
  timerStarted_ = true;
  // Stopping the old routine first keeps two loops from ticking at once, which would run all
  // timers at double speed.
  CUpdateTimer.Stop();
  CUpdateTimer = StartCoroutine(IUpdateTimer(true), "DataManager.IUpdateTimer");
}

// With `tickFirst` false the loop waits a second before its first tick; a resume uses this because
// the time away has just been credited.
Routine DataManager::IUpdateTimer(bool tickFirst) {
  if (!tickFirst) co_await RealSeconds(1);
  for (;;) {
    UpdateTimer();
    co_await RealSeconds(1);
  }
}

// Takes `seconds` off a running wait and returns true when it ends, after resetting the count. A
// positive `wait` is running, 0 has just ended and a negative one is at rest.
bool DataManager::CountDownFreeGem(int& wait, int count, int seconds, void (DataManager::*resetCount)(int)) {
  const bool running = wait > 0;
  if (running) wait = SaturatingAdd(wait, -seconds);
  // A long absence can jump past 0: a wait of 5 less 10 seconds is -5, which ends the wait only if
  // the count had reached the limit. A wait already negative on entry is left alone.
  const bool over = wait == 0 || (running && wait < 0 && count >= gpr()->AdsConfig.MaxFreeGemAds);
  if (!over) return false;
  // Puts the wait at rest, so the next tick does not find 0 and end it again.
  wait = -1;
  (this->*resetCount)(0);
  return true;
}

void DataManager::OfferSlotUnlock() {
  // UpdateTimer passes over -2, so the offer is raised once and not on each tick.
  GD.TimeUnlockSlot = -2;
  OnSlotUnlockReady.Invoke(GD.SlotUnlockedCount);
}

void DataManager::UpdateTimer() {
  // The end comes one tick after the time reaches 0: a time of 1 drops to 0 now, and the next call
  // clears the flag and raises the event. Clearing Angrying keeps the event from repeating.
  if (GD.TimeAngry > 0) {
    SetTimeAngry(GD.TimeAngry - 1);
  } else if (GD.Angrying) {
    GD.Angrying = false;
    OnAngryEnded.Invoke();
  }
  if (GD.TimeDoubleRich > 0)
    SetTimeDoubleRich(GD.TimeDoubleRich - 1);
  else
    GD.DoubleRiching = false;
  if (GD.TimeAutoMerge > 0)
    SetTimeAutoMerge(GD.TimeAutoMerge - 1);
  else
    GD.AutoMergeing = false;
  if (GD.TimeSlowDown > 0)
    SetTimeSlowDown(GD.TimeSlowDown - 1);
  else
    GD.SlowDowning = false;

  // This counter is what holds back ShowInterstitialAds while it is above 0.
  if (AdsManager* ads = AdsManager::Find(); ads && ads->TimeShowAd > 0) --ads->TimeShowAd;

  bool freeGemOver =
      CountDownFreeGem(GD.TimeWatchFreeGem, GD.CountWatchFreeGem, 1, &DataManager::SetCountWatchFreeGem);
  // The |= makes both countdowns run on each tick; a short-circuiting || would skip the second
  // whenever the first ended. Listeners get one event even if both end together.
  freeGemOver |= CountDownFreeGem(GD.TimeWatchFreeGemMoneyTree, GD.CountWatchFreeGemMoneyTree, 1,
                                  &DataManager::SetCountWatchFreeGemMoneyTree);
  if (freeGemOver) OnFreeGemWaitOver.Invoke();

  if (GD.TimeUnlockSlot > 0) --GD.TimeUnlockSlot;
  // A time of 1 becomes 0 above and is offered in the same tick. The resting values -1 and -2 are
  // skipped.
  if (GD.TimeUnlockSlot <= 0 && GD.TimeUnlockSlot != -1 && GD.TimeUnlockSlot != -2) OfferSlotUnlock();

  UpdateLabResearch(1);
}

void DataManager::UpdateLabResearch(int second) {
  // Both results are stored before they are combined, so the manual research moves even when the
  // automatic one did.
  const bool autoMoved = UpdateLabResearchData(GD.LabResearch.Auto, second);
  const bool manualMoved = UpdateLabResearchData(GD.LabResearch.Manual, second);
  if (autoMoved || manualMoved)
    OnLabTimeChange.Invoke(std::max(GD.LabResearch.Auto.Time, GD.LabResearch.Manual.Time));
}

bool DataManager::UpdateLabResearchData(LabResearchPlayerSingleData& data, int second) {
  // Takes one step per call and returns whether Time moved. With Time 1, a one-second tick brings
  // it to 0 and sets Leveling; the following call raises the level and sets Waiting. Seconds
  // beyond the cooldown are not carried into another level.
  switch (data.State) {
    case LabResearchState::Leveling:
      data.Level = SaturatingAdd(data.Level, 1);
      data.State = LabResearchState::Waiting;
      OnLabResearchLeveled.Invoke();
      return false;
    case LabResearchState::Cooldown:
      data.Time = SaturatingAdd(data.Time, -second);
      if (data.Time <= 0) data.State = LabResearchState::Leveling;
      return true;
    case LabResearchState::Waiting:
      break;
  }
  return false;
}

// ---- time away ----

namespace {
constexpr double kOfflineMin = 60;            // less than a minute away pays no gold and no plants
constexpr double kOfflineMax = 21600;         // gold and plants stop at six hours
constexpr double kOfflineUnit = 300;          // one unit of gold and one plant per five minutes
constexpr double kDailyReminderHours = 35.5;  // tomorrow at 11:30, from today's midnight

// Whole seconds of `time`, clamped into what every timer can take.
int WholeSeconds(double time) {
  if (!(time > 0)) return 0;  // NaN too
  // Casting a double too large for an int is undefined, so such values become the largest int
  // instead.
  const double cap = static_cast<double>(std::numeric_limits<int>::max());
  return time >= cap ? std::numeric_limits<int>::max() : static_cast<int>(static_cast<int64_t>(time));
}
}  // namespace

double DataManager::SecondsAway() const {
  const DateTime saved = GD.TimeOffline.ToUniversalTime();
  // Year 1 is the value of a date that was never set; counted as real, it would give some two
  // thousand years away.
  if (GD.TimeOffline.Year() <= 1 || saved.Year() <= 1) return 0;
  const double seconds = (DateTime::UtcNow() - saved).TotalSeconds();
  return seconds > 0 ? seconds : 0;
}

void DataManager::CalcOfflineTime(double time) {
  if (!(time > 0)) time = 0;  // a clock set back credits nothing and lengthens nothing
  // Credited time lies between 60 and 21600 seconds, so units run from 0.2 to 72. For 1000 seconds
  // there are 3.33 units: gold for all of them and 3 whole plants.
  const double credited = std::trunc(static_cast<float>(std::clamp(time, kOfflineMin, kOfflineMax)));
  const double units = credited / kOfflineUnit;
  const auto& plants = gpr()->PlantDatas;
  const size_t quickBuy = static_cast<size_t>(QuickBuyLevelPlant());
  // The level can lie past a shorter plant table, in which case there is no gold.
  const double gold = quickBuy < plants.size() ? plants[quickBuy].CostBase * units : 0;

  // Tests the real time, since `credited` is raised to at least a minute. An unset
  // TutContentShowing counts as no tutorial on screen.
  if (time >= kOfflineMin && !(TutContentShowing && TutContentShowing())) {
    AdsManager* ads = AdsManager::Find();
    if (ads && ads->ShowReward)
      ads->ShowReward = false;  // the time away was spent watching a video
    else
      OnOfflineGold.Invoke(gold);
  }
  // Plants depend on neither the tutorial nor a watched video; the first one takes 300 seconds.
  if (const int count = static_cast<int>(std::floor(units)); count > 0)
    OnOfflinePlants.Invoke(count, AutoLevelPlant());

  // Timers run down by the whole time away, not by the six hours that limit gold and plants.
  const int s = WholeSeconds(time);
  if (GD.TimeUnlockSlot > 0) {
    GD.TimeUnlockSlot = SaturatingAdd(GD.TimeUnlockSlot, -s);
    // A time that lands exactly on 0 is left for the next UpdateTimer tick, which makes the offer.
    if (GD.TimeUnlockSlot < 0) OfferSlotUnlock();
  }
  // Stopping at 0 leaves the matching flag, such as DoubleRiching, to the next tick, which clears
  // it on finding no time left.
  if (GD.TimeDoubleRich > 0) SetTimeDoubleRich(std::max(0, GD.TimeDoubleRich - s));
  if (GD.TimeAutoMerge > 0) SetTimeAutoMerge(std::max(0, GD.TimeAutoMerge - s));
  if (GD.TimeSlowDown > 0) SetTimeSlowDown(std::max(0, GD.TimeSlowDown - s));

  CountDownFreeGem(GD.TimeWatchFreeGem, GD.CountWatchFreeGem, s, &DataManager::SetCountWatchFreeGem);
  CountDownFreeGem(GD.TimeWatchFreeGemMoneyTree, GD.CountWatchFreeGemMoneyTree, s,
                   &DataManager::SetCountWatchFreeGemMoneyTree);
  // Raised whether or not a wait has ended, unlike in UpdateTimer.
  OnFreeGemWaitOver.Invoke();

  // Research that finishes here gains its level on the next tick, because the lab takes one step
  // per call.
  UpdateLabResearch(s);
}

void DataManager::CheckShowNotification() {
  NotificationController* notifications = NotificationController::Instance();
  // Runs at each pause and at quit, so the earlier reminders are cancelled first or they would
  // pile up.
  notifications->CancelAll();
  const char* title = Random::Cosmetic().Range(0, 2) == 0 ? "NOTI_OFFLINE_TITLE_1" : "NOTI_OFFLINE_TITLE_2";
  notifications->SendNotification(Language::GetKey(title), Language::GetKey("NOTI_OFFLINE_CONTENT"),
                                  DateTime::Now().AddMinutes(30));
  notifications->SendNotification(Language::GetKey("NOTI_DAILY_REWARD_TITLE"),
                                  Language::GetKey("NOTI_DAILY_REWARD_CONTENT"),
                                  DateTime::Today().AddHours(kDailyReminderHours));
}

// ---- progress counters ----

bool DataManager::BelowMissionGate() const {
  // Reaching the unlock stage itself opens the gate.
  return GD.CurrentStage < gpr()->UnlockButtonConfig.MissionUnlockStage;
}

void DataManager::CheckAndIncreaseDailyMission(DailyMissionRequest request, int plus) {
  if (BelowMissionGate()) return;
  const auto& table = gpr()->DailyMissionData;
  for (auto& mission : GD.DailyMission) {
    const DailyMissionData* definition = mission.Mission(table);
    // A mission whose id has no table row is passed over. The first one that matches takes the
    // progress and ends the loop.
    if (!definition || definition->Request != request) continue;
    mission.SetQuantity(SaturatingAdd(mission.Quantity(), plus), table);
    // Looks at the state and not at a change, so further progress on a mission that is done but
    // unclaimed raises the event again.
    if (mission.Done && !mission.Claim) OnDailyMissionDone.Invoke();
    break;
  }
  // Raised even when no mission matched the request.
  OnDailyMissionProgress.Invoke();
}

namespace {
// The tier at `id` exists and its target equals `value`.
bool TierMatches(const std::vector<int>& targets, const std::vector<int>& rewards, int id, int value) {
  // The tier must exist in both lists, so one shorter than the other cannot cause a read past its
  // end.
  return id >= 0 && static_cast<size_t>(id) < rewards.size() && static_cast<size_t>(id) < targets.size() &&
         targets[static_cast<size_t>(id)] == value;
}
void Bump(AchievementProgressPlayerData& progress) {
  progress.Quantity = SaturatingAdd(progress.Quantity, 1);
}
}  // namespace

void DataManager::CheckAndIncreaseAchieGetPlant(int levelplant) {
  if (BelowMissionGate()) return;
  const std::vector<int>& condition = gpr()->AchievementDatabase.AchieGetPlant.Condition;
  auto& a = GD.Achievement;
  // Each track pairs its own tier id with a pointer to its counter in GD, so the loop below
  // changes the record itself.
  const std::pair<int, AchievementProgressPlayerData*> tracks[] = {
      {a.AchieGetPlantID1, &a.ProgressAchieGetPlant1},
      {a.AchieGetPlantID2, &a.ProgressAchieGetPlant2},
      {a.AchieGetPlantID3, &a.ProgressAchieGetPlant3},
  };
  bool matched = false;
  // No break here, because several tracks may want the same plant: with conditions 5 and 10 and
  // ids 0, 1, 1, a level 10 plant moves the second and third tracks.
  for (auto [id, progress] : tracks) {
    if (id >= 0 && static_cast<size_t>(id) < condition.size() &&
        condition[static_cast<size_t>(id)] == levelplant) {
      progress->Quantity = SaturatingAdd(progress->Quantity, 1);
      matched = true;
    }
  }
  if (matched) OnAchievementProgress.Invoke(AchievementRequest::GetPlant);
}

void DataManager::CheckAndIncreaseAchieVictoryStage(int levelstage) {
  if (BelowMissionGate()) return;
  const AchievementData& table = gpr()->AchievementDatabase.AchieVictoryStage;
  // Only the stage the current tier names counts: with targets 10 and 20 and tier 1, stage 20 adds
  // one and stage 30 nothing. The event follows either way.
  if (TierMatches(table.Quantity, table.Reward, GD.Achievement.AchieVictoryStageID, levelstage))
    Bump(GD.Achievement.ProgressVictoryStage);
  OnAchievementProgress.Invoke(AchievementRequest::VictoryStage);
}

void DataManager::CheckAndIncreaseAchieUnlockSlot(int levelslot) {
  if (BelowMissionGate()) return;
  const AchievementData& table = gpr()->AchievementDatabase.AchieUnlockSlot;
  if (TierMatches(table.Quantity, table.Reward, GD.Achievement.AchieUnlockSlotID, levelslot))
    Bump(GD.Achievement.ProgressUnlockSlot);
  OnAchievementProgress.Invoke(AchievementRequest::UnlockSlot);
}

void DataManager::CheckAndIncreaseAchieKillMiniBoss() {
  if (BelowMissionGate()) return;
  // No tier is compared here, so each call past the gate adds one.
  Bump(GD.Achievement.ProgressKillMiniBoss);
  OnAchievementProgress.Invoke(AchievementRequest::KillMiniBoss);
}

void DataManager::CheckAndIncreaseAchieCompleteDailyMission() {
  if (BelowMissionGate()) return;
  Bump(GD.Achievement.ProgressCompleteDailyMission);
  OnAchievementProgress.Invoke(AchievementRequest::CompleteDailyMission);
}

void DataManager::CheckAndIncreaseAchieWatchVideoAds() {
  if (BelowMissionGate()) return;
  Bump(GD.Achievement.ProgressWatchVideoAds);
  OnAchievementProgress.Invoke(AchievementRequest::WatchVideoAds);
}

// ---- engine entry points ----

void DataManager::OnApplicationPause(bool paused) {
  NotificationController::Instance()->DismissShown();
  if (paused) {
    // Time in the background is credited in one step on return, not ticked.
    CUpdateTimer.Stop();
    awaySincePause_ = true;
    // Kept apart from GD.TimeOffline, which the Save below and later ones overwrite. UTC keeps a
    // change of time zone from altering the length of the pause.
    pausedAt_ = DateTime::UtcNow();
    Save(true);
    if (DataLoaded) CheckShowNotification();
    return;
  }
  if (!FirstLoad) FirstLoad = true;
  // A resume credits only the pause before it: this platform reports no resume at start-up, and a
  // repeated resume would credit the same time twice.
  // Measured from the pause itself: a save made while the window was away must not shorten it.
  if (std::exchange(awaySincePause_, false) && DataLoaded)
    CalcOfflineTime(std::max(0.0, (DateTime::UtcNow() - pausedAt_).TotalSeconds()));
  // The running check keeps a repeated resume from starting a second loop.
  if (timerStarted_ && !CUpdateTimer.IsRunning())
    CUpdateTimer = StartCoroutine(IUpdateTimer(false), "DataManager.IUpdateTimer");
}

void DataManager::OnApplicationQuit() {
  // Stamps the time from which the next launch counts the player as away.
  Save(true);
  if (DataLoaded) CheckShowNotification();
}
