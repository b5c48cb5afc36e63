// DateTime calendar fields, arithmetic, zone conversion, the now source and ISO-8601 text.
#include "engine/date_time.h"

#include <gtest/gtest.h>

#include <time.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// Checks DateTime and TimeSpan through calendar fields, raw tick counts and ISO-8601 text. The
// plain tests need no particular zone, while tests that convert between local time and UTC run on
// a fixture that fixes the TZ variable and restores it afterwards. Equality between two DateTime
// values ignores their kind, so a test that cares whether a result is UTC or local checks Kind()
// or the suffix of the written text as well. Expected values are worked out by hand rather than
// taken from another time library.
constexpr double kInf = std::numeric_limits<double>::infinity();
// POSIX offsets count westward, so -1 means one hour ahead of UTC. Summer time runs from the last
// Sunday of March at 02:00, the default hour, to the last Sunday of October at 03:00 summer time.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
// Five hours behind UTC. Summer time runs from the second Sunday of March to the first Sunday of
// November, changing at 02:00 local time both ways.
constexpr const char* kUsEastern = "EST5EDT,M3.2.0,M11.1.0";

DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc);
}
// Only tags the reading as local. The process zone comes into play when the value is converted or
// written as text, so tests must set the zone before that point.
DateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return DateTime(y, mo, d, h, mi, s, DateTimeKind::Local);
}

// Runs each test in a fixed POSIX zone (no zone database needed) and puts the process zone and the now
// source back afterwards.
class DateTimeZoneTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TZ");
    // The text is copied because the pointer from getenv may stop being valid once setenv changes
    // the variable.
    if (old != nullptr) savedZone_ = old;
    SetZone(kCentralEurope);
  }
  void TearDown() override {
    // The now source is shared by the whole process, so one left in place would leak into later
    // tests.
    DateTime::ResetNowSource();
    if (savedZone_) {
      setenv("TZ", savedZone_->c_str(), 1);
    } else {
      // A zone that was not set before must be absent again, not set to some value, so this case
      // is kept apart from restoring a saved text.
      unsetenv("TZ");
    }
    // The C library caches the zone, and tzset makes it read the restored variable.
    tzset();
  }
  static void SetZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

 private:
  // Stays empty when the process started without a TZ variable.
  std::optional<std::string> savedZone_;
};

TEST(DateTimeTest, CalendarFields) {
  struct Case {
    int year, month, day, dayOfYear, dayOfWeek;
  };
  // Day of year counts from 1 and day of week from 0 for Sunday, as 2023-12-31 shows. The March
  // rows test the leap rules: March 1 is day 61 in 2024 but day 60 in 1900, which is divisible by
  // 100 and not by 400.
  const Case cases[] = {
      {1, 1, 1, 1, 1},        {2000, 1, 1, 1, 6},  {2000, 2, 29, 60, 2},
      {2023, 3, 1, 60, 3},    {2024, 3, 1, 61, 5}, {2024, 12, 31, 366, 2},
      {2023, 12, 31, 365, 0}, {1900, 3, 1, 60, 4}, {9999, 12, 31, 365, 5},
  };
  for (const Case& c : cases) {
    const DateTime t(c.year, c.month, c.day);
    EXPECT_EQ(t.Year(), c.year);
    EXPECT_EQ(t.Month(), c.month);
    EXPECT_EQ(t.Day(), c.day);
    EXPECT_EQ(t.DayOfYear(), c.dayOfYear) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(t.DayOfWeek(), c.dayOfWeek) << c.year << "-" << c.month << "-" << c.day;
  }
  EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
  const DateTime last(9999, 12, 31, 23, 59, 59, 999);
  EXPECT_EQ(last.Hour(), 23);
  EXPECT_EQ(last.Minute(), 59);
  EXPECT_EQ(last.Second(), 59);
  EXPECT_EQ(last.Millisecond(), 999);
  // A tick is 100 ns, so a millisecond holds 10,000 of them. The reading at 999 ms is therefore
  // 9,999 ticks short of the last representable one.
  EXPECT_EQ(last.AddTicks(9999).Ticks(), DateTime::MaxTicks);
}

