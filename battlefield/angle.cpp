// Angle of a screen-plane direction, counted from straight up.
#include "battlefield/angle.h"

#include <cmath>

float Angle::CalculateAngle(float x, float y) {
  constexpr float kToDegrees = 180.0f / 3.1415927f;
  if (x == 0 && y == 0) return 0;
  if (y == 0) return x < 0 ? 90.0f : 270.0f;
  float degrees = std::atan(-x / y) * kToDegrees;  // within (-90, 90): the upper half
  if (y < 0) degrees += 180.0f;                    // lower half: 90..270 through 180
  // Down-right reads as -135, not 225, while right stays 270.
  if (y < 0 && x > 0) degrees -= 360.0f;
  return degrees;
}
