// Where things sit on the battlefield, in world units (the view is 10.8 x 19.2, origin at the centre).
#pragma once

#include "engine/math.h"

namespace GameplayLayout {
inline constexpr int kColumns = 3;
inline constexpr int kRows = 4;
inline constexpr float kSlotSize = 2.0f;
inline constexpr float kSlotPitchX = 2.3f;
inline constexpr float kSlotPitchY = 2.2f;
inline constexpr float kGridTopY = 2.6f;  // centre of the top row

// Slot 0 is the top left, slot 11 the bottom right, row by row.
inline Vector3 SlotPosition(int index) {
  int row = index / kColumns, column = index % kColumns;
  return {(column - 1) * kSlotPitchX, kGridTopY - row * kSlotPitchY, 0};
}
}  // namespace GameplayLayout
