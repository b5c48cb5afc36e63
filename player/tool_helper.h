// The big-number text used for every gold amount, price and damage figure on screen.
#pragma once

#include <array>
#include <string>
#include <string_view>

class ToolHelper {
 public:
  ToolHelper() = delete;

  // Magnitude suffixes, indexed by the number of thousands groups divided out.
  static constexpr std::array<std::string_view, 57> TextFormat = {
      " ",   " K",  " M",  " B",  " T",  " a",  " b",  " c",  " d",  " e",  " f",  " g",  " h",  " i",  " j",
      " k",  " l",  " m",  " n",  " o",  " p",  " q",  " r",  " s",  " t",  " u",  " v",  " w",  " x",  " y",
      " z",  " aa", " ab", " ac", " ad", " ae", " af", " ag", " ah", " ai", " aj", " ak", " al", " am", " an",
      " ao", " ap", " aq", " ar", " as", " at", " au", " av", " aw", " ax", " ay", " az",
  };

  // Three significant digits and a suffix: 999 -> "999", 1500 -> "1.50 K", 2e6 -> "2 M", 1.5e93 -> "1.50 aa".
  // Values under 1000 are truncated toward zero. NaN gives "0"; 1e171 and above (and infinities) give "".
  // Values below -2^31 get a minus sign in front of the text of their magnitude.
  static std::string FormatDouble(double number);
};
