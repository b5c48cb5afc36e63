// Seconds since 2000 in UTC and the clock-style timer texts of the tool library.
#include "shell/utils.h"

#include <gtest/gtest.h>

#include <time.h>

#include <climits>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace {

using Quorvane::Tools::Utils;

// Local readings are checked in a fixed zone, restored afterwards.
class UtilsZoneTest : public testing::Test {
 protected:
  // Pins TZ to one rule for each test and saves what it replaces, so the local-time expectations
  // hold on a machine in another zone.
  void SetUp() override {
    const char* old = std::getenv("TZ");
    // Copied into a string, because the setenv below may invalidate the pointer that getenv
    // returned.
    if (old != nullptr) savedZone_ = old;
    // POSIX writes the offset with the sign reversed, so CET-1 is one hour ahead of UTC. Summer
    // time runs from the last Sunday of March to the last Sunday of October.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
  }
  void TearDown() override {
    if (savedZone_) {
      setenv("TZ", savedZone_->c_str(), 1);
    } else {
      // An absent TZ is restored by removal, since an empty value would be a setting of its own.
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  // Empty when TZ was not set before the test.
  std::optional<std::string> savedZone_;
};

TEST_F(UtilsZoneTest, ConvertToUnixTimeCountsUtcSecondsFrom2000) {
  EXPECT_DOUBLE_EQ(Utils::ConvertToUnixTime(DateTime(2000, 1, 2, 0, 0, 0, DateTimeKind::Utc)), 86400.0);
  EXPECT_DOUBLE_EQ(Utils::ConvertToUnixTime(DateTime(2000, 1, 1, 0, 0, 0, 250, DateTimeKind::Utc)), 0.25);
  // Local and unspecified readings are local clock readings: 01:00 in winter is midnight UTC.
  EXPECT_DOUBLE_EQ(Utils::ConvertToUnixTime(DateTime(2000, 1, 2, 1, 0, 0, DateTimeKind::Local)), 86400.0);
  EXPECT_DOUBLE_EQ(Utils::ConvertToUnixTime(DateTime(2000, 1, 2, 1, 0, 0)), 86400.0);
  // 1 July is 31+29+31+30+31+30 = 182 days after 1 January in the leap year 2000, and 02:00 summer
  // time is midnight UTC.
  EXPECT_DOUBLE_EQ(Utils::ConvertToUnixTime(DateTime(2000, 7, 1, 2, 0, 0, DateTimeKind::Local)),
                   182.0 * 86400.0);
  EXPECT_DOUBLE_EQ(Utils::ConvertToUnixTime(DateTime(1999, 12, 31, 23, 0, 0, DateTimeKind::Utc)), -3600.0);
}

TEST(UtilsTest, ConvertFromUnixTimeIsUtcFrom2000) {
  const DateTime t = Utils::ConvertFromUnixTime(86400.5);
  EXPECT_EQ(t.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(t.ToIso8601(), "2000-01-02T00:00:00.5Z");
  EXPECT_EQ(Utils::ConvertFromUnixTime(-86400).ToIso8601(), "1999-12-31T00:00:00Z");
  // Round trip keeps the fraction to the tick.
  EXPECT_DOUBLE_EQ(Utils::ConvertToUnixTime(Utils::ConvertFromUnixTime(770000000.1234567)),
                   770000000.1234567);
  // Outside input never leaves the calendar.
  EXPECT_EQ(Utils::ConvertFromUnixTime(std::numeric_limits<double>::quiet_NaN()).ToIso8601(),
            "2000-01-01T00:00:00Z");
  // Values too large for the calendar clamp to its ends, while NaN above falls back to the epoch.
  EXPECT_EQ(Utils::ConvertFromUnixTime(1e300), DateTime::MaxValue());
  EXPECT_EQ(Utils::ConvertFromUnixTime(-std::numeric_limits<double>::infinity()), DateTime::MinValue());
}

TEST(UtilsTest, FormatTimeOfMinutes) {
  struct Case {
    int minutes;
    const char* text;
  };
  // Hours appear from 60 minutes on and are not padded. INT_MIN has no positive int counterpart,
  // so its row catches a plain negation: 2147483648 = 35791394 * 60 + 8.
  const Case cases[] = {
      {0, "00:00"},
      {5, "05:00"},
      {59, "59:00"},
      {60, "1:00:00"},
      {75, "1:15:00"},
      {600, "10:00:00"},
      {1439, "23:59:00"},
      {6000, "100:00:00"},
      {-5, "-05:00"},
      {-59, "-59:00"},
      {-60, "-1:00:00"},
      {-75, "-1:15:00"},
      {INT_MAX, "35791394:07:00"},
      {INT_MIN, "-35791394:08:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utils::FormatTime(c.minutes), c.text) << c.minutes;
}

TEST(UtilsTest, FormatTimeSecondOfSeconds) {
  struct Case {
    int seconds;
    const char* text;
  };
  // INT_MAX is 596523 hours with 847 seconds left, which is 14:07.
  const Case cases[] = {
      {0, "00:00"},
      {7, "00:07"},
      {125, "02:05"},
      {3599, "59:59"},
      {3600, "1:00:00"},
      {3725, "1:02:05"},
      {86399, "23:59:59"},
      {360000, "100:00:00"},
      {-7, "-00:07"},
      {-125, "-02:05"},
      {-3599, "-59:59"},
      {-3600, "-1:00:00"},
      {-3725, "-1:02:05"},
      {INT_MAX, "596523:14:07"},
      {INT_MIN, "-596523:14:08"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utils::FormatTimeSecond(c.seconds), c.text) << c.seconds;
}

}  // namespace
