// Frame time: the clocks that feed it and the Time facade game code reads.
#pragma once

#include <chrono>
#include <cstdint>

// Gives the real seconds that passed since the previous frame.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double NextFrameDelta() = 0;
  virtual bool IsVirtual() const = 0;
};

// The window's clock: steady wall time, with long stalls capped so a breakpoint does not fast-forward.
class RealClock : public Clock {
 public:
  RealClock();
  double NextFrameDelta() override;
  bool IsVirtual() const override { return false; }

 private:
  std::chrono::steady_clock::time_point last_;
};

// Headless runs and tests: every frame lasts exactly `step` seconds (changeable between frames).
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(double step = 1.0 / 60.0) : step_(step) {}
  double NextFrameDelta() override { return step_; }
  bool IsVirtual() const override { return true; }
  void SetStep(double step) { step_ = step; }
  double step() const { return step_; }

 private:
  double step_;
};

struct TimeState {
  double time = 0;          // game seconds (scaled) since start, at the start of this frame's step
  double unscaledTime = 0;  // real seconds since start
  double fixedTime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

// The frame's clocks as game code sees them. Inside FixedUpdate, deltaTime is the fixed step.
namespace Time {
// Clock readings are sums of frame steps (float deltas widened to double): two times closer than this, in
// seconds, are the same instant, so a deadline reached this frame is never put off to the next by rounding.
// Every comparison of times (waits, delayed calls, tweens, fixed steps, animation ends) uses it.
inline constexpr double kEpsilon = 1e-6;

double time();
double unscaledTime();
double fixedTime();
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
float timeScale();
void SetTimeScale(float scale);
uint64_t frameCount();
double realtimeSinceStartup();
}  // namespace Time
