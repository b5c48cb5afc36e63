// Calendar arithmetic, time-zone conversion, the wall-clock source and ISO-8601 text of DateTime.
#include "engine/date_time.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace {

using NowSource = std::function<DateTime()>;

// A date-time is a count of ticks, ten million to the second, from 0001-01-01 00:00, plus a kind
// that says how to read it. Calendar fields go through day numbers counted from 1970, and zone
// offsets through whole Unix seconds. Construction and parsing check fields before turning them
// into ticks, while arithmetic and zone conversion clamp to the calendar's ends instead of
// failing. The replaceable clock source is shared between threads under a mutex.
constexpr int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;
// 1970-01-01 00:00 on the tick scale.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr int64_t kDaysTo1970 = 719'162;
constexpr int64_t kSecondsPerDay = 86'400;
// Well inside the int64 range and beyond any tick value we can hold, so llround is always defined.
constexpr double kTickLimit = 4e18;

// Rounds towards minus infinity where C++ division rounds towards zero, for instants before 1970:
// one tick before the epoch belongs to second -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t ClampTicks(int64_t ticks) {
  return std::clamp<int64_t>(ticks, 0, DateTime::MaxTicks);
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March here, so the leap day falls at the end and needs no special case.
  // An era is 400 years, or 146097 days, and 719468 is the day number of 1970-01-01 counted from
  // 0000-03-01. For 2000-03-01 era is 5 and doe 0, so the result is 5 * 146097 - 719468 = 11017.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  int year, month, day;
};

// Undoes DaysFromCivil: 11017 becomes 730485, which is era 5 and day 0, so 1 March 2000.
Civil CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out leap days before dividing by 365. For doe 1460, the 29 February that ends the fourth
  // year, it divides 1459 and gets year 3; a plain division would give 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Counts months from March as 0. January and February come out as 10 and 11 and belong to the
  // next calendar year, hence the extra year below when month <= 2.
  const int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (month <= 2)), month, day};
}

Civil CivilOfTicks(int64_t ticks) {
  return CivilFromDays(ticks / TimeSpan::TicksPerDay - kDaysTo1970);
}

bool ValidFields(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DateTime::DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
         minute <= 59 && second >= 0 && second <= 59 && millisecond >= 0 && millisecond <= 999;
}

// Expects fields that ValidFields accepts. 1970-01-01 is day 0 + 719162, which times the ticks of
// a day is kUnixEpochTicks.
int64_t TicksOfFields(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  const int64_t days = DaysFromCivil(year, month, day) + kDaysTo1970;
  return days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
         second * kTicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

// Seconds east of UTC in the system zone at an instant given as seconds since 1970.
int64_t OffsetAtUnix(int64_t unixSeconds) {
  const time_t t = static_cast<time_t>(unixSeconds);
  tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  // timegm reads the local fields as if they were UTC, so the difference is the offset: at instant
  // 0 in a zone an hour ahead they say 01:00, which is 3600.
  const int64_t offset = static_cast<int64_t>(timegm(&local)) - unixSeconds;
  // Real zones stay within a day; anything else is a broken zone database.
  return std::abs(offset) < kSecondsPerDay ? offset : 0;
}

int64_t UtcOffsetSecondsOfUtc(int64_t utcTicks) {
  tzset();  // localtime_r alone does not notice a changed TZ
  return OffsetAtUnix(FloorDiv(utcTicks - kUnixEpochTicks, kTicksPerSecond));
}

// The offset that applies to a local clock reading. The offsets a day either side bracket any single clock
// change; whichever of them reproduces the reading is the one in force. When both do (the hour repeated when
// clocks go back) or neither does (the hour skipped when they go forward), the smaller offset wins.
int64_t UtcOffsetSecondsOfLocal(int64_t localTicks) {
  tzset();
  const int64_t reading = FloorDiv(localTicks - kUnixEpochTicks, kTicksPerSecond);
  const int64_t before = OffsetAtUnix(reading - kSecondsPerDay);
  const int64_t after = OffsetAtUnix(reading + kSecondsPerDay);
  const bool beforeFits = OffsetAtUnix(reading - before) == before;
  const bool afterFits = OffsetAtUnix(reading - after) == after;
  // Equal offsets on both sides normally settle it. If they do not reproduce the reading, the
  // clock changed and changed back in between, and the offset at the instant they suggest is used.
  if (before == after) return beforeFits ? before : OffsetAtUnix(reading - before);
  if (beforeFits != afterFits) return beforeFits ? before : after;
  // With a change from +1 to +2 hours at 02:00, the reading 02:30 fits neither and takes +1, so it
  // becomes 01:30 UTC, which shows as 03:30. When +2 goes back to +1 at 03:00, 02:30 fits both,
  // and +1 picks the second pass.
  return std::min(before, after);
}

// The limits are tested before rounding, as llround gives no dependable result for a value outside
// its range. Infinity lands on a limit and NaN becomes 0.
int64_t SaturatingTicks(double ticks, int64_t limit) {
  if (std::isnan(ticks)) return 0;
  if (ticks >= static_cast<double>(limit)) return limit;
  if (ticks <= -static_cast<double>(limit)) return -limit;
  return std::llround(ticks);
}

TimeSpan SpanOf(double value, int64_t scale) {
  // 9.2e18 is the largest round bound below 2^63.
  return TimeSpan(SaturatingTicks(value * static_cast<double>(scale), 9'200'000'000'000'000'000));
}

std::mutex& SourceMutex() {
  static std::mutex mutex;
  return mutex;
}

// Callers hold SourceMutex while they touch the slot; null means the system clock.
std::shared_ptr<const NowSource>& SourceSlot() {
  static std::shared_ptr<const NowSource> source;
  return source;
}

DateTime SystemUtcNow() {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
  const int64_t ticks = std::chrono::floor<Ticks>(since1970).count() + kUnixEpochTicks;
  return DateTime(ClampTicks(ticks), DateTimeKind::Utc);
}

// Reads exactly count digits, taking no sign or space, and leaves out untouched on failure.
bool ReadDigits(std::string_view text, size_t pos, size_t count, int& out) {
  if (pos + count > text.size()) return false;
  int value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  out = value;
  return true;
}

// Fills from the right, so short values get leading zeros: 7 in two digits is 07. The value must
// not be negative, and digits that do not fit are dropped. Returns the position after the last
// digit.
char* WriteDigits(char* out, int64_t value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return out + count;
}

}  // namespace

