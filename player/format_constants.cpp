// Integer grouping, safe numeric conversions, the 2000 time base and trail-colour lookup.
#include "player/format_constants.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>

namespace Constants {

namespace {

constexpr int64_t kTicksAt2000 = 630'822'816'000'000'000;  // 2000-01-01 00:00 on the DateTime tick scale

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// "#RRGGBB" as an opaque colour.
std::optional<Color> ParseHtmlColor(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  uint32_t rgb = 0;
  for (char c : text.substr(1)) {
    const std::optional<int> digit = HexDigit(c);
    if (!digit) return std::nullopt;
    rgb = rgb << 4 | static_cast<uint32_t>(*digit);
  }
  return Color::FromRgb(rgb);
}

}  // namespace

std::string FormatUpToTwoDecimals(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string text = buffer;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

std::string FormatNum(int num) {
  // Work on the magnitude as unsigned so INT_MIN needs no special case.
  uint32_t magnitude = num < 0 ? 0u - static_cast<uint32_t>(num) : static_cast<uint32_t>(num);
  char buffer[16];
  char* end = buffer + sizeof buffer;
  char* out = end;
  int digits = 0;
  do {
    if (digits > 0 && digits % 3 == 0) *--out = ',';
    *--out = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++digits;
  } while (magnitude != 0);
  if (num < 0) *--out = '-';
  return std::string(out, end);
}

int ToInt(double num) {
  if (std::isnan(num)) return 0;
  if (num <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (num >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(num);
}

float ToFloat(int num) {
  return static_cast<float>(num);
}

double ConvertToUnixTime(DateTime time) {
  // Whole seconds and the fraction apart, so a far date keeps its sub-second part.
  const int64_t ticks = time.Ticks() - kTicksAt2000;
  return static_cast<double>(ticks / TimeSpan::TicksPerSecond) +
         static_cast<double>(ticks % TimeSpan::TicksPerSecond) / TimeSpan::TicksPerSecond;
}

Color TrailColorOf(int level) {
  // Parsed once: every shot asks.
  static const auto colours = [] {
    std::array<Color, TrailColor.size()> all;
    for (size_t i = 0; i < all.size(); ++i)
      all[i] = ParseHtmlColor("#" + std::string(TrailColor[i])).value_or(Color::white());
    return all;
  }();
  return colours[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(colours.size()) - 1))];
}

}  // namespace Constants
