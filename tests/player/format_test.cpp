// Big-number texts, integer grouping, safe conversions, the 2000 time base and trail colours.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "player/format_constants.h"
#include "player/tool_helper.h"

namespace {

// Checks two groups of static helpers against fixed inputs and expected outputs, so a change in
// rounding, clamping or suffix choice fails at the exact value it affects. The two number
// formatters use parameterised suites, where a case struct feeds one TEST_P body and a PrintTo
// overload makes a failing case readable. The other checks are plain tests, some of them looping
// over a local table. The tests share no mutable state and can run in any order.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One input with the whole text expected for it. An empty text means that no suffix reaches that
// magnitude.
struct FormatCase {
  double number;
  const char* text;
};

// GoogleTest finds this overload through the argument's type. Without it a failing parameter would
// be listed as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.number << " -> \"" << c.text << "\"";
}

class FormatDoubleTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatDoubleTest, GivesText) {
  EXPECT_EQ(ToolHelper::FormatDouble(GetParam().number), GetParam().text) << "for " << GetParam().number;
}

// The group is picked from the unrounded number and the quotient is rounded afterwards, so 999999
// becomes 999.999, rounds to 1000.00 and stays "1000 K" instead of moving on to M. Decimals appear
// as a pair or not at all: 1500 gives "1.50 K", but 1001 rounds to 1.00 and gives "1 K". The exact
// ties 1.125 and 1.375 go to the even digit, 1.12 and 1.38.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatDoubleTest,
    testing::Values(
        // Below 1000: truncated toward zero, never rounded.
        FormatCase{0, "0"}, FormatCase{-0.0, "0"}, FormatCase{0.4, "0"}, FormatCase{-0.9, "0"},
        FormatCase{-5.5, "-5"}, FormatCase{999, "999"}, FormatCase{999.999, "999"},
        FormatCase{999.9999999, "999"}, FormatCase{std::nextafter(1000.0, 0.0), "999"},
        FormatCase{-999.9, "-999"}, FormatCase{-123456.7, "-123456"},
        // The worked examples.
        FormatCase{1000, "1 K"}, FormatCase{1001, "1 K"}, FormatCase{1010, "1.01 K"},
        FormatCase{1500, "1.50 K"}, FormatCase{999999, "1000 K"}, FormatCase{2e6, "2 M"},
        FormatCase{1.5e15, "1.50 a"}, FormatCase{1e84, "1 x"}, FormatCase{2.5e84, "2.50 x"},
        FormatCase{1e90, "1 z"}, FormatCase{1.5e93, "1.50 aa"},
        // Two decimals round the stored quotient: 1.005 and 1.015 are stored below, 1.125 is an exact tie.
        FormatCase{1005, "1 K"}, FormatCase{1015, "1.01 K"}, FormatCase{1125, "1.12 K"},
        FormatCase{1375, "1.38 K"}, FormatCase{12345, "12.35 K"}, FormatCase{1999.999, "2 K"},
        FormatCase{1e4, "10 K"}, FormatCase{1e5, "100 K"}, FormatCase{1235000, "1.24 M"},
        FormatCase{123456789, "123.46 M"},
        // Around the change from K to M: all of these stay in K even where log10 already says 6.
        FormatCase{999999.99, "1000 K"}, FormatCase{1e6 - 0.001, "1000 K"},
        FormatCase{std::nextafter(1e6, 0.0), "1000 K"}, FormatCase{1e6, "1 M"},
        FormatCase{999999999, "1000 M"},
        // Powers of ten as written in code pick their own group, even where the stored double lies below.
        FormatCase{1e9, "1 B"}, FormatCase{1e12, "1 T"}, FormatCase{1e15, "1 a"}, FormatCase{1e23, "100 c"},
        FormatCase{1e24, "1 d"}, FormatCase{1e168, "1 az"}, FormatCase{5e170, "500 az"},
        FormatCase{std::nextafter(1e171, 0.0), "1000 az"},
        // Beyond the table, and the values that are not numbers.
        FormatCase{1e171, ""}, FormatCase{1e200, ""}, FormatCase{std::numeric_limits<double>::max(), ""},
        FormatCase{kInf, ""}, FormatCase{kNaN, "0"}, FormatCase{-kInf, ""}, FormatCase{-1e171, ""},
        // Negatives: plain integers down to -2^31, the magnitude's text with a minus sign below.
        FormatCase{-2147483648.0, "-2147483648"}, FormatCase{-2147483647.9, "-2147483647"},
        FormatCase{-2147483648.5, "-2.15 B"}, FormatCase{-2147483649.0, "-2.15 B"}, FormatCase{-1e12, "-1 T"},
        FormatCase{-1.5e93, "-1.50 aa"}));

