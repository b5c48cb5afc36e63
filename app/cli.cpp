// Parses the command line and starts the requested mode.
#include "app/cli.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "app/data_dir.h"
#include "app/headless_runner.h"
#include "app/input_script.h"
#include "app/window_runner.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "tables/table_tool.h"

namespace {

int Headless(const HeadlessOptions& options) {
  try {
    HeadlessResult result = RunHeadless(options);
    std::cout << DescribeRun(options, result) << std::endl;
    if (result.failedSaves > 0) {
      std::cerr << "sproutwall: " << result.failedSaves
                << " writes of the saved game failed, the last with: " << result.saveError << std::endl;
      return 1;
    }
    return 0;
  } catch (const PrefsError& e) {
    std::cerr << "sproutwall: " << e.what() << std::endl;
    return 1;
  } catch (const ScriptError& e) {
    std::cerr << "sproutwall: " << e.what() << std::endl;
    return 2;
  }
}

}  // namespace

int RunSproutwall(int argc, char** argv) {
  CLI::App app{"Sproutwall: merge plants, hold the lane, grow your garden."};
  app.set_version_flag("--version", SPROUTWALL_VERSION);

  bool headless = false;
  HeadlessOptions options;
  std::string dataDir;
  app.add_flag("--headless", headless, "Play without a window on a virtual clock, as fast as possible");
  app.add_flag("--dev", options.dev, "Developer aids: test zone and keyboard cheats (never for players)");
  app.add_option("--data-dir", dataDir,
                 "Folder for prefs.json and log.txt (default: $XDG_DATA_HOME/sproutwall)");
  app.add_option("--seed", options.seed, "Seed of the gameplay random generator")
      ->check(CLI::NonNegativeNumber);
  CLI::Option* seconds =
      app.add_option("--seconds", options.seconds, "Seconds to play in a headless run (60 frames per second)")
          ->check(CLI::Range(0.0, 1.0e7));

  std::string trace;
  app.add_option("--bot", options.bot, "Let a bot play, headless or in the window (greedy)")
      ->check(CLI::IsMember({"greedy"}));
  app.add_option("--trace", trace, "Write one line per game event of the run to this file");
  std::string script;
  app.add_option("--script", script,
                 "Play this input script in a headless run: timed taps and drags, or a recorded session");
  std::string record;
  app.add_option("--record", record,
                 "Record the windowed session to this input script for an exact headless replay (dev mode)");
  std::string startTime;
  app.add_option(
      "--start-time", startTime,
      "Calendar time a headless run starts at, ISO-8601 (default: now), e.g. 2026-12-23T10:00:00Z");

  std::string screenshot;
  app.add_option("--screenshot", screenshot,
                 "Render --seconds of play off-screen (no display needed) and write the frame to this PNG");
  std::string font;
  app.add_option("--font", font, "Font file for the window's text (default: DejaVu Sans, found at run time)");

  CLI::App* tables = app.add_subcommand("tables", "Balance document tools for game designers");
  tables->require_subcommand(1);
  std::vector<std::string> tableFiles;
  CLI::App* check = tables->add_subcommand(
      "check", "Validate balance documents, each file named after its remote key (PlantDatabase.json, ...)");
  check->add_option("files", tableFiles, "Document files")->required();
  tables->add_subcommand("dump", "Print the derived tables of the built-in documents as CSV");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (!startTime.empty()) {
    options.startTime = DateTime::ParseIso8601(startTime);
    if (!options.startTime) {
      std::cerr << "sproutwall: --start-time: not an ISO-8601 date-time: " << startTime << std::endl;
      return 2;
    }
  }
  options.traceFile = trace;
  options.scriptFile = script;
  if (!script.empty()) {
    try {
      // A recording plays to its end unless a longer run is asked for.
      if (LoadInputScript(script).recorded() && seconds->count() == 0) options.seconds = 0;
    } catch (const ScriptError& e) {
      std::cerr << "sproutwall: " << e.what() << std::endl;
      return 2;
    }
  }
  options.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);

  if (tables->parsed()) {
    Logging::SetStderr(false);  // the tool prints its own findings, one line each
    if (check->parsed()) {
      std::vector<std::filesystem::path> paths(tableFiles.begin(), tableFiles.end());
      return CheckTableFiles(paths, std::cout);
    }
    DumpDerivedTables(std::cout);
    return 0;
  }
  if (headless) return Headless(options);
  try {
    if (!screenshot.empty())
      return RunScreenshot({options.dataDir, options.seed, options.seconds, screenshot, font});
    if (HasDisplay())
      return RunWindow({options.dataDir, options.seed, font, options.dev, options.bot, record, trace});
  } catch (const PrefsError& e) {
    std::cerr << "sproutwall: " << e.what() << std::endl;
    return 1;
  }
  if (!record.empty()) {
    std::cerr << "sproutwall: --record needs the game window, and there is no display" << std::endl;
    return 2;
  }

  std::cout << "No display to open the game window on: running a " << options.seconds
            << "-second headless demo instead." << std::endl;
  return Headless(options);
}
