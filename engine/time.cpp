// Clocks and the Time facade over the current engine context.
#include "engine/time.h"

#include <cmath>

#include "engine/engine.h"

// Measures real time between frames with a steady clock and answers time queries from the current
// engine's TimeState, looked up on each call. During a fixed step, time() and deltaTime() switch
// to the fixed values, so the same game code works in both kinds of update.
RealClock::RealClock() : last_(std::chrono::steady_clock::now()) {}

double RealClock::NextFrameDelta() {
  auto now = std::chrono::steady_clock::now();
  double delta = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return delta;
}

namespace Time {
namespace {
TimeState& State() {
  return Engine::Current().GetTime();
}
}  // namespace

double time() {
  return State().inFixedStep ? State().fixedTime : State().time;
}
double unscaledTime() {
  return State().unscaledTime;
}
double fixedTime() {
  return State().fixedTime;
}
float deltaTime() {
  return State().inFixedStep ? State().fixedDeltaTime : State().deltaTime;
}
float unscaledDeltaTime() {
  return State().unscaledDeltaTime;
}
float fixedDeltaTime() {
  return State().fixedDeltaTime;
}
float timeScale() {
  return State().timeScale;
}
void SetTimeScale(float scale) {
  // Infinity passes the > 0 test, so isfinite is what keeps it out; negative and NaN scales become
  // 0 too.
  State().timeScale = std::isfinite(scale) && scale > 0 ? scale : 0.0f;
}
uint64_t frameCount() {
  return State().frameCount;
}
double realtimeSinceStartup() {
  return State().unscaledTime;
}
}  // namespace Time
