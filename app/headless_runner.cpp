// The headless main loop: fixed 60 fps frames on the virtual clock, then a clean quit that saves.
#include "app/headless_runner.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/bots/greedy_bot.h"
#include "app/input_script.h"
#include "battlefield/gameplay_controller.h"
#include "engine/engine.h"
#include "engine/launch_settings.h"
#include "engine/log.h"
#include "engine/platform/platform.h"
#include "engine/prefs.h"
#include "engine/trace.h"
#include "engine/virtual_wall_clock.h"
#include "player/data_manager.h"
#include "player/tool_helper.h"
#include "scenes/game_scenes.h"
#include "shell/smart_pool.h"

// Builds an engine on a virtual clock, installs the game, plays a bounded number of frames and
// collects what the run reached. The script is read first, because its seed, start time and screen
// size shape the setup before the first scene loads. In each frame ScriptPlayer sets the clock's
// step and feeds input, then the engine runs the frame, and the bot starts as soon as the field
// allows. Quitting comes before the results are read, so that they take in the final save.
// DescribeRun turns the result into one line.
HeadlessResult RunHeadless(const HeadlessOptions& options) {
  constexpr double kStep = 1.0 / 60.0;
  auto wallStart = std::chrono::steady_clock::now();

  InputScript script;
  if (!options.scriptFile.empty()) script = LoadInputScript(options.scriptFile);
  auto clockOwned = std::make_unique<VirtualClock>(kStep);
  // The engine takes ownership of the clock, but ScriptPlayer still has to set its step before
  // each frame.
  VirtualClock& clock = *clockOwned;
  EngineOptions engineOptions;
  engineOptions.clock = std::move(clockOwned);
  engineOptions.dataDir = options.dataDir;
  engineOptions.seed = script.seed.value_or(options.seed);
  Engine engine(std::move(engineOptions));
  ScopedVirtualWallClock calendar(script.start.value_or(options.startTime.value_or(DateTime::UtcNow())));
  if (script.screen) Platform::SetScreenSize(script.screen->first, script.screen->second);
  InstallGame(engine);
  // What the result panels offer depends on the network; a headless run plays the same on every machine,
  // online, with the game's own demo ads (they need no network).
  Platform::SetReachabilityOverride(true);
  if (options.dev || script.dev) engine.GetService<LaunchSettings>().dev = true;
  if (script.recorded()) engine.GetService<LaunchSettings>().replaysWindowSession = true;
  engine.Scenes().LoadSceneNow(kFirstScene);

  // A PrefsError makes the command line report a failed run, not wrong usage.
  if (!options.traceFile.empty() && !engine.GetService<TraceLog>().WriteTo(options.traceFile))
    throw PrefsError("cannot write the trace file " + options.traceFile.string());

  HeadlessResult result;
  // A recording of 4 s with 10 s asked for leaves 6 s, which is 360 further frames. A timed script
  // has no recorded seconds, so it gets the full 600.
  const double afterRecording = std::max(0.0, options.seconds - script.RecordedSeconds());
  // Rounded, since dividing by an inexact 1/60 may land just below a whole number, which a plain
  // cast would cut down by one frame.
  const uint64_t frames = script.frames.size() + static_cast<uint64_t>(std::llround(afterRecording / kStep));
  ScriptPlayer player(script);
  bool botStarted = false;
  for (uint64_t i = 0; i < frames && !engine.QuitRequested(); ++i) {
    player.BeforeFrame(engine, clock, kStep);
    engine.RunFrame();
    // Tried again after each frame until the field is ready; from then on it is left alone.
    if (!botStarted && options.bot == "greedy") botStarted = GreedyBot::StartWhenFieldReady();
  }
  if (player.TimedLeft() > 0)
    Debug::Log("The run ended before " + std::to_string(player.TimedLeft()) + " events of the script");
  if (!engine.QuitRequested()) engine.Quit();
  // Read after the quit, so a failure of its save counts too.
  result.failedSaves = engine.GetPrefs().FailedWrites();
  result.saveError = engine.GetPrefs().LastWriteError();

  result.frames = engine.GetTime().frameCount;
  result.gameSeconds = engine.GetTime().time;
  result.realSeconds = engine.GetTime().unscaledTime;
  if (auto* store = FindObjectOfType<DataManager>(); store && store->DataLoaded) {
    result.stage = store->GD.CurrentStage;
    result.highestPlantLevel = store->GD.HighestPlantLevel;
    result.gold = store->GD.Gold;
  }
  if (auto* pool = FindObjectOfType<Quorvane::Tools::SmartPool>()) result.pooledCopies = pool->CopiesMade();
  result.zombiesKilled = Trace::Count("kill");
  result.stagesWon = Trace::Count("stage_won");
  result.stagesLost = Trace::Count("stage_lost");
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return result;
}

bool IsKnownBot(const std::string& name) {
  return name.empty() || name == "greedy";
}

// A bot run reports its progress, any other run its clocks. snprintf cuts the line at 511
// characters, so a very long data dir path loses its end.
std::string DescribeRun(const HeadlessOptions& options, const HeadlessResult& result) {
  char line[512];
  if (!options.bot.empty()) {
    std::snprintf(
        line, sizeof line,
        "stage %d, highest plant level %d, gold %s, zombies killed %llu, stages won %llu, lost %llu, "
        "pooled objects %d, wall time %.3f s",
        result.stage + 1, result.highestPlantLevel + 1, ToolHelper::FormatDouble(result.gold).c_str(),
        static_cast<unsigned long long>(result.zombiesKilled),
        static_cast<unsigned long long>(result.stagesWon), static_cast<unsigned long long>(result.stagesLost),
        result.pooledCopies, result.wallSeconds);
    return line;
  }
  std::snprintf(line, sizeof line,
                "headless run: %llu frames, %.2f s of game time, %.2f s on the clock, %.3f s of wall time "
                "(seed %llu); data in %s",
                static_cast<unsigned long long>(result.frames), result.gameSeconds, result.realSeconds,
                result.wallSeconds, static_cast<unsigned long long>(options.seed), options.dataDir.c_str());
  return line;
}
