// Shared integer, conversion and time-base helpers and the bullet-trail colours of each plant level.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/date_time.h"
#include "engine/math.h"

// Reopened by other layers for their own constants.
namespace Constants {

// Trail colour of a plant's projectile by plant level, as RGB hex without "#".
inline constexpr std::array<std::string_view, 80> TrailColor = {
    "99D900", "FFF947", "DF0000", "DF0000", "FFF947", "FF8888", "92FFF3", "9FD153", "9FD153", "02FF87",
    "FFEC8C", "FF866F", "E2FF80", "FFE969", "FFF05A", "FEF682", "C1FF79", "FFFFFF", "67C0FF", "E8FD7F",
    "C0E73D", "FFEC99", "FFFA7E", "FFBB7D", "FFE964", "FDDCA6", "FFF47B", "D4FFB1", "FFC975", "FFE86B",
    "FFF05C", "FF8864", "A9BBCA", "FFEFB0", "EBFFA1", "FFBE67", "FF949D", "F7C255", "B2BBD1", "FF6862",
    "C2FFDC", "E4FF9D", "DCFF79", "D89984", "FFEC99", "FFB173", "BEF9FF", "FFA66D", "FFCB92", "F9C894",
    "FFC75A", "79EAFF", "8CFFFE", "FFE979", "9DFFF9", "FFFFA3", "ADFF62", "FFB488", "FF9495", "A96AB7",
    "B3FF77", "9FE8FF", "896A36", "5CEFFB", "92ECFF", "FFCDD9", "FFCD73", "FF8285", "73E0FF", "FB9CFD",
    "B3FF77", "9FE8FF", "896A36", "5CEFFB", "92ECFF", "FFCDD9", "FFCD73", "FF8285", "73E0FF", "FB9CFD",
};

// "1,234,567": thousands separated by a comma, no decimals, minus sign kept.
std::string FormatNum(int num);
// "0.##": at most two decimals, rounded as printf rounds, trailing zeros dropped ("1.5", "2", "0.33").
std::string FormatUpToTwoDecimals(double value);
// Truncates toward zero; NaN gives 0 and values outside the int range clamp to INT_MIN/INT_MAX.
int ToInt(double num);
float ToFloat(int num);
// Seconds from 2000-01-01 00:00:00 to time, both read as plain clock readings (the kind is not converted),
// fraction kept.
double ConvertToUnixTime(DateTime time);
// The trail colour of a plant level, fully opaque; a level outside the table is clamped into it.
Color TrailColorOf(int level);

}  // namespace Constants
