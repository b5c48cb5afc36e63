// The game's command line read into what to run, with the exit codes every mode shares.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/headless_runner.h"

// The same three codes for every mode: the help text lists them.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;  // the run or the tool failed: an unusable data dir, a refused document...
constexpr int kExitUsage = 2;    // the command line (or an input script it names) is wrong

// The largest seed, on the command line and in an input script's header: a recording writes the seed
// into its header, so it has to read back.
constexpr uint64_t kMaxSeed = 9'000'000'000'000'000;
// The longest headless run, in seconds of the virtual clock.
constexpr double kMaxSeconds = 1.0e7;

struct CommandLine {
  bool headless = false;
  HeadlessOptions options;  // dataDir stays empty when --data-dir is not given
  bool secondsGiven = false;
  std::string screenshot;  // empty: no screenshot asked for
  std::string font;
  std::string record;
  enum class Tool { None, TablesCheck, TablesDump };
  Tool tool = Tool::None;
  std::vector<std::string> tableFiles;
};

struct ParsedCommandLine {
  std::optional<CommandLine> line;  // empty: nothing to run, exit with exitCode
  int exitCode = kExitSuccess;
};

// Reads the arguments. --help and --version print to `out` and end with success; a wrong command line
// prints a short reason to `err` and ends with kExitUsage.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