// ---- TimeSpan ----

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
  return SpanOf(milliseconds, TicksPerMillisecond);
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
  return SpanOf(seconds, TicksPerSecond);
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
  return SpanOf(minutes, TicksPerMinute);
}
TimeSpan TimeSpan::FromHours(double hours) {
  return SpanOf(hours, TicksPerHour);
}
TimeSpan TimeSpan::FromDays(double days) {
  return SpanOf(days, TicksPerDay);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
  int64_t sum = 0;
  if (__builtin_add_overflow(ticks_, other.ticks_, &sum)) {
    // A sum overflows only when both signs agree, so the sign of either operand tells which end to
    // stop at.
    return TimeSpan(other.ticks_ > 0 ? std::numeric_limits<int64_t>::max()
                                     : std::numeric_limits<int64_t>::min());
  }
  return TimeSpan(sum);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
  int64_t difference = 0;
  if (__builtin_sub_overflow(ticks_, other.ticks_, &difference)) {
    return TimeSpan(other.ticks_ < 0 ? std::numeric_limits<int64_t>::max()
                                     : std::numeric_limits<int64_t>::min());
  }
  return TimeSpan(difference);
}

TimeSpan TimeSpan::operator-() const {
  return TimeSpan(ticks_ == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max()
                                                                : -ticks_);
}

// ---- DateTime: construction ----

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
  if (ticks < 0 || ticks > MaxTicks) throw std::out_of_range("DateTime ticks out of range");
}

DateTime::DateTime(int year, int month, int day) : DateTime(year, month, day, 0, 0, 0, 0) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
  if (!ValidFields(year, month, day, hour, minute, second, millisecond)) {
    throw std::out_of_range("DateTime field out of range");
  }
  ticks_ = TicksOfFields(year, month, day, hour, minute, second, millisecond);
}

std::optional<DateTime> DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
  if (!ValidFields(year, month, day, hour, minute, second, millisecond)) return std::nullopt;
  return DateTime(TicksOfFields(year, month, day, hour, minute, second, millisecond), kind, Raw{});
}

std::optional<DateTime> DateTime::FromTicks(int64_t ticks, DateTimeKind kind) {
  if (ticks < 0 || ticks > MaxTicks) return std::nullopt;
  return DateTime(ticks, kind, Raw{});
}

