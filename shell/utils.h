// Time helpers of the tool library: seconds since 2000 (UTC) and clock-style duration texts.
#pragma once

#include <string>

#include "engine/date_time.h"

namespace Quorvane::Tools {

class Utils {
 public:
  Utils() = delete;

  // Seconds from 2000-01-01 00:00:00 UTC to time, fraction kept. A Local time is converted to UTC first;
  // an Unspecified one is taken as local, as DateTime::ToUniversalTime does.
  static double ConvertToUnixTime(DateTime time);
  // 2000-01-01 00:00:00 UTC plus seconds (kind Utc), to the nearest tick; NaN gives the epoch itself and
  // values past either end of the calendar saturate.
  static DateTime ConvertFromUnixTime(double seconds);

  // 75 -> "1:15:00", 5 -> "05:00". A negative duration is the text of its magnitude after a minus sign:
  // -75 -> "-1:15:00", -5 -> "-05:00".
  static std::string FormatTime(int minutes);
  // 3725 -> "1:02:05", 125 -> "02:05"; negatives as for FormatTime: -3725 -> "-1:02:05".
  static std::string FormatTimeSecond(int seconds);
};

}  // namespace Quorvane::Tools
