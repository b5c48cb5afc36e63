// The free-gem offer: claim the gems, or watch a second video to double them.
#pragma once

#include "engine/routine.h"
#include "ui/panel_ui_controller.h"

class Button;
class Text;

class DoubleGemPanel : public PanelUIController {
 public:
  Text* TxtGem = nullptr;
  Button* BtnClaim = nullptr;
  Button* BtnWatch = nullptr;
  int GemEarn = 0;  // gems on offer

  void SetupData(int gems);
  void OnClaim();
  void OnWatch();
  void OnWatchDone();
  void OnClose() override;

 private:
  void SetButtons(bool usable);
  Routine IDouble();
};
