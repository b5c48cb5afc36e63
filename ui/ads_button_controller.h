// The watch-a-video button of the booster, drone and offline-earnings panels: hidden without a video,
// greyed with a countdown to midnight once the day's paid videos are used up.
#pragma once

#include <string>

#include "engine/routine.h"
#include "shell/core_behaviour.h"

class Button;
class Text;

// "1d 4h", "5h 12m 3s", "4m 59s" or "7s" from a whole number of seconds.
std::string AdsCountdownText(int seconds);

class AdsButtonController : public CoreBehaviour {
 public:
  Button* BtnWatch = nullptr;
  Button* BtnGem = nullptr;  // the pay-with-gems button beside it; may be absent
  float PosBtnGemX = 0;      // BtnGem's local x while a video is available; 0 otherwise
  Text* TxtTime = nullptr;
  RoutineHandle CCountDown;

  void Check();
  void OnEnable() override { Check(); }

 private:
  Routine ICountDown();
};
