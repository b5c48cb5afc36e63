// Small maths helpers: picks without duplicates and the full-circle angle between two vectors.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math.h"
#include "engine/random.h"

namespace Quorvane::Tools {

class OxMaths {
 public:
  // Picks `count` distinct items at random, removing each pick from `source`. With fewer distinct items
  // than `count`, returns every distinct item there is (in the order drawn) instead of drawing forever.
  template <class T>
  static std::vector<T> GetRandomNoDuplicate(std::vector<T>& source, int count) {
    std::vector<T> result;
    auto inResult = [&](const T& item) {
      return std::find(result.begin(), result.end(), item) != result.end();
    };
    for (int i = 0; i < count; ++i) {
      if (std::all_of(source.begin(), source.end(), inResult)) break;
      for (;;) {
        int index = Random::Range(0, static_cast<int>(source.size()));
        if (inResult(source[static_cast<size_t>(index)])) continue;
        result.push_back(source[static_cast<size_t>(index)]);
        source.erase(source.begin() + index);
        break;
      }
    }
    return result;
  }

  // Degrees in [0, 360): the unsigned angle, mirrored to 360 - angle when a x b points out of the screen.
  static float AngleBetween(Vector2 a, Vector2 b) {
    float ma = a.magnitude(), mb = b.magnitude();
    if (ma < 1e-15f || mb < 1e-15f) return 0;
    float cosine = std::clamp(Vector2::Dot(a, b) / (ma * mb), -1.0f, 1.0f);
    float angle = std::acos(cosine) * Mathf::Rad2Deg;
    float crossZ = a.x * b.y - a.y * b.x;
    return crossZ > 0 ? 360.0f - angle : angle;
  }
};

}  // namespace Quorvane::Tools
