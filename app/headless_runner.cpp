// The headless main loop: fixed 60 fps frames on the virtual clock, then a clean quit that saves.
#include "app/headless_runner.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "engine/virtual_wall_clock.h"
#include "scenes/game_scenes.h"

HeadlessResult RunHeadless(const HeadlessOptions& options) {
  constexpr double kStep = 1.0 / 60.0;
  auto wallStart = std::chrono::steady_clock::now();

  EngineOptions engineOptions;
  engineOptions.clock = std::make_unique<VirtualClock>(kStep);
  engineOptions.dataDir = options.dataDir;
  engineOptions.seed = options.seed;
  Engine engine(std::move(engineOptions));
  ScopedVirtualWallClock calendar(options.startTime.value_or(DateTime::UtcNow()));
  InstallGame(engine);
  engine.Scenes().LoadSceneNow(kFirstScene);

  auto frames = static_cast<uint64_t>(std::llround(std::max(0.0, options.seconds) / kStep));
  for (uint64_t i = 0; i < frames && !engine.QuitRequested(); ++i) engine.RunFrame();
  if (!engine.QuitRequested()) engine.Quit();

  HeadlessResult result;
  result.frames = engine.GetTime().frameCount;
  result.gameSeconds = engine.GetTime().time;
  result.realSeconds = engine.GetTime().unscaledTime;
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return result;
}

std::string DescribeRun(const HeadlessOptions& options, const HeadlessResult& result) {
  char line[512];
  std::snprintf(line, sizeof line,
                "headless run: %llu frames, %.2f s of game time, %.2f s on the clock, %.3f s of wall time "
                "(seed %llu); data in %s",
                static_cast<unsigned long long>(result.frames), result.gameSeconds, result.realSeconds,
                result.wallSeconds, static_cast<unsigned long long>(options.seed), options.dataDir.c_str());
  return line;
}
