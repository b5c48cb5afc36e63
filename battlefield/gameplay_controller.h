// The battlefield: the twelve slots, the start of play, the one way plants enter the grid and their price.
#pragma once

#include <functional>
#include <vector>

#include "battlefield/battlefield_types.h"
#include "battlefield/field_events.h"
#include "battlefield/field_queries.h"
#include "engine/event.h"
#include "engine/prefab.h"
#include "engine/routine.h"
#include "engine/tween.h"
#include "shell/singleton.h"

class EnemyController;
enum class EnemyType;
class GridPlantController;
class PlantController;
class SkeletonAnimation;

class GameplayController : public SingletonCore<GameplayController> {
 public:
  std::vector<GridPlantController*> GridPlants;  // index 0 to 11 in layout order
  std::vector<Transform*> Path;                  // the zombies' waypoints
  double TotalDamage = 0;
  bool TrashColling = false;
  Transform* EnemyPool = nullptr;
  GridPlantController* CurrentGridPlant = nullptr;
  int RandomPlantBuyCount = 0;  // gold buys that trigger the next interstitial; 0 = not drawn yet
  int CurrentStage = 0;
  int CurrentWave = 0;
  int CurrentEnemySpawn = 0;
  std::vector<int> CurrentWaveData;
  std::vector<EnemyController*> CurrentEnemySpawned;
  RoutineHandle CSpawnEnemy, CSpawnPlantAuto, CMergeAuto, CFastGen;
  bool bossSpawned = false;
  bool didShowGameOver = false;
  float TimeShowHand = 0;
  float TimeShowDrone = 0;
  bool ShowDrone = false;
  bool mergingAuto = false;  // one animated merge under way
  bool MergingAuto = false;  // the auto-merge loop runs
  bool FastGen = false;
  GridPlantController* TrashGridPlant = nullptr;
  TweenHandle TShowHandTrashTut;
  const Prefab* PfPlant = nullptr;  // the plant template the pool copies

  // ---- what the battlefield asks of the screens above (set by the scene; missing is an error) ----
  const FieldScreen* Screen = nullptr;
  const FieldTutorial* Tutorial = nullptr;
  const FieldScreen& screen() const;
  const FieldTutorial& tutorial() const;

  // ---- announcements, in the order play raises them; the scene connects the listeners ----
  Event<> OnHardTutRequested;                      // a new player: the guided first game takes over
  Event<> OnAngryTutDue, OnFastGenTutDue;          // tutorial triggers
  Event<PlantController*, Vector3> OnTrashTutDue;  // the plant kept, where the trash hint points from
  Event<> OnPlantMerged, OnPlantMoved, OnPlantThrown;
  Event<int> OnStageStart;                // the stage index
  Event<double, int> OnStageWon;          // reward and stage, before the stored stage moves on
  Event<> OnStageAdvanced;                // the stored stage moved on, the next stage not yet started
  Event<double> OnStageLost;              // the last wave was lost: the consolation gold
  Event<> OnWaveLost;                     // after the lose panel or the defeat banner
  Event<> OnWaveCleared;                  // a wave after the first starts
  Event<FieldBanner, bool> OnBanner;      // shown or hidden
  Event<const std::string&> OnWaveLabel;  // "2/5"
  Event<> OnBossWarning;
  Event<ChapterChangeStep> OnChapterChange;
  Event<const std::string&> OnNotice;  // a refusal the player can act on
  Event<int> OnNewPlantLevel;          // a new highest level was reached by merging
  Event<PlantController*> OnGoldenPotTapped;
  Event<int> OnUnlockSlotRequested;       // the slot's id
  Event<const GoldEarned&> OnGoldEarned;  // before the store is paid
  Event<> OnQuickBuyPriceChange;          // a gold buy raised the price of its level
  Event<float> OnGenerateProgress;        // the generator's period, 0 to 1, each frame
  Event<> OnFastGenChange;                // FastGenShown changed
  FastGenDisplay FastGenShown;
  Event<GridPlantController*, GridPlantController*> OnShowHand;
  Event<> OnCancelHand;
  Event<> OnQuickBuyHintDue;
  Event<> OnDroneDue;
  void Refuse(const std::string& notice) { OnNotice.Invoke(notice); }
  // The record's copy of the grid, from the slots.
  void SaveGridPlants();