// Walks the whole calendar in steps that hit every month and leap rule, rebuilding each date from its fields.
TEST(DateTimeTest, FieldsRebuildTheSameDayAcrossTheCalendar) {
  // Thirteen days is shorter than any month, so each month is sampled at least twice, and the full
  // range still takes only about 281,000 steps.
  for (int64_t day = 0; day * TimeSpan::TicksPerDay <= DateTime::MaxTicks; day += 13) {
    // A whole multiple of TicksPerDay is midnight, so year, month and day alone are enough to
    // rebuild the same tick count.
    const DateTime t(day * TimeSpan::TicksPerDay);
    const std::optional<DateTime> rebuilt = DateTime::TryCreate(t.Year(), t.Month(), t.Day());
    ASSERT_TRUE(rebuilt.has_value()) << "day " << day;
    ASSERT_EQ(rebuilt->Ticks(), t.Ticks()) << "day " << day;
  }
}

TEST(DateTimeTest, RefusesFieldsOutsideTheCalendar) {
  EXPECT_TRUE(DateTime::TryCreate(2000, 2, 29).has_value());
  EXPECT_TRUE(DateTime::TryCreate(9999, 12, 31, 23, 59, 59, 999).has_value());
  // Each row holds year, month, day, hour, minute, second and millisecond, with one field out of
  // range. The INT_MAX and INT_MIN years would overflow if day arithmetic ran before the range
  // check.
  const int bad[][7] = {
      {1900, 2, 29, 0, 0, 0, 0},   {2023, 2, 29, 0, 0, 0, 0},   {2024, 4, 31, 0, 0, 0, 0},
      {2024, 13, 1, 0, 0, 0, 0},   {2024, 0, 1, 0, 0, 0, 0},    {2024, 1, 0, 0, 0, 0, 0},
      {0, 1, 1, 0, 0, 0, 0},       {10000, 1, 1, 0, 0, 0, 0},   {INT_MAX, 1, 1, 0, 0, 0, 0},
      {INT_MIN, 1, 1, 0, 0, 0, 0}, {2024, 1, 1, 24, 0, 0, 0},   {2024, 1, 1, 0, 60, 0, 0},
      {2024, 1, 1, 0, 0, 60, 0},   {2024, 1, 1, 0, 0, 0, 1000}, {2024, 1, 1, -1, 0, 0, 0},
  };
  for (const auto& f : bad) {
    EXPECT_FALSE(DateTime::TryCreate(f[0], f[1], f[2], f[3], f[4], f[5], f[6]).has_value())
        << f[0] << "-" << f[1] << "-" << f[2];
  }
  // The constructors report bad input by throwing, while TryCreate and FromTicks return an empty
  // optional for the same kind of input.
  EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime(int64_t{-1}), std::out_of_range);
  EXPECT_FALSE(DateTime::FromTicks(DateTime::MaxTicks + 1).has_value());
  EXPECT_FALSE(DateTime::FromTicks(std::numeric_limits<int64_t>::min()).has_value());
}

