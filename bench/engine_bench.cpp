// Engine frames: a thousand components each with a routine waiting on game time, and a pool-heavy scene.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

namespace {

struct Waiter : Component {
  int wakes = 0;
  void Start() override { StartCoroutine(IWait(), "IWait"); }
  Routine IWait() {
    for (;;) {
      co_await Seconds(0.25 + (wakes % 7) * 0.05);
      ++wakes;
    }
  }
};

void BM_EngineFrame1000Routines(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine engine;
  for (int i = 0; i < 1000; ++i) GameObject::Create("waiter")->AddComponent<Waiter>();
  engine.RunFrame();  // Start runs, routines begin
  for (auto _ : state) engine.RunFrame();
  state.counters["routines"] = static_cast<double>(engine.Routines().RunningCount());
}
BENCHMARK(BM_EngineFrame1000Routines)->Unit(benchmark::kMicrosecond);

struct Mover : Component {
  float x = 0;
  void Update() override { x += 1; }
  void LateUpdate() override { x *= 0.5f; }
};

// 50 live objects with an Update and a LateUpdate among 2000 parked pool copies of the same kind; with
// churn, that many copies a frame are parked and others taken out, as coins and bullets come and go.
void BM_EngineFrameParkedPool(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine engine;
  const int churn = static_cast<int>(state.range(0));
  std::vector<GameObject*> copies;
  for (int i = 0; i < 2050; ++i) {
    copies.push_back(GameObject::Create("copy"));
    copies.back()->AddComponent<Mover>();
  }
  engine.RunFrame();  // Start runs
  for (size_t i = 50; i < copies.size(); ++i) copies[i]->SetActive(false);
  engine.RunFrame();
  size_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < churn; ++i) {
      // Swaps a live copy for a parked one further along.
      GameObject* live = copies[next % 50];
      GameObject* parked = copies[50 + (next * 37) % 2000];
      live->SetActive(false);
      parked->SetActive(true);
      std::swap(copies[next % 50], copies[50 + (next * 37) % 2000]);
      ++next;
    }
    engine.RunFrame();
  }
}
BENCHMARK(BM_EngineFrameParkedPool)->ArgName("churn")->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
