// Starts the mode the command line asks for and turns its outcome into the exit code.
#include "app/cli.h"

#include <exception>
#include <iostream>

#include "app/command_line.h"
#include "app/data_dir.h"
#include "app/headless_runner.h"
#include "app/input_script.h"
#include "app/window_runner.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "tables/table_tool.h"

namespace {

// Settles which mode runs and maps its outcome to one of three exit codes. RunSproutwall parses
// the arguments and hands the result to Run, which first fills in what the options left open, then
// tries the table tools, refuses conflicting options, and goes on to a headless run, a screenshot
// or the window. Without a display it falls back to a headless demo. Headless turns a prefs error
// into a failure and a script error into a usage error, and RunSproutwall catches the standard
// exceptions the others let through.
int Headless(const HeadlessOptions& options) {
  try {
    HeadlessResult result = RunHeadless(options);
    std::cout << DescribeRun(options, result) << std::endl;
    // The run itself finished, so its summary is already on stdout, but a single failed save still
    // makes the exit code 1.
    if (result.failedSaves > 0) {
      std::cerr << "sproutwall: " << result.failedSaves
                << " writes of the saved game failed, the last with: " << result.saveError << std::endl;
      return kExitFailure;
    }
    return kExitSuccess;
  } catch (const PrefsError& e) {
    std::cerr << "sproutwall: " << e.what() << std::endl;
    return kExitFailure;
  } catch (const ScriptError& e) {
    std::cerr << "sproutwall: " << e.what() << std::endl;
    return kExitUsage;
  }
}

int Run(CommandLine& line) {
  HeadlessOptions& options = line.options;
  // Loaded here just to learn its kind and catch mistakes early; RunHeadless reads the file again.
  // With seconds at 0 a recording gets no extra frames after its last one.
  if (!options.scriptFile.empty()) {
    try {
      // A recording plays to its end unless a longer run is asked for.
      if (LoadInputScript(options.scriptFile).recorded() && !line.secondsGiven) options.seconds = 0;
    } catch (const ScriptError& e) {
      std::cerr << "sproutwall: " << e.what() << std::endl;
      return kExitUsage;
    }
  }
  if (options.dataDir.empty()) options.dataDir = DefaultDataDir();

  switch (line.tool) {
    case CommandLine::Tool::TablesCheck: {
      Logging::SetStderr(false);  // the tool prints its own findings, one line each
      std::vector<std::filesystem::path> paths(line.tableFiles.begin(), line.tableFiles.end());
      return CheckTableFiles(paths, std::cout) == 0 ? kExitSuccess : kExitFailure;
    }
    case CommandLine::Tool::TablesDump:
      Logging::SetStderr(false);
      DumpDerivedTables(std::cout);
      return kExitSuccess;
    case CommandLine::Tool::None:
      break;
  }
  // Options the chosen mode would drop without a word are refused instead.
  if (!line.record.empty() && (line.headless || !line.screenshot.empty())) {
    std::cerr << "sproutwall: --record records a session in the game window; it cannot go with --headless "
                 "or --screenshot"
              << std::endl;
    return kExitUsage;
  }
  // With no display and no screenshot the script passes this check, since the fallback at the end
  // of Run is a headless run that plays it.
  if (!options.scriptFile.empty() && !line.headless && (!line.screenshot.empty() || HasDisplay())) {
    std::cerr << "sproutwall: --script plays into a headless run: add --headless" << std::endl;
    return kExitUsage;
  }
  if (line.headless) return Headless(options);
  try {
    if (!line.screenshot.empty())
      return RunScreenshot(
          {options.dataDir, options.seed, options.seconds, line.screenshot, line.font, options.bot});
    if (HasDisplay())
      return RunWindow({options.dataDir, options.seed, line.font, options.dev, options.bot, line.record,
                        options.traceFile});
  } catch (const PrefsError& e) {
    std::cerr << "sproutwall: " << e.what() << std::endl;
    return kExitFailure;
  }
  // Reached only without a display, and placed before the fallback, which would play the demo and
  // record nothing.
  if (!line.record.empty()) {
    std::cerr << "sproutwall: --record needs the game window, and there is no display" << std::endl;
    return kExitUsage;
  }

  std::cout << "No display to open the game window on: running a " << options.seconds
            << "-second headless demo instead." << std::endl;
  return Headless(options);
}

}  // namespace

int RunSproutwall(int argc, char** argv) {
  ParsedCommandLine parsed = ParseCommandLine(argc, argv, std::cout, std::cerr);
  // An empty line means help, version or a mistake, already printed by the parser.
  if (!parsed.line) return parsed.exitCode;
  try {
    return Run(*parsed.line);
  } catch (const std::exception& e) {
    // Whatever else goes wrong is a failed run with a reason, not an abort.
    std::cerr << "sproutwall: " << e.what() << std::endl;
    return kExitFailure;
  }
}
