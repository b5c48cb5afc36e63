// The swell of a booster button while its animator plays "Breath"; at rest in any other state.
#pragma once

#include "engine/component.h"

class Animator;

class BreathingButton : public Component {
 public:
  static constexpr float kPeriod = 1.2f;  // seconds per breath, the length of the "Breath" state
  static constexpr float kSwell = 0.08f;  // extra scale at the top of a breath

  // Gives `animator` the two states, "Breath None" first (the rest state).
  static void AddStates(Animator& animator);

  void Awake() override;
  void Update() override;

 private:
  Animator* animator_ = nullptr;
  bool resting_ = true;
};
