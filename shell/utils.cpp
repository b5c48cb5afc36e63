// Seconds-since-2000 conversions and the hour/minute/second texts of timers.
#include "shell/utils.h"

#include <cstdint>
#include <cstdio>

namespace Quorvane::Tools {

namespace {

// 2000-01-01 00:00 UTC; a function rather than a global so other static initialisers may use it.
DateTime Epoch2000() {
  return DateTime(630'822'816'000'000'000, DateTimeKind::Utc);
}

// "h:mm:ss" when there is at least an hour, else "mm:ss"; the sign goes in front of the whole text.
// Works on the 64-bit magnitude so INT_MIN has a true one.
std::string ClockText(int64_t totalSeconds) {
  const bool negative = totalSeconds < 0;
  const int64_t magnitude = negative ? -totalSeconds : totalSeconds;
  const int64_t hours = magnitude / 3600;
  const int64_t minutes = magnitude / 60 % 60;
  const int64_t seconds = magnitude % 60;
  const char* sign = negative ? "-" : "";
  char buffer[40];
  const int length =
      hours > 0
          ? std::snprintf(buffer, sizeof buffer, "%s%lld:%02lld:%02lld", sign, static_cast<long long>(hours),
                          static_cast<long long>(minutes), static_cast<long long>(seconds))
          : std::snprintf(buffer, sizeof buffer, "%s%02lld:%02lld", sign, static_cast<long long>(minutes),
                          static_cast<long long>(seconds));
  return std::string(buffer, static_cast<size_t>(length));
}

}  // namespace

double Utils::ConvertToUnixTime(DateTime time) {
  const int64_t ticks = (time.ToUniversalTime() - Epoch2000()).Ticks();
  return static_cast<double>(ticks / TimeSpan::TicksPerSecond) +
         static_cast<double>(ticks % TimeSpan::TicksPerSecond) / TimeSpan::TicksPerSecond;
}

DateTime Utils::ConvertFromUnixTime(double seconds) {
  return Epoch2000().AddSeconds(seconds);
}

// A whole number of minutes is the seconds text with zero seconds: the same "h:mm:00" / "mm:00" shapes.
std::string Utils::FormatTime(int minutes) {
  return ClockText(static_cast<int64_t>(minutes) * 60);
}

std::string Utils::FormatTimeSecond(int seconds) {
  return ClockText(seconds);
}

}  // namespace Quorvane::Tools