TEST(DateTimeTest, ArithmeticAndSpans) {
  const DateTime start = Utc(2023, 12, 31, 23, 59, 30);
  // Adding 45.5 s to 23:59:30 crosses midnight, month and year at once and lands on 00:00:15.5.
  const DateTime later = start.AddSeconds(45.5);
  EXPECT_EQ(later.ToIso8601(), "2024-01-01T00:00:15.5Z");
  EXPECT_EQ(later.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(start.AddDays(-365).ToIso8601(), "2022-12-31T23:59:30Z");
  EXPECT_EQ(start.AddDays(0.5).ToIso8601(), "2024-01-01T11:59:30Z");
  EXPECT_EQ(start.AddSeconds(0.1).Ticks() - start.Ticks(), 1'000'000);
  EXPECT_EQ(start.AddSeconds(1e-8).Ticks() - start.Ticks(), 0);  // rounds to the nearest tick

  const TimeSpan span = later - start;
  EXPECT_EQ(span.Ticks(), 455'000'000);
  EXPECT_DOUBLE_EQ(span.TotalSeconds(), 45.5);
  EXPECT_DOUBLE_EQ(span.TotalMinutes(), 45.5 / 60);
  // Midnight on the 1st minus noon on the 2nd is -36 hours. The parts below split that into -1 day
  // and -12 hours, both carrying the sign of the span.
  const TimeSpan back = DateTime(2024, 1, 1) - DateTime(2024, 1, 2, 12, 0, 0);
  EXPECT_DOUBLE_EQ(back.TotalDays(), -1.5);
  EXPECT_DOUBLE_EQ(back.TotalHours(), -36);
  EXPECT_EQ(back.Days(), -1);  // whole days toward zero
  EXPECT_EQ(back.Hours(), -12);
  // The calendar has 3,652,059 days, but the largest value is one tick short of the end of the
  // last day, so that day does not count as whole.
  EXPECT_EQ((DateTime::MaxValue() - DateTime::MinValue()).Days(), 3'652'058);

  // Order and equality look at the instant of the clock reading only.
  EXPECT_EQ(Utc(2024, 1, 1), Local(2024, 1, 1));
  EXPECT_LT(Utc(2024, 1, 1), Utc(2024, 1, 1).AddTicks(1));
  EXPECT_GT(DateTime::MaxValue(), DateTime::MinValue());
}

TEST(DateTimeTest, HostileAmountsSaturateInsteadOfOverflowing) {
  const DateTime t = Local(2024, 5, 5);
  // Converting a double this large to a 64-bit integer is undefined in C++, so the amount has to
  // be limited before the conversion.
  EXPECT_EQ(t.AddDays(1e300), DateTime::MaxValue());
  // A result held at the limit still keeps the kind of the value it started from.
  EXPECT_EQ(t.AddDays(1e300).Kind(), DateTimeKind::Local);
  EXPECT_EQ(t.AddSeconds(kInf), DateTime::MaxValue());
  EXPECT_EQ(t.AddSeconds(-kInf), DateTime::MinValue());
  // NaN has no direction to saturate in and counts as adding nothing.
  EXPECT_EQ(t.AddSeconds(std::numeric_limits<double>::quiet_NaN()), t);
  EXPECT_EQ(t.AddTicks(std::numeric_limits<int64_t>::max()), DateTime::MaxValue());
  // The smallest int64 has no positive counterpart, so a range check that negates the amount would
  // itself overflow.
  EXPECT_EQ(t.AddTicks(std::numeric_limits<int64_t>::min()), DateTime::MinValue());
  EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());

  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  EXPECT_EQ((TimeSpan(kMax) + TimeSpan(1)).Ticks(), kMax);
  EXPECT_EQ((TimeSpan(kMin) - TimeSpan(1)).Ticks(), kMin);
  // Negating the smallest int64 gives a value one above the largest, so the result is held at the
  // largest.
  EXPECT_EQ((-TimeSpan(kMin)).Ticks(), kMax);
  // Spans made from doubles stop at 9.2e18 ticks, slightly below the int64 maximum of about
  // 9.223e18, unlike the integer sums above, which reach the maximum itself.
  EXPECT_EQ(TimeSpan::FromDays(1e300).Ticks(), 9'200'000'000'000'000'000);
  EXPECT_EQ(TimeSpan::FromSeconds(std::numeric_limits<double>::quiet_NaN()).Ticks(), 0);
  EXPECT_EQ(TimeSpan::FromMinutes(-1.5).Ticks(), -90 * TimeSpan::TicksPerSecond);
}

