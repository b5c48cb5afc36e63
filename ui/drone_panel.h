// The flying drone's offer: four plants delivered to the grid, for 3 gems or a rewarded video.
#pragma once

#include "ui/panel_ui_controller.h"

class AdsButtonController;
class Button;
class Text;

class DronePanel : public PanelUIController {
 public:
  static constexpr int kGemPrice = 3;
  static constexpr int kPlants = 4;

  Button* BtnGem = nullptr;
  Button* BtnVideo = nullptr;                // shown only while a rewarded video is ready
  AdsButtonController* AdsButton = nullptr;  // the video button's cap; found among the children
  Button* BtnClose = nullptr;
  Text* TxtPrice = nullptr;

  void OnOpen();
  void OnBuyGem();
  void OnBuyVideo();
  void OnClose() override;

 private:
  void OnBuyDone();
};
