// PCG32 behind the gameplay and cosmetic generators.
#include "engine/random.h"

#include "engine/engine.h"

// Holds a small generator whose output depends only on its two state words, plus free functions
// that forward to the generators of the current engine. Seeding fixes the increment first, forced
// odd, then mixes the seed into the state between two steps. Integer and float draws all advance
// the same state through NextU32, so adding or reordering draws shifts every later result.
void Rng::Seed(uint64_t seed) {
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  NextU32();
}

uint32_t Rng::NextU32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  // With rot 0 the mask turns a left shift by 32, which is undefined, into a shift by 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Rng::Range(int min, int max) {
  if (max <= min) return min;
  // Widening first keeps the difference from overflowing int, as with INT_MIN to INT_MAX.
  auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Lemire's multiply-shift with rejection: unbiased for any span.
  uint64_t m = static_cast<uint64_t>(NextU32()) * span;
  auto low = static_cast<uint32_t>(m);
  if (low < span) {
    // This is 2^32 mod span: for span 6 it is 4, so low values 0 to 3 are redrawn. Testing low <
    // span first usually avoids the division.
    auto threshold = static_cast<uint32_t>((0x100000000ULL - span) % span);
    while (low < threshold) {
      m = static_cast<uint64_t>(NextU32()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(min + static_cast<int64_t>(m >> 32));
}

float Rng::value() {
  return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Rng::Range(float min, float max) {
  return min + (max - min) * value();
}

namespace Random {
int Range(int min, int max) {
  return Engine::Current().GameRandom().Range(min, max);
}
float Range(float min, float max) {
  return Engine::Current().GameRandom().Range(min, max);
}
float value() {
  return Engine::Current().GameRandom().value();
}
void InitState(uint64_t seed) {
  Engine::Current().GameRandom().Seed(seed);
}
Rng& Cosmetic() {
  return Engine::Current().CosmeticRandom();
}
}  // namespace Random
