// Where a zombie's successive damage numbers appear around its health bar, so they fan out, not stack.
#pragma once

#include "engine/math.h"

// The offset (world units) of the `index`-th number of one zombie's life from the first one's spot:
// centre, left, right, each a step higher, six spots before the pattern starts again. A number lives 2 s
// and one shows at most every 0.25 s, so the one that reuses a spot went up 1.5 s earlier.
inline Vector3 DamageTextFan(int index) {
  constexpr float kSide = 0.6f, kRise = 0.35f;
  const int spot = index % 6;
  return {static_cast<float>(spot % 3 == 0   ? 0
                             : spot % 3 == 1 ? -1
                                             : 1) *
              kSide,
          static_cast<float>(spot) * kRise, 0};
}
