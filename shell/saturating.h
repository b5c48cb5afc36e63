// Adding to a stored count without wrapping past the int range.
#pragma once

#include <limits>

// value + plus, held at the int range's ends instead of overflowing.
constexpr int SaturatingAdd(int value, int plus) {
  int sum = 0;
  if (__builtin_add_overflow(value, plus, &sum))
    return plus > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  return sum;
}
