// The gem shop: its free-gems video button works only with a network connection.
#pragma once

#include "ui/panel_ui_controller.h"

class Button;
class GemShopHandler;

class ShopPanel : public PanelUIController {
 public:
  Button* BtnGemWatch = nullptr;
  GemShopHandler* Handler = nullptr;  // pays the free gems after the video

  void OnOpen();
};
