// The first-run tutorial. Its guided steps arrive with their own change; until then it hands the
// battlefield straight back, as its last step does, so a new player's first stage starts.
#pragma once

#include "battlefield/gameplay_controller.h"
#include "engine/log.h"
#include "shell/singleton.h"

class TutorialController : public SingletonCore<TutorialController> {
 public:
  void StartHardTut() {
    HardTutStarted = true;
    Debug::Log("Tutorial: guided start");
    gpc()->FirstStart();
  }
  bool HardTutStarted = false;
};