  void StartGameplay();
  // After 0.5 s (real time) starts the record's stage and the plant generator.
  void FirstStart();
  GridPlantController* GetFreeGridPlant();
  // A new plant on the first free slot; `increase` marks a buy with gold. False (nothing changed) when full.
  bool AddPlant(PlantShowUpType type, int level, bool increase);
  // A new plant on the slot at `slotIndex`, which must be empty; `check` offers it to the achievement.
  PlantController* AddPlant(PlantShowUpType type, int level, int slotIndex, bool check);
  int PlantBuyCount() const { return plantBuyCount_; }
  // Paces interstitials: every RandomPlantBuyCount gold buys asks for one (from the third stage on).
  void SetPlantBuyCount(int value);
  // CostBase x CostNext^(gold buys of the level): the power in single precision, the product in double.
  double PlantPrice(int level) const;

  // ---- stage and wave loop, zombies' side (combat) ----
  const Prefab* PfEnemy = nullptr;  // the zombie template the pool copies
  RoutineHandle CUnlockChapter;
  TweenHandle TNextWave, TRestartStage;  // real-time waits between waves and after a defeat
  void StartStage(int stage);
  void StartWave();
  int CurrentEnemyKilled() const { return currentEnemyKilled_; }
  // Reaching the wave's size starts the next wave.
  void SetCurrentEnemyKilled(int value);
  void SpawnEnemy(EnemyType type);
  // A zombie reached the end of the path; a second one in the same wave changes nothing.
  void GameOver();
  void RestartStage();
  // Developer aid: the stage counts as won (one stage and one key up) and the next one starts.
  void FinishTest();
  void StartFightBoss();
  void UnlockChapter();
  // Every live zombie back to the pool.
  void DespawnEnemies();

 private:
  Routine ISpawnEnemy();
  Routine IUnlockChapter();
  void StartSpawning();
  void HandleLoss();
  int currentEnemyKilled_ = 0;

 public:
  // ---- end stage and wave loop ----

  // ---- handling plants, generator, boosters, pick-ups ----
  SkeletonAnimation* FastGenSke = nullptr;  // the generator's animation
  const Prefab* PfMergeEffect = nullptr;
  void StartPlantAuto() { RestartSpawnPlantAuto(); }
  void RequestAutoMerge() { MergeAuto(); }
  void RestartSpawnPlantAuto();
  // `fromStart`: resume the record's remaining time instead of a fresh FastGenTime.
  void StartFastGen(bool fromStart);
  void AddFastGenTime();
  void UpdateTimeFastGenPanel();
  void DoneFastGen();
  int TimeFastGen() const;
  void SetTimeFastGen(int seconds);
  // The auto-merge loop: one animated merge every 0.5 s of game time until no pair is left.
  void MergeAuto();
  bool MergeAutoNew();
  void StartAngry();
  void StopAngry();
  void SlowDownEnemies();
  void UnslowDownEnemies();
  void ShowHand();
  void CheckQuickBuyTut();
  void CheckTrashTut();
  void CancelShowHandTrashTut();
  // Delivers pending drone plants into free slots, as many as fit.
  void CheckGetDrone();
  void ResetShowDrone();
  // The hint and drone timers (game time).
  void Update() override;

 private:
  Routine ISpawnPlantAuto();
  Routine IFastGen();
  Routine IMergeAuto();
  void SpawnPlantAutoStep(float period);

 public:
  // ---- end handling plants, generator, boosters, pick-ups ----

 private:
  PlantController* SpawnPlant(PlantShowUpType type, int level, GridPlantController* slot);
  int plantBuyCount_ = 0;
};