// ---- DateTime: the wall clock ----

DateTime DateTime::UtcNow() {
  std::shared_ptr<const NowSource> source;
  {
    std::lock_guard lock(SourceMutex());
    // The source is copied under the lock and called outside it, so it may itself call
    // SetNowSource without deadlock, and the copy keeps it alive if another thread replaces it
    // meanwhile.
    source = SourceSlot();
  }
  if (!source || !*source) return SystemUtcNow();
  const DateTime now = (*source)();
  // An Unspecified result is taken as UTC already; a Local one is converted.
  return now.kind_ == DateTimeKind::Local ? now.ToUniversalTime() : SpecifyKind(now, DateTimeKind::Utc);
}

DateTime DateTime::Now() {
  return UtcNow().ToLocalTime();
}

DateTime DateTime::Today() {
  return Now().Date();
}

void DateTime::SetNowSource(std::function<DateTime()> utcNow) {
  // An empty function leaves the slot null, which returns UtcNow to the system clock;
  // ResetNowSource relies on this.
  auto source = utcNow ? std::make_shared<const NowSource>(std::move(utcNow)) : nullptr;
  std::lock_guard lock(SourceMutex());
  SourceSlot() = std::move(source);
}

void DateTime::ResetNowSource() {
  SetNowSource(nullptr);
}

// ---- DateTime: calendar fields ----

bool DateTime::IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int DateTime::Year() const {
  return CivilOfTicks(ticks_).year;
}
int DateTime::Month() const {
  return CivilOfTicks(ticks_).month;
}
int DateTime::Day() const {
  return CivilOfTicks(ticks_).day;
}

int DateTime::DayOfYear() const {
  const int64_t days = ticks_ / TimeSpan::TicksPerDay - kDaysTo1970;
  return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1) + 1);
}

// ---- DateTime: zones and arithmetic ----

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  // An Unspecified value counts as local here but as UTC in ToLocalTime, so the kind must be set
  // before converting if the other meaning is wanted.
  const int64_t offset = UtcOffsetSecondsOfLocal(ticks_);
  return {ClampTicks(ticks_ - offset * kTicksPerSecond), DateTimeKind::Utc, Raw{}};
}

DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  const int64_t offset = UtcOffsetSecondsOfUtc(ticks_);
  return {ClampTicks(ticks_ + offset * kTicksPerSecond), DateTimeKind::Local, Raw{}};
}

// Moves the reading and keeps the kind, with no look at the zone: a day added to a Local value
// keeps the clock time even across a clock change. Stops at either end of the calendar.
DateTime DateTime::AddTicks(int64_t ticks) const {
  // ticks_ lies in [0, MaxTicks], so neither bound below can overflow.
  if (ticks > MaxTicks - ticks_) return {MaxTicks, kind_, Raw{}};
  if (ticks < -ticks_) return {0, kind_, Raw{}};
  return {ticks_ + ticks, kind_, Raw{}};
}

namespace {
DateTime AddScaled(const DateTime& start, double value, int64_t scale) {
  if (std::isnan(value)) return start;
  // kTickLimit lies beyond the calendar's whole span, so a huge value still reaches AddTicks as a
  // huge step and ends at the calendar's edge: 1e12 days scale to 8.64e23 ticks, are cut to 4e18,
  // and give MaxTicks.
  return start.AddTicks(
      SaturatingTicks(value * static_cast<double>(scale), static_cast<int64_t>(kTickLimit)));
}
}  // namespace

