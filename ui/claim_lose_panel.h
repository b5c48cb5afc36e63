// The stage-lost panel. Its screen arrives with the result panels; until then it logs the request and
// does to the record and the stage what its claim would.
#pragma once

#include <string>

#include "battlefield/gameplay_controller.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "player/data_manager.h"
#include "shell/singleton.h"
#include "shell/sound_controller.h"

class ClaimLosePanel : public SingletonCore<ClaimLosePanel> {
 public:
  double Gold = 0;
  TweenHandle TRestart;
  void SetupData(double gold) {
    Gold = gold;
    Debug::Log("Lose panel: gold " + std::to_string(gold));
    // A lost boss sends the player back to the stage before it.
    if (dm()->CurrentStage() % 5 == 4) dm()->SetCurrentStage(dm()->CurrentStage() - 1);
    TRestart.Kill();
    TRestart = Tween::DelayedCall(1.0f, [] {
      gpc()->RestartStage();
      sc()->PlayBGM("BGM1");
      sc()->StopWarning();
    });
    TRestart.SetTarget(&gameObject());
  }
};
