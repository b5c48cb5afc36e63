// Cost of one big-number text over a spread of magnitudes, as the gold counter formats every frame.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string>

#include "player/tool_helper.h"

namespace {

constexpr std::array<double, 16> kMixed = {
    7.0,    412.9,   -35.0,   1500.0, 999999.0, 2.34e6, 7.77e9,  1.2e12,
    1.5e15, 4.56e21, 9.99e35, 2.5e84, 1e90,     1.5e93, 3.3e120, 1e160,
};

void BM_FormatDoubleMixed(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    std::string text = ToolHelper::FormatDouble(kMixed[i]);
    benchmark::DoNotOptimize(text);
    i = (i + 1) % kMixed.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatDoubleMixed);

}  // namespace
