// The angry booster's panel: plants shoot twice as fast for a while.
#pragma once

#include "ui/booster_panel.h"

class AngryPanel : public BoosterPanel {
 public:
  AngryPanel();
  GameObject* TextAngry = nullptr;  // shown while the booster is not running
  Button* BtnAngryFree = nullptr;
  void OnBuyDone(bool close) override;

 protected:
  int TimeLeft() const override;
  int Stock() const override;
  void UseStock() override;
  void LoadSec() override;
  std::string AddTimeText() const override;
  GameObject* NotRunningLabel() const override { return TextAngry; }
  void ShowMainTimer(int t, const std::string& text) override;

 private:
  TweenHandle TDoubleRichTut;
};
