// Prefs store: what a large SetString costs the main thread while the writer works in the background.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"

namespace {

void BM_PrefsSetString20KB(benchmark::State& state) {
  Logging::SetStderr(false);
  std::string pattern = (std::filesystem::temp_directory_path() / "sproutwall-prefs-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("cannot create a temp dir");
    return;
  }
  const std::filesystem::path dir = pattern;
  {
    auto prefs = Prefs::Open(dir);
    // Two distinct records so every call is a real change.
    const std::string records[2] = {std::string(20 * 1024, 'a'), std::string(20 * 1024, 'b')};
    size_t i = 0;
    for (auto _ : state) {
      prefs->SetString("record", records[i++ & 1]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 20 * 1024);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSetString20KB);

}  // namespace
