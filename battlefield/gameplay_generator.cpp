// The plant generator, fast generation with its countdown, the auto-merge loop and the boosters' effect.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "battlefield/enemy_controller.h"
#include "battlefield/gameplay_controller.h"
#include "battlefield/grid_plant_controller.h"
#include "battlefield/plant_controller.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/log.h"
#include "engine/time.h"
#include "player/data_manager.h"
#include "shell/saturating.h"
#include "tables/game_play_resource.h"

namespace {

// "mm:ss", two digits each.
std::string MinutesSeconds(int seconds) {
  // A negative time shows as 00:00. Minutes are not wrapped into hours: 125 gives 02:05 and 3700
  // gives 61:40.
  seconds = std::max(0, seconds);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

}  // namespace

void GameplayController::RestartSpawnPlantAuto() {
  // The handler is set once, while Complete is still empty, and leads each one-shot birth
  // animation back into its loop.
  if (FastGenSke && !FastGenSke->Complete)
    FastGenSke->Complete = [this](const std::string& animation) {
      if (animation == "born") FastGenSke->SetAnimation(0, "idle", true);
      if (animation == "active_born") FastGenSke->SetAnimation(0, "active_idle", true);
    };
  // Stopping the old run first keeps a single generator loop. The new run starts at progress 0, so
  // the part of the period already waited is lost.
  CSpawnPlantAuto.Stop();
  CSpawnPlantAuto = StartCoroutine(ISpawnPlantAuto(), "ISpawnPlantAuto");
}

Routine GameplayController::ISpawnPlantAuto() {
  for (;;) {
    // The period is fixed for the whole run of one generation.
    const float period = FastGen ? 2.0f : 20.0f;
    float elapsed = 0;
    // Each frame's time counts once, so a period lasts its length of game time at any frame rate.
    for (;;) {
      // Sent before the frame's time is added, so each period opens with 0, and the loop breaks
      // before a value of 1 would go out.
      OnGenerateProgress.Invoke(elapsed / period);
      elapsed += Time::deltaTime();
      if (elapsed >= period) break;
      co_await NextFrame();
    }
    SpawnPlantAutoStep(period);
    // Without this wait the next period would begin in the same frame and count that frame's time
    // twice.
    co_await NextFrame();
  }
}

void GameplayController::SpawnPlantAutoStep(float period) {
  // An exception ends only this step, so the endless loop in ISpawnPlantAuto carries on with the
  // next period.
  try {
    GameData& gd = dm()->GD;
    const int level = dm()->AutoLevelPlant();
    bool added = false;
    if (gd.HighestPlantLevel > 5) {
      gd.AutoPlantBornCount = SaturatingAdd(gd.AutoPlantBornCount, 1);
      // From zeroed counters at 20 s a period, the first four steps only count and steps 5 to 10
      // bring GoldenPlantTime to 120. That sets GoldenPlantBorn and clears the time, so step 11
      // brings the golden plant.
      if (gd.AutoPlantBornCount <= 4 || gd.GoldenPlantTime != 0 || !gd.GoldenPlantBorn) {
        added = AddPlant(PlantShowUpType::Auto, level, false);
      } else {
        added = AddPlant(PlantShowUpType::Gold, level, false);
        if (added) gd.GoldenPlantBorn = false;
      }
      if (gd.AutoPlantBornCount > 4) gd.GoldenPlantTime += period;
      if (gd.GoldenPlantTime >= 120) {
        gd.GoldenPlantBorn = true;
        gd.GoldenPlantTime = 0;
      }
    } else {
      added = AddPlant(PlantShowUpType::Auto, level, false);
    }
    // AddPlant fails when no unlocked slot is free, which is when throwing a plant away helps.
    if (!added) CheckTrashTut();
    if (FastGenSke) FastGenSke->SetAnimation(0, FastGen ? "active_born" : "born", false);
  } catch (const std::exception& e) {
    Debug::LogError(nlohmann::json{{"error", e.what()}, {"where", "SpawnPlantAuto"}}.dump());
  }
}

int GameplayController::TimeFastGen() const {
  return dm()->TimeFastGen();
}

void GameplayController::SetTimeFastGen(int seconds) {
  dm()->SetTimeFastGen(seconds);
}

void GameplayController::StartFastGen(bool fromStart) {
  // A second start during the countdown only adds time and leaves the current period alone. The
  // coroutine is checked too, because the record can hold time left while no countdown runs yet.
  if (TimeFastGen() > 0 && CFastGen.IsRunning()) {
    AddFastGenTime();
    UpdateTimeFastGenPanel();
    return;
  }
  FastGenShown.Active = true;
  OnFastGenChange.Invoke();
  // Set before the restart, because the new loop reads it once per period to choose 2 s or 20 s.
  FastGen = true;
  RestartSpawnPlantAuto();
  if (FastGenSke) FastGenSke->SetAnimation(0, "active_idle", true);
  // The time must be in place before IFastGen starts, since its first pass ends fast generation at
  // 0.
  SetTimeFastGen(fromStart ? dm()->GD.TimeFastGen : gpr()->BoosterConfig.FastGenTime);
  CFastGen.Stop();
  CFastGen = StartCoroutine(IFastGen(), "IFastGen");
}

void GameplayController::AddFastGenTime() {
  SetTimeFastGen(TimeFastGen() + gpr()->BoosterConfig.FastGenTime);
}

Routine GameplayController::IFastGen() {
  // The first pass skips the wait so the display fills at once: 3 s shows as 3, 2, 1, and reaching
  // 0 ends it. The countdown runs in real time, the generator's periods in game time.
  for (bool first = true;; first = false) {
    if (!first) {
      co_await RealSeconds(1);
      SetTimeFastGen(TimeFastGen() - 1);
    }
    if (TimeFastGen() <= 0) {
      DoneFastGen();
      co_return;
    }
    const int full = gpr()->BoosterConfig.FastGenTime;
    FastGenShown.Ring = full > 0 ? static_cast<float>(TimeFastGen()) / static_cast<float>(full) : 0.0f;
    FastGenShown.TimeLeft = MinutesSeconds(TimeFastGen());
    UpdateTimeFastGenPanel();
  }
}

void GameplayController::UpdateTimeFastGenPanel() {
  const int max = gpr()->BoosterConfig.FastGenMaxTime;
  FastGenShown.PanelTimeLeft = MinutesSeconds(TimeFastGen());
  // With a maximum of 1800 and 600 left, the bar is about 230 of 690 wide. A maximum of 0 or less
  // gives a full bar.
  float fraction = max > 0 ? static_cast<float>(TimeFastGen()) / static_cast<float>(max) : 1.0f;
  FastGenShown.PanelBarWidth = std::min(1.0f, fraction) * 690.0f;
  // This also announces the ring and time that IFastGen set just before its call.
  OnFastGenChange.Invoke();
}

// The generator is not restarted: a 2 s period under way finishes as it is, and the next one takes
// 20 s.
void GameplayController::DoneFastGen() {
  FastGen = false;
  FastGenShown.Active = false;
  OnFastGenChange.Invoke();
  if (FastGenSke) FastGenSke->SetAnimation(0, "idle", true);
}

void GameplayController::MergeAuto() {
  if (MergingAuto) return;
  MergingAuto = true;
  CMergeAuto = StartCoroutine(IMergeAuto(), "IMergeAuto");
}

Routine GameplayController::IMergeAuto() {
  while (MergeAutoNew()) co_await Seconds(0.5);
  MergingAuto = false;
}

// Stops at the first merge, so the next call scans the grid as that merge left it.
bool GameplayController::MergeAutoNew() {
  for (GridPlantController* slot : GridPlants) {
    PlantController* plant = slot ? slot->CurrentPlant() : nullptr;
    if (plant && plant->MergeAuto()) return true;
  }
  return false;
}

void GameplayController::StartAngry() {
  GameData& gd = dm()->GD;
  if (gd.Angrying) return;
  gd.Angrying = true;
  for (GridPlantController* slot : GridPlants)
    if (PlantController* plant = slot ? slot->CurrentPlant() : nullptr) plant->Angry();
}

// This does not clear gd.Angrying itself, and StartAngry returns early while that flag is set.
void GameplayController::StopAngry() {
  for (GridPlantController* slot : GridPlants)
    if (PlantController* plant = slot ? slot->CurrentPlant() : nullptr) plant->Normal();
}

void GameplayController::SlowDownEnemies() {
  for (EnemyController* enemy : CurrentEnemySpawned)
    if (enemy) enemy->SlowBoost();
}

void GameplayController::UnslowDownEnemies() {
  for (EnemyController* enemy : CurrentEnemySpawned)
    if (enemy) enemy->UnslowBoost();
}