TEST(DateTimeTest, IsoRoundTrips) {
  // Each text is already in the form the writer produces, with no trailing zeros in the fraction,
  // so it must come back unchanged. Texts with a numeric offset are left to the zone tests because
  // their output depends on the process zone.
  const char* texts[] = {
      "2024-02-29T23:59:59",         "0001-01-01T00:00:00",         "9999-12-31T23:59:59.9999999Z",
      "2024-06-01T12:00:00.5Z",      "2024-06-01T12:00:00.0000001", "2024-06-01T12:00:00.1234567Z",
      "2024-06-01T12:00:00.000001Z", "1999-12-31T00:00:00Z",
  };
  for (const char* text : texts) {
    const std::optional<DateTime> parsed = DateTime::ParseIso8601(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    EXPECT_EQ(parsed->ToIso8601(), text);
  }
  // Seven digits are read in full, .1200000 becoming 120 ms, but the writer drops the trailing
  // zeros, so this text does not come back letter for letter.
  const DateTime withFraction = *DateTime::ParseIso8601("2024-06-01T12:00:00.1200000");
  EXPECT_EQ(withFraction.Kind(), DateTimeKind::Unspecified);
  EXPECT_EQ(withFraction.Millisecond(), 120);
  EXPECT_EQ(withFraction.ToIso8601(), "2024-06-01T12:00:00.12");
  EXPECT_EQ(DateTime::ParseIso8601("9999-12-31T23:59:59.9999999Z")->Ticks(), DateTime::MaxTicks);
  EXPECT_EQ(DateTime::ParseIso8601("2024-06-01T12:00:00Z")->Kind(), DateTimeKind::Utc);
}

TEST(DateTimeTest, IsoRefusesBrokenText) {
  // The elements are std::string because the last one contains a NUL as its twentieth character.
  // As a C string it would end after nineteen and be a valid reading. Other rows sit just past a
  // limit, such as eight fraction digits where seven are allowed, or an offset of 14:00:01 where
  // 14:00 is accepted.
  const std::string texts[] = {
      "",
      "2024-01-15",
      "2024-01-15T12:00",
      "2024-01-15 12:00:00",
      "2024-01-15t12:00:00",
      "2024-1-15T12:00:00",
      "2024-01-15T1a:00:00",
      "-024-01-15T12:00:00",
      "+2024-01-15T12:00:00",
      "0000-01-01T00:00:00",
      "2024-13-01T00:00:00",
      "2024-00-10T00:00:00",
      "2023-02-29T00:00:00",
      "2024-01-32T00:00:00",
      "2024-01-15T24:00:00",
      "2024-01-15T12:60:00",
      "2024-01-15T12:00:60",
      "2024-01-15T12:00:00.",
      "2024-01-15T12:00:00.12345678",
      "2024-01-15T12:00:00.5.5",
      "2024-01-15T12:00:00,5",
      "2024-01-15T12:00:00z",
      "2024-01-15T12:00:00Zjunk",
      "2024-01-15T12:00:00 ",
      "2024-01-15T12:00:00+0100",
      "2024-01-15T12:00:00+01",
      "2024-01-15T12:00:00+01:60",
      "2024-01-15T12:00:00+01:00:60",
      "2024-01-15T12:00:00+01:00:5",
      "2024-01-15T12:00:00+01:00:005",
      "2024-01-15T12:00:00+01:00-05",
      "2024-01-15T12:00:00+14:00:01",
      "2024-01-15T12:00:00+15:00",
      "2024-01-15T12:00:00+1a:00",
      std::string("2024-01-15T12:00:00\0", 20),
  };
  for (const std::string& text : texts) EXPECT_FALSE(DateTime::ParseIso8601(text).has_value()) << text;
}

TEST_F(DateTimeZoneTest, ConvertsWithTheOffsetInForceAtThatInstant) {
  // Winter time is one hour ahead, so 12:00 becomes 11:00Z. The July reading on the next line is
  // two hours ahead and becomes 10:00Z.
  EXPECT_EQ(Local(2024, 1, 15, 12).ToUniversalTime().ToIso8601(), "2024-01-15T11:00:00Z");
  EXPECT_EQ(Local(2024, 7, 1, 12).ToUniversalTime().ToIso8601(), "2024-07-01T10:00:00Z");
  EXPECT_EQ(Utc(2024, 7, 1, 10).ToLocalTime().ToIso8601(), "2024-07-01T12:00:00+02:00");
  // Unspecified counts as local on the way to UTC and as UTC on the way to local.
  EXPECT_EQ(DateTime(2024, 1, 15, 12, 0, 0).ToUniversalTime(), Utc(2024, 1, 15, 11));
  EXPECT_EQ(DateTime(2024, 1, 15, 12, 0, 0).ToLocalTime(), Local(2024, 1, 15, 13));
  EXPECT_EQ(Utc(2024, 1, 15).ToUniversalTime().Kind(), DateTimeKind::Utc);
  // Around the spring change (01:00Z): the last winter second and the first summer one.
  EXPECT_EQ(Utc(2024, 3, 31, 0, 59, 59).ToLocalTime(), Local(2024, 3, 31, 1, 59, 59));
  // At 01:00Z the offset goes from one hour to two, so local time jumps from 01:59:59 to 03:00 and
  // no reading between 02:00 and 03:00 exists.
  EXPECT_EQ(Utc(2024, 3, 31, 1).ToLocalTime(), Local(2024, 3, 31, 3));
  EXPECT_EQ(Local(2024, 3, 31, 3).ToUniversalTime(), Utc(2024, 3, 31, 1));
  // The edges of the calendar saturate instead of leaving it.
  EXPECT_EQ(DateTime::MinValue().ToUniversalTime().Ticks(), 0);
  EXPECT_EQ(DateTime::MaxValue().ToLocalTime().Ticks(), DateTime::MaxTicks);
}

// A reading the clocks skip or repeat is read as standard time, whichever side of UTC the zone lies.
TEST_F(DateTimeZoneTest, SkippedAndRepeatedReadingsUseStandardTime) {
  // Standard time is one hour ahead, so 02:30 gives 01:30Z. Reading it with the summer offset
  // would give 00:30Z.
  EXPECT_EQ(Local(2024, 3, 31, 2, 30).ToUniversalTime(), Utc(2024, 3, 31, 1, 30));    // skipped
  // This reading occurs at 00:30Z in summer time and again at 01:30Z in standard time, and the
  // later instant is the one chosen.
  EXPECT_EQ(Local(2024, 10, 27, 2, 30).ToUniversalTime(), Utc(2024, 10, 27, 1, 30));  // repeated
  SetZone(kUsEastern);
  // Standard time here is five hours behind, so 02:30 becomes 07:30Z.
  EXPECT_EQ(Local(2024, 3, 10, 2, 30).ToUniversalTime(), Utc(2024, 3, 10, 7, 30));  // skipped
  EXPECT_EQ(Local(2024, 11, 3, 1, 30).ToUniversalTime(), Utc(2024, 11, 3, 6, 30));  // repeated
  EXPECT_EQ(Local(2024, 7, 4, 12).ToIso8601(), "2024-07-04T12:00:00-04:00");
}

TEST_F(DateTimeZoneTest, IsoOffsetsGiveLocalTimeAtTheSameInstant) {
  // 12:00 at +05:30 is 06:30Z, which is 07:30 in the test zone. The original offset is not kept,
  // only the instant.
  const DateTime east = *DateTime::ParseIso8601("2024-01-15T12:00:00+05:30");
  EXPECT_EQ(east.Kind(), DateTimeKind::Local);
  EXPECT_EQ(east.ToUniversalTime(), Utc(2024, 1, 15, 6, 30));
  EXPECT_EQ(east.ToIso8601(), "2024-01-15T07:30:00+01:00");
  EXPECT_EQ(DateTime::ParseIso8601("2024-01-15T12:00:00-03:00")->ToIso8601(), "2024-01-15T16:00:00+01:00");
  // A zero offset written as -00:00 still gives local time, unlike Z, which gives UTC. 23:30Z in
  // July is 01:30 on the next day here.
  EXPECT_EQ(DateTime::ParseIso8601("2024-07-01T23:30:00.25-00:00")->ToIso8601(),
            "2024-07-02T01:30:00.25+02:00");
  // Fourteen hours is the widest offset accepted, in both directions.
  EXPECT_TRUE(DateTime::ParseIso8601("2024-01-15T12:00:00+14:00").has_value());
  EXPECT_TRUE(DateTime::ParseIso8601("2024-01-15T12:00:00-14:00").has_value());

  // Local text reads back as the same local reading.
  for (const DateTime& t :
       {Local(2024, 1, 15, 12), Local(2024, 7, 1, 0, 0, 1), Local(2024, 10, 27, 3, 0, 0)}) {
    // The October reading of 03:00 comes right after the repeated hour, so it has a single offset
    // and can be read back without ambiguity.
    const std::optional<DateTime> back = DateTime::ParseIso8601(t.ToIso8601());
    ASSERT_TRUE(back.has_value()) << t.ToIso8601();
    EXPECT_EQ(back->Ticks(), t.Ticks()) << t.ToIso8601();
    EXPECT_EQ(back->Kind(), DateTimeKind::Local);
  }
}

TEST_F(DateTimeZoneTest, OffsetsKeepTheirSecondsAndTheCalendarEdgesHold) {
  const DateTime east = *DateTime::ParseIso8601("2024-01-15T12:00:00+05:30:15");
  // 12:00:00 minus 5 h 30 min 15 s is 06:29:45.
  EXPECT_EQ(east.ToUniversalTime(), Utc(2024, 1, 15, 6, 29, 45));
  // The sign must reach the seconds even when hours and minutes are zero, so 30 seconds are added
  // here.
  EXPECT_EQ(DateTime::ParseIso8601("2024-01-15T12:00:00-00:00:30")->ToUniversalTime(),
            Utc(2024, 1, 15, 12, 0, 30));

  // An instant before year 1 is year 1, one after year 9999 the last tick.
  const std::optional<DateTime> first = DateTime::ParseIso8601("0001-01-01T00:00:00+05:00");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->ToUniversalTime().Ticks(), 0);
  // One hour behind UTC puts this instant at 00:59:59Z in year 10000, outside the calendar.
  EXPECT_EQ(DateTime::ParseIso8601("9999-12-31T23:59:59-01:00")->Ticks(), DateTime::MaxTicks);

  // A zone whose offset has seconds writes them, and its text reads back to the same reading.
  SetZone("LMT-5:30:15");
  // The zone has a single offset and no summer rule. The date lies before 1970, so the conversion
  // also has to handle negative system times.
  const DateTime meanTime = Local(1870, 6, 1, 12);
  EXPECT_EQ(meanTime.ToIso8601(), "1870-06-01T12:00:00+05:30:15");
  EXPECT_EQ(DateTime::ParseIso8601(meanTime.ToIso8601())->Ticks(), meanTime.Ticks());
}

