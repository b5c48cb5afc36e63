// The stage-won panel. Its screen arrives with the result panels; until then the request is logged.
#pragma once

#include <string>

#include "engine/log.h"
#include "shell/singleton.h"

class ClaimWinPanel : public SingletonCore<ClaimWinPanel> {
 public:
  double Reward = 0;
  int Stage = -1;
  void SetupData(double reward, int stage) {
    Reward = reward, Stage = stage;
    Debug::Log("Win panel: stage " + std::to_string(stage + 1) + ", reward " + std::to_string(reward));
  }
};
