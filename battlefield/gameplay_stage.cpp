// The stage and wave loop: spawning, wave changes, winning, losing, restarting, the boss on request and
// the chapter change.
#include <cmath>
#include <exception>
#include <string>

#include "battlefield/enemy_controller.h"
#include "battlefield/gameplay_controller.h"
#include "battlefield/grid_plant_controller.h"
#include "battlefield/plant_controller.h"
#include "engine/log.h"
#include "engine/trace.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "shell/saturating.h"
#include "shell/smart_pool.h"
#include "shell/sound_controller.h"
#include "tables/game_play_resource.h"

namespace {
// Both parts are shown counting from 1: stage 0, wave 2 gives "sg1_3".
std::string StageWave(int stage, int wave) {
  return "sg" + std::to_string(stage + 1) + "_" + std::to_string(wave + 1);
}
}  // namespace

void GameplayController::StartStage(int stage) {
  TotalDamage = 0;
  bossSpawned = false;
  didShowGameOver = false;
  CurrentStage = stage;
  OnStageStart.Invoke(stage);

  // The counts are raised in this stage's own copy: a row of 4 and 6 becomes 5 and 7.
  // SetCurrentEnemyKilled and ISpawnEnemy both rely on the raised sizes.
  CurrentWaveData = gpr()->GetStageData(stage).WaveData;
  for (int& count : CurrentWaveData) ++count;  // each wave ends with its miniboss
  CurrentWave = 0;
  StartWave();
  trc()->TrackEvent("stage" + std::to_string(stage + 1), "start");
}

void GameplayController::StartSpawning() {
  CSpawnEnemy.Stop();
  CSpawnEnemy = StartCoroutine(ISpawnEnemy(), "GameplayController.ISpawnEnemy");
}

void GameplayController::StartWave() {
  didShowGameOver = false;
  CurrentEnemySpawn = 0;
  currentEnemyKilled_ = 0;
  // This only forgets the zombies and returns none to the pool, so a caller that may leave live
  // ones has to run DespawnEnemies first.
  CurrentEnemySpawned.clear();
  CSpawnEnemy.Stop();
  // A start still waiting from an earlier wave would otherwise begin spawning inside this one.
  TNextWave.Kill();

  GameData& gd = dm()->GD;
  if (!gd.DoneAngryTut && CurrentWave == gd.AngryTutWave && CurrentStage == gd.AngryTutStage)
    OnAngryTutDue.Invoke();

  const int waves = static_cast<int>(CurrentWaveData.size());
  // Waves count from 0, so a CurrentWave equal to the number of waves means the last one has been
  // cleared.
  if (CurrentWave == waves) {
    Trace::Event("stage_won", {CurrentStage});
    OnStageWon.Invoke(gpr()->GetStageReward(CurrentStage), CurrentStage);
    // Stage indexes 4, 9, 14 and so on are the boss stages. They store the stage after the one
    // played, since StartFightBoss can play a stage ahead of the stored one; the others move the
    // stored stage up by one.
    if (CurrentStage % 5 == 4) {
      dm()->SetCurrentStage(SaturatingAdd(CurrentStage, 1));
    } else {
      gd.BestTotalDamage = 0;
      dm()->SetCurrentStage(SaturatingAdd(dm()->CurrentStage(), 1));
    }
    OnStageAdvanced.Invoke();
    trc()->LogEvent("PlayPerStage", "stage", "st" + std::to_string(dm()->CurrentStage()), "number",
                    gd.TrackingLoseCount);
    StartStage(dm()->CurrentStage());
    // StartStage has already run StartWave for the new stage. Going on here would announce and
    // save that wave a second time, with the old number of waves.
    return;
  }

  const std::string label = std::to_string(CurrentWave + 1) + "/" + std::to_string(waves);
  if (CurrentWave > 0) {
    OnBanner.Invoke(FieldBanner::WaveCleared, true);
    sc()->PlaySound("win_wave");
    trc()->SetUserProperty("stage_user", std::to_string(CurrentStage + 1));
    OnWaveCleared.Invoke();
    // The label is captured by value because the local is gone when the delay ends. Spawning waits
    // for the banner, while the save below happens at once.
    TNextWave = Tween::DelayedCall(
        1.5f,
        [this, label] {
          OnBanner.Invoke(FieldBanner::WaveCleared, false);
          OnWaveLabel.Invoke(label);
          StartSpawning();
        },
        true);
    TNextWave.SetTarget(&gameObject());
  } else {
    OnWaveLabel.Invoke(label);
    StartSpawning();
  }

  Trace::Event("wave", {CurrentStage, CurrentWave});
  dm()->CheckAndIncreaseDailyMission(DailyMissionRequest::VictoryWave, 1);
  dm()->Save();
  trc()->LogEvent("StartPlay", "stage", StageWave(CurrentStage, CurrentWave));
}

