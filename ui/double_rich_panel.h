// The double-gold booster's panel: kills and rewards pay twice for a while.
#pragma once

#include "ui/booster_panel.h"

class DoubleRichPanel : public BoosterPanel {
 public:
  DoubleRichPanel();
  GameObject* TextDoubleRich = nullptr;  // shown while the booster is not running
  Button* BtnDoubleRichFree = nullptr;
  void OnBuyDone(bool close) override;

 protected:
  int TimeLeft() const override;
  int Stock() const override;
  void UseStock() override;
  void LoadSec() override;
  std::string AddTimeText() const override;
  GameObject* NotRunningLabel() const override { return TextDoubleRich; }
  void ShowMainTimer(int t, const std::string& text) override;
};
