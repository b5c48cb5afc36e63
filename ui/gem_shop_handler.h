// The free-gem entry: a video pays a few gems through the double-gem offer.
#pragma once

#include "shell/core_behaviour.h"

class AdsFreeGemButtonController;
class DoubleGemPanel;

class GemShopHandler : public CoreBehaviour {
 public:
  AdsFreeGemButtonController* FreeGemButton = nullptr;  // the free-gem button on screen, re-checked after
  DoubleGemPanel* PanelDoubleGem = nullptr;

  void OnWatch();
  void OnWatchDone();
  // The unusable watch button's press.
  void ShowDisable();
};
