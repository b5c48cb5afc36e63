// Scales its object with the breath; writes the rest scale once when the breath stops.
#include "ui/breathing_button.h"

#include <cmath>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/math.h"

// Turns the animator's current state into a scale: a smooth swell during "Breath" and normal size
// otherwise. Awake finds the animator and Update reads it each frame; without one the scale is
// left alone.
void BreathingButton::AddStates(Animator& animator) {
  animator.AddState("Breath None", 0, false);
  animator.AddState("Breath", kPeriod, true);
}

void BreathingButton::Awake() {
  animator_ = GetComponent<Animator>();
}

void BreathingButton::Update() {
  if (!animator_) return;
  if (!animator_->IsInState("Breath")) {
    // Written once on leaving "Breath", so other code may scale the object while it rests.
    if (!resting_) transform().SetLocalScale({1, 1, 1});
    resting_ = true;
    return;
  }
  resting_ = false;
  // NormalizedTime also counts finished loops, so only its fraction is kept: 2.25 becomes 0.25.
  const float phase = animator_->NormalizedTime() - std::floor(animator_->NormalizedTime());
  // The cosine gives 1 at phase 0, 1.08 at 0.5 and 1 again at the end, so loops join without a
  // jump.
  const float s = 1 + kSwell * 0.5f * (1 - std::cos(2 * Mathf::PI * phase));
  transform().SetLocalScale({s, s, 1});
}
