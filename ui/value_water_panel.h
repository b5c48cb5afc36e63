// The small shop that sells water for gems when the lab runs short.
#pragma once

#include "ui/panel_ui_controller.h"

class ValueWaterPanel : public PanelUIController {
 public:
  static constexpr int kCheapWater = 20;  // the small pack, at its own price
  static constexpr int kCheapPrice = 10;
  static constexpr int kPrice = 20;

  // The pack buttons pass their amount of water.
  void OnBuyWater(int water);
  static int Price(int water) { return water == kCheapWater ? kCheapPrice : kPrice; }
};
