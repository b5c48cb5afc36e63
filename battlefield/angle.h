// Directions on the screen plane as angles, for turning bullets toward their target.
#pragma once

class Angle {
 public:
  // Degrees counter-clockwise from +y to (x, y): 0 up, 90 left, 180 down, 270 right, -45 up-right;
  // 0 for the zero vector. Single precision throughout.
  static float CalculateAngle(float x, float y);
};
