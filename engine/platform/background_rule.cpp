// The grace between a window losing focus and the game pausing.
#include "engine/platform/background_rule.h"

void BackgroundRule::Left(double now) {
  if (away_) return;
  away_ = true;
  since_ = now;
}

BackgroundChange BackgroundRule::Returned() {
  const bool paused = paused_;
  away_ = paused_ = false;
  return paused ? BackgroundChange::Resume : BackgroundChange::None;
}

BackgroundChange BackgroundRule::Poll(double now) {
  if (!away_ || paused_ || now - since_ <= kGraceSeconds) return BackgroundChange::None;
  paused_ = true;
  return BackgroundChange::Pause;
}
