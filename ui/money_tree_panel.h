// The money tree: offered when gold runs short, it pays half a shop plant's price or three gems for a video.
#pragma once

#include "ui/panel_ui_controller.h"

class AdsFreeGemButtonController;
class Button;
class Text;

class MoneyTreePanel : public PanelUIController {
 public:
  static constexpr int kGemReward = 3;

  Text* TxtCoin = nullptr;
  AdsFreeGemButtonController* GemWatch = nullptr;  // the gem video's cap and cooldown (money-tree counters)
  Button* BtnWatchGold = nullptr;
  Button* BtnClose = nullptr;
  double CoinGet = 0;  // the gold on offer, set at each opening

  // Nothing while the tutorial is on screen.
  void OnOpen();
  void OnWatchGold();
  void OnWatchGem();
  void OnWatchGoldDone();
  void OnWatchGemDone();
};
