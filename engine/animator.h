// A state-machine stand-in for interface animation: named states with lengths, loops and triggers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
 public:
  struct State {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
  };

  // The first state added is the default state.
  void AddState(std::string name, float length, bool loop);
  void MapTrigger(std::string trigger, std::string state);
  // Starts `state` from its beginning; an unknown state is logged and ignored.
  void Play(std::string_view state);
  void SetTrigger(std::string_view trigger);
  // Back to the default state at its start.
  void Rebind();

  const std::string& CurrentStateName() const;
  float CurrentStateLength() const;
  // Loops count up past 1 (2.5 = half way through the third run).
  float NormalizedTime() const;
  bool IsInState(std::string_view state) const { return CurrentStateName() == state; }

  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1;

  void Update() override;

 private:
  const State* Current() const;
  std::vector<State> states_;
  std::vector<std::pair<std::string, std::string>> triggers_;
  int current_ = 0;
  float time_ = 0;
};
