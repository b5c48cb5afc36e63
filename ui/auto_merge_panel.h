// The auto-merge booster's panel: equal plants merge by themselves for a while.
#pragma once

#include "ui/booster_panel.h"

class AutoMergePanel : public BoosterPanel {
 public:
  AutoMergePanel();
  GameObject* TextAutoMerge = nullptr;  // shown while the booster is not running, once unlocked
  Button* BtnAutoMergeFree = nullptr;
  void OnBuyDone(bool close) override;

 protected:
  int TimeLeft() const override;
  int Stock() const override;
  void UseStock() override;
  void LoadSec() override;
  std::string AddTimeText() const override;
  GameObject* NotRunningLabel() const override { return TextAutoMerge; }
  void ShowMainTimer(int t, const std::string& text) override;
};