TEST(ToolHelperTest, SuffixTableRunsKMBTThenLettersThenDoubleLetters) {
  // 57 is one blank entry, K to T, 26 single letters and 26 pairs, so index k stands for 10^(3k)
  // and the last index, 56, for 1e168. This asserts because the indexing below would run past the
  // end of a shorter table.
  ASSERT_EQ(ToolHelper::TextFormat.size(), 57u);
  EXPECT_EQ(ToolHelper::TextFormat[0], " ");
  EXPECT_EQ(ToolHelper::TextFormat[1], " K");
  EXPECT_EQ(ToolHelper::TextFormat[2], " M");
  EXPECT_EQ(ToolHelper::TextFormat[3], " B");
  EXPECT_EQ(ToolHelper::TextFormat[4], " T");
  for (int i = 0; i < 26; ++i) {
    EXPECT_EQ(ToolHelper::TextFormat[5 + i], std::string(" ") + static_cast<char>('a' + i));
    // 31 is 5 + 26, the index after " z"; i = 25 reaches index 56, " az".
    EXPECT_EQ(ToolHelper::TextFormat[31 + i], std::string(" a") + static_cast<char>('a' + i));
  }
}

// At every group boundary: the power itself starts the new suffix, the double just below it rounds up to
// 1000 of the previous suffix, and one and a half shows two decimals.
TEST(ToolHelperTest, EveryGroupBoundary) {
  for (int k = 1; k < 57; ++k) {
    // Parsing gives the double nearest to the power, as a literal would. Multiplying by 1000 step
    // by step could drift and land in the neighbouring group.
    const double power = std::stod("1e" + std::to_string(3 * k));
    const std::string suffix(ToolHelper::TextFormat[k]);
    EXPECT_EQ(ToolHelper::FormatDouble(power), "1" + suffix) << "k = " << k;
    EXPECT_EQ(ToolHelper::FormatDouble(1.5 * power), "1.50" + suffix) << "k = " << k;
    if (k >= 4) {  // -1.5e9 is still a plain integer
      EXPECT_EQ(ToolHelper::FormatDouble(-1.5 * power), "-1.50" + suffix) << "k = " << k;
    }
    // k = 1 is left out because the double just below 1000 is truncated to "999", not rounded up.
    if (k >= 2) {
      const std::string below(ToolHelper::TextFormat[k - 1]);
      EXPECT_EQ(ToolHelper::FormatDouble(std::nextafter(power, 0.0)), "1000" + below) << "k = " << k;
    }
  }
}

struct FormatNumCase {
  int number;
  const char* text;
  friend void PrintTo(const FormatNumCase& c, std::ostream* os) {
    *os << c.number << " -> \"" << c.text << '"';
  }
};

class FormatNumTest : public testing::TestWithParam<FormatNumCase> {};

TEST_P(FormatNumTest, GroupsThousands) {
  EXPECT_EQ(Constants::FormatNum(GetParam().number), GetParam().text);
}

// The sign must not count as a digit, or -100000 would turn into "-,100,000". INT_MIN has no
// positive int counterpart, so code that negates it as an int would overflow.
INSTANTIATE_TEST_SUITE_P(Cases, FormatNumTest,
                         testing::Values(FormatNumCase{0, "0"}, FormatNumCase{7, "7"},
                                         FormatNumCase{999, "999"}, FormatNumCase{1000, "1,000"},
                                         FormatNumCase{100000, "100,000"},
                                         FormatNumCase{1234567, "1,234,567"}, FormatNumCase{-999, "-999"},
                                         FormatNumCase{-1234, "-1,234"}, FormatNumCase{-100000, "-100,000"},
                                         FormatNumCase{INT_MAX, "2,147,483,647"},
                                         FormatNumCase{INT_MIN, "-2,147,483,648"}));

