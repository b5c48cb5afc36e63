// The windowed game: the real-time main loop, and the off-screen render of a screenshot.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct WindowRunOptions {
  std::filesystem::path dataDir;
  uint64_t seed = 1;
  std::filesystem::path font;  // empty: found at run time (SPROUTWALL_FONT overrides)
  bool dev = false;            // developer aids (also "dev": true in <data dir>/settings.json)
  std::string bot;             // "greedy" lets the bot play in the window; empty: the player does
  // Developer mode only: the session is written to this input script as it is played (app/input_script.h).
  std::filesystem::path recordFile;
  std::filesystem::path traceFile;  // empty: no trace
};

struct ScreenshotOptions {
  std::filesystem::path dataDir;
  uint64_t seed = 1;
  double seconds = 3;  // of game time on the virtual clock, 60 frames per second, before the picture
  std::filesystem::path output;
  std::filesystem::path font;
  std::string bot;  // a bot that plays up to the picture, e.g. to show the steps of the first game
};

// Whether a display is there to open a window on.
bool HasDisplay();
// Plays until the window closes; returns the exit code. Throws PrefsError for an unusable data dir.
int RunWindow(const WindowRunOptions& options);
// Plays `seconds` without a display, then writes the frame to `output`. Returns the exit code.
int RunScreenshot(const ScreenshotOptions& options);
