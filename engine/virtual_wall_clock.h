// Runs the calendar clock off the engine's own clock: headless runs and tests read no wall time.
#pragma once

#include "engine/date_time.h"
#include "engine/engine.h"

// While it exists, DateTime::Now() is `startUtc` plus the real seconds the engine has run (so time spent
// paused at time scale 0 still passes, as it does on a phone). Tests may move the calendar on by hand.
class ScopedVirtualWallClock {
 public:
  explicit ScopedVirtualWallClock(DateTime startUtc)
      : start_(DateTime::SpecifyKind(startUtc, DateTimeKind::Utc)) {
    DateTime::SetNowSource([this] {
      Engine* engine = Engine::TryCurrent();
      double seconds = (engine ? engine->GetTime().unscaledTime : 0.0) + extraSeconds_;
      return start_.AddSeconds(seconds);
    });
  }
  ~ScopedVirtualWallClock() { DateTime::ResetNowSource(); }
  ScopedVirtualWallClock(const ScopedVirtualWallClock&) = delete;
  ScopedVirtualWallClock& operator=(const ScopedVirtualWallClock&) = delete;

  // Moves the calendar without running frames (a phone left in a drawer, or a clock set back).
  void Skip(double seconds) { extraSeconds_ += seconds; }

 private:
  DateTime start_;
  double extraSeconds_ = 0;
};