TEST(ConstantsTest, UpToTwoDecimalsRoundsAndDropsTrailingZeros) {
  struct Case {
    double value;
    const char* text;
  };
  // 0.996 rounds to 1.00 and loses both zeros, 2.005 is stored slightly below its written value
  // and gives 2, and -0.001 rounds to zero and must lose its sign too.
  for (const Case& c : {Case{1, "1"}, Case{0.75, "0.75"}, Case{1.5, "1.5"}, Case{0.333, "0.33"},
                        Case{0.996, "1"}, Case{2.005, "2"}, Case{-0.001, "0"}, Case{12.1, "12.1"}})
    EXPECT_EQ(Constants::FormatUpToTwoDecimals(c.value), c.text) << c.value;
}

// Casting NaN or an out-of-range double to int is undefined in C++, so these inputs need a fixed
// result: NaN gives 0, the others stop at the nearer end of the range.
TEST(ConstantsTest, ToIntTruncatesAndClamps) {
  struct Case {
    double number;
    int expected;
  };
  const Case cases[] = {
      {1.9, 1},
      {-1.9, -1},
      {0.0, 0},
      {kNaN, 0},
      {3e9, INT_MAX},
      {-3e9, INT_MIN},
      {kInf, INT_MAX},
      {-kInf, INT_MIN},
      {2147483647.5, INT_MAX},
      {-2147483648.9, INT_MIN},
      {-2147483647.5, -2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(Constants::ToInt(c.number), c.expected) << "for " << c.number;
  // 16777217 is 2^24 + 1, which a float cannot hold; the tie goes to the even neighbour.
  EXPECT_EQ(Constants::ToFloat(16777217), 16777216.0f);
}

TEST(ConstantsTest, ConvertToUnixTimeReadsPlainClockFromYear2000) {
  EXPECT_DOUBLE_EQ(Constants::ConvertToUnixTime(DateTime(2000, 1, 2, 0, 0, 0, DateTimeKind::Utc)), 86400.0);
  // The kind is not converted: a local reading counts the same as a UTC one.
  EXPECT_DOUBLE_EQ(Constants::ConvertToUnixTime(DateTime(2000, 1, 2, 0, 0, 0, DateTimeKind::Local)), 86400.0);
  // Times before the base count as negative seconds and keep their fraction.
  EXPECT_DOUBLE_EQ(Constants::ConvertToUnixTime(DateTime(1999, 12, 31, 23, 59, 59, 500)), -0.5);
  EXPECT_DOUBLE_EQ(Constants::ConvertToUnixTime(DateTime(2030, 6, 1, 0, 0, 0, 250)), 959817600.25);
  // The smallest date is 730119 days before 2000, and 730119 * 86400 = 63082281600.
  EXPECT_DOUBLE_EQ(Constants::ConvertToUnixTime(DateTime::MinValue()), -63082281600.0);
}

TEST(ConstantsTest, TrailColourTable) {
  ASSERT_EQ(Constants::TrailColor.size(), 80u);
  for (size_t i = 0; i < Constants::TrailColor.size(); ++i) {
    const std::string_view text = Constants::TrailColor[i];
    EXPECT_EQ(text.size(), 6u) << i;
    EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string_view::npos) << i;
    // Entries 70 to 79 repeat 60 to 69, so a colour changed in one block must be changed in the
    // other.
    if (i >= 70) {
      EXPECT_EQ(text, Constants::TrailColor[i - 10]) << i;
    }
  }
}

// Levels outside 0 to 79 take the colour at the nearer end, up to the extremes of int, so the
// level must be clamped before it is used as an index.
TEST(ConstantsTest, TrailColorOfParsesOpaqueAndClampsLevel) {
  const Color first{0x99 / 255.0f, 0xD9 / 255.0f, 0.0f, 1.0f};
  const Color last{0xFB / 255.0f, 0x9C / 255.0f, 0xFD / 255.0f, 1.0f};
  EXPECT_EQ(Constants::TrailColorOf(0), first);
  EXPECT_EQ(Constants::TrailColorOf(17), Color::white());
  EXPECT_EQ(Constants::TrailColorOf(43), (Color{0xD8 / 255.0f, 0x99 / 255.0f, 0x84 / 255.0f, 1.0f}));
  EXPECT_EQ(Constants::TrailColorOf(79), last);
  EXPECT_EQ(Constants::TrailColorOf(-1), first);
  EXPECT_EQ(Constants::TrailColorOf(INT_MIN), first);
  EXPECT_EQ(Constants::TrailColorOf(80), last);
  EXPECT_EQ(Constants::TrailColorOf(INT_MAX), last);
}

}  // namespace