void GameplayController::SetCurrentEnemyKilled(int value) {
  currentEnemyKilled_ = value;
  // The test is for equality, so kills must be reported one at a time: with a size of 5, a jump
  // from 4 to 6 would not end the wave. StartWave puts the count back to 0.
  if (CurrentWave < static_cast<int>(CurrentWaveData.size()) &&
      value == CurrentWaveData[static_cast<size_t>(CurrentWave)]) {
    ++CurrentWave;
    StartWave();
  }
}

Routine GameplayController::ISpawnEnemy() {
  for (;;) {
    // Wave and size are read again on each pass, because they can change while the coroutine
    // waits.
    if (CurrentWave >= static_cast<int>(CurrentWaveData.size())) co_return;
    const int size = CurrentWaveData[static_cast<size_t>(CurrentWave)];
    if (CurrentEnemySpawn >= size) co_return;  // the wave is out
    const bool lastWave = CurrentWave + 1 == static_cast<int>(CurrentWaveData.size());
    if (lastWave && (CurrentStage + 1) % 5 == 0) {
      if (bossSpawned) co_return;
      // Set before the warning's wait and cleared only by StartStage, so one stage run brings at
      // most one boss from this loop.
      bossSpawned = true;
      OnBossWarning.Invoke();
      sc()->PlayWarning();
      co_await Seconds(1.5);
      if (CurrentStage % 5 == 4) dm()->GD.DidMeetBoss = true;
      SpawnEnemy(EnemyType::Boss);
      sc()->PlayBGM("bgBoss");
      co_return;  // the boss comes alone
    }
    // SpawnEnemy raises the count, so this looks one ahead: in a wave of 5, counts 0 to 3 give
    // ordinary zombies and 4 gives the miniboss.
    SpawnEnemy(CurrentEnemySpawn + 1 == size ? EnemyType::MiniBoss : EnemyType::Enemy);
    const auto& spawnTimes = gpr()->EnemyDatabase.TimeSpawn;
    const size_t level = static_cast<size_t>(CurrentStage / 5);
    const float base = level < spawnTimes.size() ? spawnTimes[level] : 2.0f;
    // Each stage within a group of five shortens the wait by a factor of 1.05. With a base of 2 s
    // and stage 7 both played and stored, the wait is 2 / 1.05^2, about 1.81 s.
    const float wait = base / powf(1.05f, static_cast<float>(dm()->CurrentStage() % 5));
    co_await Seconds(wait);
  }
}

void GameplayController::SpawnEnemy(EnemyType type) {
  if (!PfEnemy) {
    Debug::LogError("GameplayController has no zombie template");
    return;
  }
  Vector3 start = Path.empty() ? Vector3{} : Path.front()->position();
  GameObject* object = Quorvane::Tools::SmartPool::Instance()->Spawn(PfEnemy, start);
  auto* enemy = object ? object->GetComponent<EnemyController>() : nullptr;
  // A failed spawn leaves CurrentEnemySpawn as it was, so an ordinary wave tries the same zombie
  // again after its wait.
  if (!enemy) return;
  // Zombie levels rise every five stages: stages 0 to 4 use level 0, stages 5 to 9 level 1.
  enemy->SetupData(type, CurrentStage / 5);
  Trace::Event("spawn", {static_cast<int>(type)});
  CurrentEnemySpawned.push_back(enemy);
  ++CurrentEnemySpawn;
}

void GameplayController::DespawnEnemies() {
  auto* pool = Quorvane::Tools::SmartPool::Instance();
  // Despawning disables the zombie, which must not edit the list under us.
  std::vector<EnemyController*> live;
  live.swap(CurrentEnemySpawned);
  for (EnemyController* enemy : live)
    if (enemy) pool->Despawn(&enemy->gameObject());
}

void GameplayController::GameOver() {
  // The flag is cleared when the next wave or stage starts.
  if (didShowGameOver) return;
  didShowGameOver = true;
  Trace::Event("stage_lost", {CurrentStage, CurrentWave});
  // An exception while the loss is handled, from a listener for instance, still restarts the
  // stage, so play does not stop on an emptied field.
  try {
    HandleLoss();
  } catch (const std::exception& error) {
    Debug::LogError(std::string("_logWaveCompleteError ") + error.what());
    RestartStage();
    sc()->PlayBGM("BGM1");
    sc()->StopWarning();
    trc()->TrackLog("_logWaveCompleteError", error.what());
  }
}

