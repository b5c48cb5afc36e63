// The first-run tutorial. Its steps arrive with their own change; until then starting it only marks that
// the battlefield handed over (no stage starts, as for a new player).
#pragma once

#include "engine/log.h"
#include "shell/singleton.h"

class TutorialController : public SingletonCore<TutorialController> {
 public:
  void StartHardTut() {
    HardTutStarted = true;
    Debug::Log("Tutorial: guided start");
  }
  bool HardTutStarted = false;
};