DateTime DateTime::AddMilliseconds(double milliseconds) const {
  return AddScaled(*this, milliseconds, TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddSeconds(double seconds) const {
  return AddScaled(*this, seconds, kTicksPerSecond);
}
DateTime DateTime::AddMinutes(double minutes) const {
  return AddScaled(*this, minutes, TimeSpan::TicksPerMinute);
}
DateTime DateTime::AddHours(double hours) const {
  return AddScaled(*this, hours, TimeSpan::TicksPerHour);
}
DateTime DateTime::AddDays(double days) const {
  return AddScaled(*this, days, TimeSpan::TicksPerDay);
}

// ---- DateTime: ISO-8601 text ----

std::string DateTime::ToIso8601() const {
  // The longest text has 36 characters: 19 for date and time, 8 for the fraction, 9 for an offset
  // with seconds.
  char buffer[40];
  char* out = buffer;
  const Civil date = CivilOfTicks(ticks_);
  out = WriteDigits(out, date.year, 4);
  *out++ = '-';
  out = WriteDigits(out, date.month, 2);
  *out++ = '-';
  out = WriteDigits(out, date.day, 2);
  *out++ = 'T';
  out = WriteDigits(out, Hour(), 2);
  *out++ = ':';
  out = WriteDigits(out, Minute(), 2);
  *out++ = ':';
  out = WriteDigits(out, Second(), 2);

  int64_t fraction = ticks_ % kTicksPerSecond;
  if (fraction != 0) {
    int digits = 7;
    // Drops trailing zeros but keeps leading ones: 1230 ticks become 123 in 6 digits, written
    // .000123.
    while (fraction % 10 == 0) {
      fraction /= 10;
      --digits;
    }
    *out++ = '.';
    out = WriteDigits(out, fraction, digits);
  }

  if (kind_ == DateTimeKind::Utc) {
    *out++ = 'Z';
  } else if (kind_ == DateTimeKind::Local) {
    const int64_t offset = UtcOffsetSecondsOfLocal(ticks_);
    const int64_t seconds = std::abs(offset);
    *out++ = offset < 0 ? '-' : '+';
    out = WriteDigits(out, seconds / 3600, 2);
    *out++ = ':';
    out = WriteDigits(out, seconds / 60 % 60, 2);
    // Old local mean times are offsets to the second; dropping it would move the instant on reading.
    if (seconds % 60 != 0) {
      *out++ = ':';
      out = WriteDigits(out, seconds % 60, 2);
    }
  }
  return std::string(buffer, out);
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day) ||
      !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) ||
      !ReadDigits(text, 17, 2, second)) {
    return std::nullopt;
  }
  if (!ValidFields(year, month, day, hour, minute, second, 0)) return std::nullopt;
  int64_t ticks = TicksOfFields(year, month, day, hour, minute, second, 0);

  size_t pos = 19;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    int64_t fraction = 0;
    int digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      if (++digits > 7) return std::nullopt;
      fraction = fraction * 10 + (text[pos] - '0');
      ++pos;
    }
    if (digits == 0) return std::nullopt;
    // Scales to ticks: .5 was read as 5 and becomes 5,000,000.
    for (; digits < 7; ++digits) fraction *= 10;
    ticks += fraction;
  }

  // The suffix decides the kind: none gives Unspecified, Z gives Utc, and a numeric offset gives
  // Local, in the system zone and not in the offset's own.
  if (pos == text.size()) return DateTime(ticks, DateTimeKind::Unspecified, Raw{});
  if (text[pos] == 'Z' && pos + 1 == text.size()) return DateTime(ticks, DateTimeKind::Utc, Raw{});
  // "+hh:mm", or "+hh:mm:ss" for an offset to the second.
  const bool withSeconds = text.size() == pos + 9;
  // The size is tested before the characters at pos + 3 and pos + 6, so neither is read past the
  // end.
  if ((text[pos] != '+' && text[pos] != '-') || (text.size() != pos + 6 && !withSeconds) ||
      text[pos + 3] != ':' || (withSeconds && text[pos + 6] != ':')) {
    return std::nullopt;
  }
  int offsetHours = 0, offsetMinutes = 0, offsetSeconds = 0;
  if (!ReadDigits(text, pos + 1, 2, offsetHours) || !ReadDigits(text, pos + 4, 2, offsetMinutes) ||
      (withSeconds && !ReadDigits(text, pos + 7, 2, offsetSeconds))) {
    return std::nullopt;
  }
  const int offset = (offsetHours * 60 + offsetMinutes) * 60 + offsetSeconds;
  // Real offsets run from -12:00 to +14:00; we allow 14 hours either way.
  if (offsetMinutes > 59 || offsetSeconds > 59 || offset > 14 * 3600) return std::nullopt;
  // Offsets count eastwards, so they are subtracted: 12:00+02:00 is 10:00 UTC, and 12:00-05:00 is
  // 17:00.
  const int64_t utc = ticks - (text[pos] == '-' ? -offset : offset) * kTicksPerSecond;
  // A reading at the very start or end of the calendar may lie just outside it in UTC: the calendar's edge
  // is the instant meant (the unset date-time written with an offset, for one).
  return DateTime(ClampTicks(utc), DateTimeKind::Utc, Raw{}).ToLocalTime();
}
