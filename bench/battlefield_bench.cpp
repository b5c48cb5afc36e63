// One battlefield frame in the thick of a fight: 12 top-level plants shooting, 30 zombies, ~100 bullets.
#include <benchmark/benchmark.h>

#include "battlefield/bullet.h"
#include "battlefield/enemy_controller.h"
#include "battlefield/gameplay_controller.h"
#include "battlefield/plant_controller.h"
#include "bench/play_until_gameplay.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "player/data_manager.h"
#include "scenes/game_scenes.h"
#include "shell/smart_pool.h"

namespace {

void BM_BattlefieldFrame(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine engine;
  InstallGame(engine);
  engine.Scenes().LoadSceneNow(kFirstScene);
  if (!PlayUntilGameplay(engine)) {
    state.SkipWithError("the gameplay scene never loaded");
    return;
  }
  for (int i = 0; i < 40; ++i) engine.RunFrame();  // the stage is under way
  GameplayController* field = GameplayController::Instance();
  field->CSpawnEnemy.Stop();
  // Slow bullets keep about a hundred in the air.
  for (int i = 0; i < 12; ++i) field->AddPlant(PlantShowUpType::Straight, 69, i, false)->SpeedBullet = 0.7f;
  field->didShowGameOver = true;  // a zombie at the gate ends nothing here
  auto topUp = [field] {
    auto& live = field->CurrentEnemySpawned;
    for (size_t i = 0; i < live.size();)
      if (!live[i]->TMove.IsActive()) {
        Quorvane::Tools::SmartPool::Instance()->Despawn(&live[i]->gameObject());
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    while (live.size() < 30) {
      field->SpawnEnemy(EnemyType::Enemy);
      live.back()->HP = 1e300;  // never dies while measured
    }
  };
  topUp();
  for (int i = 0; i < 240; ++i) engine.RunFrame();  // bullets in the air

  int64_t bullets = 0, frames = 0;
  for (auto _ : state) {
    engine.RunFrame();
    if (++frames % 64 == 0) {
      state.PauseTiming();
      bullets += static_cast<int64_t>(engine.FindObjectsOfType<Bullet>().size());
      topUp();
      state.ResumeTiming();
    }
  }
  state.counters["bullets_in_flight"] =
      benchmark::Counter(static_cast<double>(bullets) / std::max<int64_t>(1, frames / 64));
  state.counters["zombies"] = static_cast<double>(field->CurrentEnemySpawned.size());
}
BENCHMARK(BM_BattlefieldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
