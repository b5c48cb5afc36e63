// A small count-down: a fill that empties and the whole seconds left (booster panels, the golden pot).
#pragma once

#include <functional>

#include "engine/routine.h"
#include "shell/core_behaviour.h"

class Image;
class Text;

class ClockProcess : public CoreBehaviour {
 public:
  Image* Prg = nullptr;  // its fill shows the fraction left
  Text* Txt = nullptr;   // whole seconds left
  int Time = 0;          // seconds left, as shown
  int TimeStart = 0;

  // Counts `seconds` down one step per second of real time, then runs `callback` once. The count keeps
  // its end time: hidden and shown again, the clock shows what is left by then.
  void SetupData(int seconds, std::function<void()> callback);
  void OnEnable() override;

 private:
  Routine IProcess();
  void Show();
  std::function<void()> Callback;
  double end_ = 0;  // real time at which the count reaches 0
  bool running_ = false;
  RoutineHandle routine_;
};
