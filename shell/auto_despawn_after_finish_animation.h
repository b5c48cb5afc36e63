// Plays an animator state on every enable, then hands its object back to the pool when it has run.
#pragma once

#include <string>

#include "engine/animator.h"
#include "engine/component.h"

namespace Quorvane::Tools {

class AutoDespawnAfterFinishAnimation : public Component {
 public:
  float delay = 0;  // seconds of game time; 0: the state's own length, measured once and kept
  std::string animationName;
  bool PlayOnAwake = true;
  Animator* Anim = nullptr;

  void Awake() override;
  void OnEnable() override;

 private:
  Routine IPlayThenDespawn();
};

}  // namespace Quorvane::Tools
