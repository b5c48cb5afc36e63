// The seedable generators: one for gameplay (reproducible under --seed) and one for looks only.
#pragma once

#include <cstdint>

// A small, fast generator whose sequence is the same on every platform and standard library.
class Rng {
 public:
  explicit Rng(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  // Uniform in [min, max); returns min when max <= min.
  int Range(int min, int max);
  // Uniform in [min, max], both ends reachable.
  float Range(float min, float max);
  // Uniform in [0, 1].
  float value();

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

// The gameplay generator of the current engine context.
namespace Random {
int Range(int min, int max);        // max exclusive
float Range(float min, float max);  // max inclusive
float value();                      // [0, 1]
void InitState(uint64_t seed);
// Looks only (particles, wobble): never feeds back into the rules.
Rng& Cosmetic();
}  // namespace Random
