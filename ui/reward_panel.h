// A list of boosters and gems paid with one claim: key milestones, gifts and other rewards.
#pragma once

#include <string>

#include "engine/tween.h"
#include "ui/panel_ui_controller.h"

class Button;
class GameObject;
class Text;
class UIController;

class RewardPanel : public PanelUIController {
 public:
  Text* TxtTitle = nullptr;
  GameObject *GOAB = nullptr, *GOFG = nullptr, *GOAM = nullptr, *GODR = nullptr, *GOGem = nullptr;
  Text *TxtAB = nullptr, *TxtFG = nullptr, *TxtAM = nullptr, *TxtDR = nullptr, *TxtGem = nullptr;
  Button* BtnClaim = nullptr;
  int AB = 0, FG = 0, AM = 0, DR = 0, Gem = 0;

  void SetupData(int ab, int fg, int am, int dr, int gem, const std::string& title);
  void OnClaim();
  // After a pay-out: the booster badges and the feature buttons redrawn a second of game time later, once
  // the game has resumed; `handle` keeps one refresh pending at a time.
  static void RefreshButtonsLater(TweenHandle& handle, UIController* ui);

 private:
  bool claimed_ = false;  // one payment per opening
  TweenHandle TRefresh;
};
