// The command line through the real parser: the limits of each option and the exit codes.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Command lines go through the real parser with string streams in place of the console, and this
// struct keeps all that comes out: the parsed result and both texts. A result either holds a line
// to run or leaves it empty and gives an exit code, and the tests look at which of the two
// happened. The limits are tried from both sides, at the last accepted value and just past it.
struct Parse {
  ParsedCommandLine parsed;
  std::string out;
  std::string err;
};

Parse ParseArgs(std::initializer_list<const char*> args) {
  // The parser takes its input as main does, so a program name has to fill the first place before
  // the real arguments.
  std::vector<const char*> argv = {"sproutwall"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::ostringstream out, err;
  Parse result;
  result.parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

TEST(CommandLineTest, WrongArgumentsAreUsageErrorsWithAShortReason) {
  struct Case {
    std::initializer_list<const char*> args;
    const char* errHas;
  };
  // Some values are here for a special reason. A nan fails every comparison, so a plain check
  // against both limits would let it through. 9000000000000001 is one above the highest seed, and
  // 18446744073709551616 is 2 to the 64th, which would wrap to a valid 0 in 64 bits. Hex and
  // exponent forms are refused for seeds even when their value would fit.
  const Case cases[] = {
      {{"--seconds", "nan"}, "--seconds"},
      {{"--seconds", "-nan"}, "--seconds"},
      {{"--seconds", "inf"}, "--seconds"},
      {{"--seconds", "-1"}, "--seconds"},
      {{"--seconds", "1e8"}, "--seconds"},
      {{"--seconds", "ten"}, "--seconds"},
      {{"--seed", "-1"}, "0 to 9000000000000000"},
      {{"--seed", "9000000000000001"}, "0 to 9000000000000000"},
      {{"--seed", "18446744073709551616"}, "0 to 9000000000000000"},
      {{"--seed", "0x10"}, "0 to 9000000000000000"},
      {{"--seed", "1e3"}, "0 to 9000000000000000"},
      {{"--seed", ""}, "0 to 9000000000000000"},
      {{"--screenshot", ""}, "--screenshot"},
      {{"--trace", ""}, "--trace"},
      {{"--data-dir", ""}, "--data-dir"},
      {{"--bot", "lazy"}, "--bot"},
      {{"--start-time", "yesterday"}, "--start-time"},
      {{"--no-such-option"}, "--no-such-option"},
      {{"tables"}, "subcommand"},
      {{"tables", "check"}, "files"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const char* a : c.args) joined += std::string(a) + " ";
    SCOPED_TRACE(joined);
    Parse p = ParseArgs(c.args);
    EXPECT_FALSE(p.parsed.line);
    EXPECT_EQ(p.parsed.exitCode, kExitUsage);
    EXPECT_NE(p.err.find(c.errHas), std::string::npos) << p.err;
    // The bound fails the test if an error brings a long text, such as a full option list, along
    // with its reason.
    EXPECT_LT(p.err.size(), 300u) << p.err;
  }
}

TEST(CommandLineTest, ValuesAtTheLimitsAreTaken) {
  Parse p =
      ParseArgs({"--headless", "--seed", "9000000000000000", "--seconds", "0", "--screenshot", "a.png"});
  ASSERT_TRUE(p.parsed.line) << p.err;
  EXPECT_EQ(p.parsed.line->options.seed, kMaxSeed);
  // Zero is a legal length, so the value alone cannot show whether the option was typed;
  // secondsGiven tells the two apart.
  EXPECT_EQ(p.parsed.line->options.seconds, 0);
  EXPECT_TRUE(p.parsed.line->secondsGiven);
  EXPECT_EQ(p.parsed.line->screenshot, "a.png");

  p = ParseArgs({"--seed", "0", "--seconds", "10000000", "--start-time", "2026-12-23T10:00:00Z"});
  ASSERT_TRUE(p.parsed.line) << p.err;
  // A seed of 0 is kept as given and not taken for a missing one, which would become the default
  // of 1.
  EXPECT_EQ(p.parsed.line->options.seed, 0u);
  EXPECT_EQ(p.parsed.line->options.seconds, kMaxSeconds);
  EXPECT_TRUE(p.parsed.line->options.startTime);

  p = ParseArgs({});
  ASSERT_TRUE(p.parsed.line);
  EXPECT_EQ(p.parsed.line->options.seed, 1u);
  EXPECT_FALSE(p.parsed.line->secondsGiven);
  EXPECT_TRUE(p.parsed.line->options.dataDir.empty());
}

TEST(CommandLineTest, HelpListsTheExitCodesAndSucceeds) {
  Parse p = ParseArgs({"--help"});
  // Help gives no line to run and yet succeeds, so a caller must use the exit code and not treat
  // an empty line as an error.
  EXPECT_FALSE(p.parsed.line);
  EXPECT_EQ(p.parsed.exitCode, kExitSuccess);
  EXPECT_NE(p.out.find("Exit codes: 0 success, 1 "), std::string::npos) << p.out;
  EXPECT_NE(p.out.find("2 a wrong command line"), std::string::npos) << p.out;
  EXPECT_NE(p.out.find("0 to 9000000000000000"), std::string::npos) << p.out;

  p = ParseArgs({"--version"});
  EXPECT_EQ(p.parsed.exitCode, kExitSuccess);
  // Compared whole, so the output is the version and a line end and nothing else.
  EXPECT_EQ(p.out, std::string(SPROUTWALL_VERSION) + "\n");
}

}  // namespace
