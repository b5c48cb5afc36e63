// Plays the game without a window on the virtual clock, as fast as the machine allows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/date_time.h"

struct HeadlessOptions {
  std::filesystem::path dataDir;
  uint64_t seed = 1;
  double seconds = 10;  // of virtual clock time, at 60 frames per second
  // The calendar's start; unset: the real time once at launch, after which no wall time is read.
  std::optional<DateTime> startTime;
  std::string bot;                  // "" or "greedy"
  std::filesystem::path traceFile;  // empty: no trace file
  // Input played into the run (app/input_script.h); its header's seed, start, screen and dev mode win
  // over the fields here. A recording plays to its end, then on at 60 fps until `seconds` have passed.
  std::filesystem::path scriptFile;
  bool dev = false;  // developer aids (also "dev": true in <data dir>/settings.json)
};

struct HeadlessResult {
  uint64_t frames = 0;
  double gameSeconds = 0;
  double realSeconds = 0;  // of virtual clock time
  double wallSeconds = 0;
  // What the run reached (filled once the player store has loaded).
  int stage = 0;
  int highestPlantLevel = 0;
  double gold = 0;
  uint64_t zombiesKilled = 0;
  uint64_t stagesWon = 0;
  uint64_t stagesLost = 0;
  int pooledCopies = 0;  // objects every pool has made by the end
  // Writes of the prefs file that failed during the run (the last good file stayed), and the last reason.
  uint64_t failedSaves = 0;
  std::string saveError;
};

// The bots a headless run can play with.
bool IsKnownBot(const std::string& name);

// Throws PrefsError when the data dir is unusable, ScriptError for a script that cannot be read or played.
HeadlessResult RunHeadless(const HeadlessOptions& options);
std::string DescribeRun(const HeadlessOptions& options, const HeadlessResult& result);
