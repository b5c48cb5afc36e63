// Animator state changes and its clock on scaled or real time.
#include "engine/animator.h"

#include "engine/log.h"
#include "engine/time.h"

// Keeps a list of named states, the index of the current one and a clock for it. Play, called
// directly or through SetTrigger, selects a state and zeroes the clock, which Update then
// advances. Reaching a state's end switches nothing; the clock runs on and NormalizedTime derives
// the progress from it.
void Animator::AddState(std::string name, float length, bool loop) {
  states_.push_back({std::move(name), length, loop});
}

void Animator::MapTrigger(std::string trigger, std::string state) {
  triggers_.emplace_back(std::move(trigger), std::move(state));
}

void Animator::Play(std::string_view state) {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == state) {
      current_ = static_cast<int>(i);
      time_ = 0;
      return;
    }
  }
  Debug::LogError("Animator on " + gameObject().name() + " has no state " + std::string(state));
}

void Animator::SetTrigger(std::string_view trigger) {
  for (auto& [name, state] : triggers_)
    if (name == trigger) return Play(state);
  Debug::LogError("Animator on " + gameObject().name() + " has no trigger " + std::string(trigger));
}

void Animator::Rebind() {
  current_ = 0;
  time_ = 0;
}

const Animator::State* Animator::Current() const {
  // Index 0 is current even before the first state is added, hence the check for an empty list.
  return states_.empty() ? nullptr : &states_[static_cast<size_t>(current_)];
}

const std::string& Animator::CurrentStateName() const {
  static const std::string none;
  const State* s = Current();
  return s ? s->name : none;
}

float Animator::CurrentStateLength() const {
  const State* s = Current();
  return s ? s->length : 0.0f;
}

float Animator::NormalizedTime() const {
  const State* s = Current();
  // Nothing to play counts as finished, which also avoids dividing by zero. At 5 seconds into a
  // length of 2, a loop gives 2.5 and a single run 1.
  if (!s || s->length <= 0) return 1;
  float t = time_ / s->length;
  return s->loop ? t : (t < 1 ? t : 1);
}

void Animator::Update() {
  float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  time_ += dt * speed;
}
