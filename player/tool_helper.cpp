// Big-number formatting: magnitude from an exact power-of-ten table, two decimals rounded as printf does.
#include "player/tool_helper.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Nearest doubles to 10^0 .. 10^171, written as literals so each is correctly rounded. Magnitudes are
// decided against these rather than against log10 alone, which can land on the wrong side of a power.
constexpr std::array<double, 172> kPow10 = {
    1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,
    1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,  1e26,  1e27,  1e28,  1e29,
    1e30,  1e31,  1e32,  1e33,  1e34,  1e35,  1e36,  1e37,  1e38,  1e39,  1e40,  1e41,  1e42,  1e43,  1e44,
    1e45,  1e46,  1e47,  1e48,  1e49,  1e50,  1e51,  1e52,  1e53,  1e54,  1e55,  1e56,  1e57,  1e58,  1e59,
    1e60,  1e61,  1e62,  1e63,  1e64,  1e65,  1e66,  1e67,  1e68,  1e69,  1e70,  1e71,  1e72,  1e73,  1e74,
    1e75,  1e76,  1e77,  1e78,  1e79,  1e80,  1e81,  1e82,  1e83,  1e84,  1e85,  1e86,  1e87,  1e88,  1e89,
    1e90,  1e91,  1e92,  1e93,  1e94,  1e95,  1e96,  1e97,  1e98,  1e99,  1e100, 1e101, 1e102, 1e103, 1e104,
    1e105, 1e106, 1e107, 1e108, 1e109, 1e110, 1e111, 1e112, 1e113, 1e114, 1e115, 1e116, 1e117, 1e118, 1e119,
    1e120, 1e121, 1e122, 1e123, 1e124, 1e125, 1e126, 1e127, 1e128, 1e129, 1e130, 1e131, 1e132, 1e133, 1e134,
    1e135, 1e136, 1e137, 1e138, 1e139, 1e140, 1e141, 1e142, 1e143, 1e144, 1e145, 1e146, 1e147, 1e148, 1e149,
    1e150, 1e151, 1e152, 1e153, 1e154, 1e155, 1e156, 1e157, 1e158, 1e159, 1e160, 1e161, 1e162, 1e163, 1e164,
    1e165, 1e166, 1e167, 1e168, 1e169, 1e170, 1e171,
};

constexpr int kMaxExponent = 3 * static_cast<int>(ToolHelper::TextFormat.size());  // 171

std::string IntegerText(int value) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The text of a magnitude >= 1000 (or +infinity); empty from 10^171 up, sign and all.
std::string BigText(double number, bool negative) {
  if (!(number < kPow10[kMaxExponent])) return {};
  // log10 is finite and below 171 here, so the cast is defined; then settle e against the table.
  int e = static_cast<int>(std::log10(number));
  if (e < 3) e = 3;
  while (e > 3 && number < kPow10[e]) --e;
  while (e + 1 < kMaxExponent && number >= kPow10[e + 1]) ++e;

  const int k = e / 3;
  char buffer[48];
  const int length = std::snprintf(buffer, sizeof buffer, "%.2f", number / kPow10[3 * k]);
  std::string_view digits(buffer, static_cast<size_t>(length));
  // A zero fraction is dropped: "1.00 K" reads "1 K".
  if (digits.ends_with(".00")) digits.remove_suffix(3);
  const std::string_view suffix = ToolHelper::TextFormat[static_cast<size_t>(k)];

  std::string text;
  text.reserve((negative ? 1 : 0) + digits.size() + suffix.size());
  if (negative) text.push_back('-');
  text.append(digits).append(suffix);
  return text;
}

}  // namespace

std::string ToolHelper::FormatDouble(double number) {
  if (std::isnan(number)) return "0";
  if (number < 1000) {
    if (number >= -2147483648.0) return IntegerText(static_cast<int>(number));
    return BigText(-number, true);
  }
  return BigText(number, false);
}