void GameplayController::HandleLoss() {
  GameData& gd = dm()->GD;
  // Remembers where the player lost, so StartWave can raise OnAngryTutDue when play comes back to
  // this wave.
  if (!gd.DoneAngryTut) {
    gd.AngryTutWave = CurrentWave;
    gd.AngryTutStage = CurrentStage;
  }
  DespawnEnemies();
  // Losing the last wave pays 30% of the reward, about 300 of 1000. This branch schedules no
  // restart itself; only the defeat banner's branch does.
  if (CurrentWave + 1 >= static_cast<int>(CurrentWaveData.size())) {
    OnStageLost.Invoke(gpr()->GetStageReward(CurrentStage) * static_cast<double>(0.3f));
  } else {
    OnBanner.Invoke(FieldBanner::Defeat, true);
    TRestartStage.Kill();
    TRestartStage = Tween::DelayedCall(
        1.5f,
        [this] {
          OnBanner.Invoke(FieldBanner::Defeat, false);
          RestartStage();
          const GameData& record = dm()->GD;
          // Read after the restart, so flags changed by listeners during RestartStage already
          // count.
          if (!record.DoneFastGenTut && record.DoneAngryTut && record.DoneAngryTutStage < record.CurrentStage)
            OnFastGenTutDue.Invoke();
        },
        true);
    TRestartStage.SetTarget(&gameObject());
  }
  OnWaveLost.Invoke();
  dm()->CheckAndIncreaseDailyMission(DailyMissionRequest::Defeat, 1);
  trc()->LogEvent("Lose", "stage", StageWave(CurrentStage, CurrentWave));
  trc()->TrackEvent("stage" + std::to_string(CurrentStage + 1), "lose");
  gd.TrackingLoseCount = SaturatingAdd(gd.TrackingLoseCount, 1);
}

void GameplayController::FinishTest() {
  DespawnEnemies();
  CSpawnEnemy.Stop();
  GameData& gd = dm()->GD;
  dm()->SetCurrentStage(SaturatingAdd(gd.CurrentStage, 1));
  gd.KeyEarn = SaturatingAdd(gd.KeyEarn, 1);
  // gd refers to the live record, so this starts the stage stored just above. No win is announced
  // on this path.
  StartStage(gd.CurrentStage);
}

void GameplayController::RestartStage() {
  DespawnEnemies();
  CSpawnEnemy.Stop();
  // Uses the stored stage, so a boss fight begun early falls back to the player's own stage after
  // a loss.
  StartStage(dm()->CurrentStage());
}

void GameplayController::StartFightBoss() {
  if (dm()->GD.DidMeetBoss) {
    DespawnEnemies();
    CSpawnEnemy.Stop();
    // The stage ahead is played without being stored.
    StartStage(CurrentStage + 1);
    return;
  }
  // Gives the next boss stage counting from 1: at index 7 it is 7 - 2 + 5 = 10, which is index 9.
  const int next = CurrentStage - CurrentStage % 5 + 5;
  Refuse("You have to reach stage " + std::to_string(next) + " to fight boss!");
}

void GameplayController::UnlockChapter() {
  CUnlockChapter.Stop();
  CUnlockChapter = StartCoroutine(IUnlockChapter(), "GameplayController.IUnlockChapter");
}

Routine GameplayController::IUnlockChapter() {
  DespawnEnemies();
  CSpawnEnemy.Stop();
  OnChapterChange.Invoke(ChapterChangeStep::CloudIn);
  co_await RealSeconds(1);
  // The plants are hidden before the ground changes so that they can come back one by one below.
  for (GridPlantController* slot : GridPlants)
    if (PlantController* plant = slot ? slot->CurrentPlant() : nullptr) plant->gameObject().SetActive(false);
  OnChapterChange.Invoke(ChapterChangeStep::NewGround);
  OnChapterChange.Invoke(ChapterChangeStep::CloudOut);
  for (GridPlantController* slot : GridPlants) {
    PlantController* plant = slot ? slot->CurrentPlant() : nullptr;
    if (!plant) continue;
    plant->gameObject().SetActive(true);
    // A golden pot has no row to come back with; it stays as it is.
    if (plant->Level >= 0) plant->SetupData(plant->Level, slot, PlantShowUpType::Auto);
    // The wait follows only slots that hold a plant, so twelve plants take 1.8 s and an empty grid
    // none.
    co_await RealSeconds(0.15);
  }
  // The stage starts after the last plant is back, so no zombie walks in while plants are still
  // missing.
  StartStage(dm()->CurrentStage());
}
