// One engine frame with a thousand components, each with a routine waiting on game time.
#include <benchmark/benchmark.h>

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

}  // namespace