TEST_F(DateTimeZoneTest, NowFollowsTheSource) {
  // 22:30Z is 00:30 on July 2 in this zone, so Today() gives the right date only if it takes
  // midnight from local time and not from UTC.
  DateTime::SetNowSource([] { return DateTime(2024, 7, 1, 22, 30, 0, DateTimeKind::Utc); });
  EXPECT_EQ(DateTime::UtcNow(), Utc(2024, 7, 1, 22, 30));
  EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(DateTime::Now(), Local(2024, 7, 2, 0, 30));
  EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
  EXPECT_EQ(DateTime::Today(), Local(2024, 7, 2));
  EXPECT_EQ(DateTime::Today().Kind(), DateTimeKind::Local);

  // A source that answers in local time is still read as the same instant.
  DateTime::SetNowSource([] { return Local(2024, 1, 15, 12); });
  EXPECT_EQ(DateTime::UtcNow(), Utc(2024, 1, 15, 11));

  DateTime::ResetNowSource();
  const DateTime system =
      DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc).AddSeconds(double(std::time(nullptr)));
  // std::time drops the fraction of a second and the two clocks are read one after the other, so a
  // minute of slack keeps a slow run from failing.
  EXPECT_LT(std::abs((DateTime::UtcNow() - system).TotalSeconds()), 60.0);
}

}  // namespace
