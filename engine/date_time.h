// Calendar date-times in 100-ns ticks, with a settable "now" so headless runs can use a virtual clock.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

enum class DateTimeKind { Unspecified, Utc, Local };

// A signed duration in 100-ns ticks. Arithmetic saturates at the tick range instead of overflowing.
class TimeSpan {
 public:
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 1'000 * TicksPerMillisecond;
  static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}

  // Rounded to the nearest tick; NaN gives zero, values beyond the tick range saturate.
  static TimeSpan FromMilliseconds(double milliseconds);
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromHours(double hours);
  static TimeSpan FromDays(double days);

  constexpr int64_t Ticks() const { return ticks_; }
  // Components, each truncated toward zero and carrying the sign of the span.
  constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
  constexpr int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
  constexpr int Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }

  constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
  constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
  constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

  TimeSpan operator+(TimeSpan other) const;
  TimeSpan operator-(TimeSpan other) const;
  TimeSpan operator-() const;
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  int64_t ticks_ = 0;
};

// A date and time of day from 0001-01-01 00:00 to 9999-12-31 23:59:59.9999999, counted in ticks, plus a kind
// that says whether the clock reading is UTC, local or unspecified. Comparisons and subtraction look at the
// ticks only, never at the kind.
class DateTime {
 public:
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

  // MinValue: ticks 0, Unspecified.
  constexpr DateTime() = default;
  // Throws std::out_of_range when ticks lie outside [0, MaxTicks].
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // Throw std::out_of_range for a field outside the calendar; use TryCreate for outside input.
  DateTime(int year, int month, int day);
  DateTime(int year, int month, int day, int hour, int minute, int second,
           DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
           DateTimeKind kind = DateTimeKind::Unspecified);

  static std::optional<DateTime> TryCreate(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0, int millisecond = 0,
                                           DateTimeKind kind = DateTimeKind::Unspecified);
  static std::optional<DateTime> FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return {value.ticks_, kind, Raw{}}; }

  static constexpr DateTime MinValue() { return {}; }
  static constexpr DateTime MaxValue() { return {MaxTicks, DateTimeKind::Unspecified, Raw{}}; }

  // The wall clock, read through the current source. Now() is local (kind Local), UtcNow() is UTC and
  // Today() is the local date at midnight (kind Local).
  static DateTime Now();
  static DateTime UtcNow();
  static DateTime Today();
  // The source returns the current UTC instant (a Local result is converted, Unspecified is taken as UTC).
  // Safe to call from any thread; the source itself is called without holding a lock.
  static void SetNowSource(std::function<DateTime()> utcNow);
  static void ResetNowSource();

  static bool IsLeapYear(int year);
  // 0 for a month outside 1..12.
  static int DaysInMonth(int year, int month);

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
  int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
  int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
  // 1 for the first of January.
  int DayOfYear() const;
  // 0 for Sunday through 6 for Saturday.
  int DayOfWeek() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerDay + 1) % 7); }
  DateTime Date() const { return {ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_, Raw{}}; }
  TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }
  int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }

  // Conversions use the system time zone's offset at that instant. Unspecified counts as local for
  // ToUniversalTime and as UTC for ToLocalTime. A local reading that a clock change skips or repeats is read
  // with the smaller of the two offsets (standard time). Results saturate at MinValue/MaxValue.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;

  // Rounded to the nearest tick; NaN adds nothing, and results saturate at MinValue/MaxValue.
  DateTime AddTicks(int64_t ticks) const;
  DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
  DateTime AddMilliseconds(double milliseconds) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddHours(double hours) const;
  DateTime AddDays(double days) const;

  DateTime operator+(TimeSpan span) const { return AddTicks(span.Ticks()); }
  DateTime operator-(TimeSpan span) const { return AddTicks((-span).Ticks()); }
  TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
  bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
  std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

  // "yyyy-MM-ddTHH:mm:ss", then "." and up to seven fractional digits with trailing zeros dropped (none when
  // the fraction is zero), then "Z" for Utc, "+hh:mm"/"-hh:mm" for Local ("+hh:mm:ss" for an offset with
  // seconds) and nothing for Unspecified.
  std::string ToIso8601() const;
  // Accepts exactly the forms ToIso8601 writes (with 1 to 7 fractional digits) and refuses anything else.
  // No offset gives Unspecified, "Z" gives Utc, an offset gives a Local date-time at the same instant; an
  // instant before year 1 or after year 9999 in UTC is read as the calendar's first or last tick.
  static std::optional<DateTime> ParseIso8601(std::string_view text);

 private:
  struct Raw {};
  constexpr DateTime(int64_t ticks, DateTimeKind kind, Raw) : ticks_(ticks), kind_(kind) {}

  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};
