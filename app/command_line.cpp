// Reads the game's command line: every option, its limits, and the one set of exit codes.
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/date_time.h"

namespace {

// Turns the arguments into a CommandLine, or into an exit code when there is nothing to run.
// Validators refuse bad values while CLI11 parses, and the parser writes straight into the fields
// of a local CommandLine or into plain strings. After the parse those strings are converted and
// copied into the options, the subcommand becomes a Tool, and the finished line moves into the
// result. The seed check and the later conversion share ParseSeed, so they can't disagree.
const std::string kSeedRange = "0 to " + std::to_string(kMaxSeed);

// Digits only: no sign, no hex, no exponent, and nothing a conversion would quietly saturate or wrap.
std::optional<uint64_t> ParseSeed(const std::string& text) {
  uint64_t value = 0;
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // 99999999999999999999 overflows 64 bits and sets ec, while 9000000000000001 converts but lies
  // above kMaxSeed; both give nullopt.
  if (ec != std::errc() || end != text.data() + text.size() || value > kMaxSeed) return std::nullopt;
  return value;
}

const CLI::Validator kSeed(
    [](const std::string& text) {
      return ParseSeed(text) ? std::string() : "a whole number from " + kSeedRange + " is expected";
    },
    "");

// NaN passes every comparison-based range, so finiteness is checked first.
const CLI::Validator kSeconds(
    [](const std::string& text) -> std::string {
      double value = 0;
      if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || value < 0 ||
          value > kMaxSeconds)
        return "a number of seconds from 0 to " + std::to_string(static_cast<long long>(kMaxSeconds)) +
               " is expected";
      return {};
    },
    "");

// Later code reads an empty path as an option not given, so an explicit empty value is refused
// instead of being ignored.
const CLI::Validator kNonEmpty(
    [](const std::string& text) {
      return text.empty() ? std::string("a file name is expected") : std::string();
    },
    "");

const char kExitCodes[] =
    "Exit codes: 0 success, 1 the run or the tool failed (an unusable data dir, a refused balance document), "
    "2 a wrong command line or input script.";

}  // namespace

// CLI11 keeps references to line, its options and the strings below, so these have to stay in
// place until the parse is over, and line moves out last.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"Sproutwall: merge plants, hold the lane, grow your garden."};
  app.set_version_flag("--version", SPROUTWALL_VERSION);
  app.footer(kExitCodes);

  CommandLine line;
  HeadlessOptions& options = line.options;
  std::string dataDir;
  std::string seed;
  app.add_flag("--headless", line.headless, "Play without a window on a virtual clock, as fast as possible");
  app.add_flag("--dev", options.dev, "Developer aids: test zone and keyboard cheats (never for players)");
  app.add_option("--data-dir", dataDir,
                 "Folder for prefs.json and log.txt (default: $XDG_DATA_HOME/sproutwall)")
      ->check(kNonEmpty);
  app.add_option("--seed", seed, "Seed of the gameplay random generator, " + kSeedRange)
      ->check(kSeed)
      ->type_name("INT");
  CLI::Option* seconds =
      app.add_option("--seconds", options.seconds,
                     "Seconds to play in a headless run (60 frames per second), 0 to 10000000")
          ->check(kSeconds)
          ->type_name("SECONDS");

  std::string trace;
  app.add_option("--bot", options.bot, "Let a bot play, headless or in the window (greedy)")
      ->check(CLI::IsMember({"greedy"}));
  app.add_option("--trace", trace, "Write one line per game event of the run to this file")->check(kNonEmpty);
  std::string script;
  app.add_option("--script", script,
                 "Play this input script in a headless run: timed taps and drags, or a recorded session")
      ->check(kNonEmpty);
  app.add_option("--record", line.record,
                 "Record the windowed session to this input script for an exact headless replay (dev mode)")
      ->check(kNonEmpty);
  std::string startTime;
  app.add_option(
      "--start-time", startTime,
      "Calendar time a headless run starts at, ISO-8601 (default: now), e.g. 2026-12-23T10:00:00Z");

  app.add_option("--screenshot", line.screenshot,
                 "Render --seconds of play off-screen (no display needed) and write the frame to this PNG")
      ->check(kNonEmpty);
  app.add_option("--font", line.font,
                 "Font file for the window's text (default: DejaVu Sans, found at run time)")
      ->check(kNonEmpty);

  CLI::App* tables = app.add_subcommand("tables", "Balance document tools for game designers");
  // Exactly one of check and dump has to follow, so tables without check can only mean dump
  // further down.
  tables->require_subcommand(1);
  CLI::App* check = tables->add_subcommand(
      "check", "Validate balance documents, each file named after its remote key (PlantDatabase.json, ...)");
  check->add_option("files", line.tableFiles, "Document files")->required();
  tables->add_subcommand("dump", "Print the derived tables of the built-in documents as CSV");

  ParsedCommandLine parsed;
  // Help and version requests arrive as ParseErrors too, with the Success code. Both kinds of exit
  // leave parsed.line empty, which tells the caller to stop.
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 has a code per kind of mistake; the game promises one for them all.
    const int code = app.exit(e, out, err);
    parsed.exitCode = code == static_cast<int>(CLI::ExitCodes::Success) ? kExitSuccess : kExitUsage;
    return parsed;
  }
  if (!startTime.empty()) {
    options.startTime = DateTime::ParseIso8601(startTime);
    if (!options.startTime) {
      err << "sproutwall: --start-time: not an ISO-8601 date-time: " << startTime << std::endl;
      parsed.exitCode = kExitUsage;
      return parsed;
    }
  }
  // The validator has accepted this text through the same ParseSeed, so there is a value to
  // dereference.
  if (!seed.empty()) options.seed = *ParseSeed(seed);
  // The default of 10 looks the same as a typed 10, so the count tells them apart.
  line.secondsGiven = seconds->count() > 0;
  options.traceFile = trace;
  options.scriptFile = script;
  options.dataDir = dataDir;
  // check runs inside tables, so both count as parsed; testing tables first would turn every check
  // into a dump.
  if (check->parsed())
    line.tool = CommandLine::Tool::TablesCheck;
  else if (tables->parsed())
    line.tool = CommandLine::Tool::TablesDump;
  parsed.line = std::move(line);
  return parsed;
}
