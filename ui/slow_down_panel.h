// The slow-down booster's panel: zombies walk at half speed for a minute a use.
#pragma once

#include "ui/booster_panel.h"

class SlowDownPanel : public BoosterPanel {
 public:
  static constexpr int kSec = 60;        // added per use
  static constexpr int kTotalSec = 300;  // the cap on what is left

  SlowDownPanel();
  GameObject* TextSlowDown = nullptr;  // shown while the booster is not running, once unlocked
  Button* BtnSlowDownFree = nullptr;
  void OnBuyDone(bool close) override;

 protected:
  int TimeLeft() const override;
  int Stock() const override;
  void UseStock() override;
  void LoadSec() override;
  std::string AddTimeText() const override;
  GameObject* NotRunningLabel() const override { return TextSlowDown; }
  void ShowMainTimer(int t, const std::string& text) override;
};
