// The fast-generation booster's panel: plants come every two seconds for a while.
#pragma once

#include <string>

#include "engine/tween.h"
#include "ui/panel_ui_controller.h"

class AdsButtonController;
class Button;
class GameObject;
class Image;
class Text;

class FastGenPanel : public PanelUIController {
 public:
  static constexpr int kGemPrice = 4;

  Image* ImgProcess = nullptr;    // the battlefield sets its width
  Text* TxtTimeLeft = nullptr;    // written by the battlefield
  GameObject* NotFree = nullptr;  // the video and gem buttons
  Button* BtnFree = nullptr;
  GameObject* GOEffectUse = nullptr;
  Text* TxtUnlock = nullptr;
  Text* TxtAddTime = nullptr;
  ::AdsButtonController* AdsButtonController = nullptr;  // found among the children when empty
  Button* BtnWatch = nullptr;
  Button* BtnBuy = nullptr;
  Button* BtnClose = nullptr;

  void Awake() override;
  // The main-screen button, a daily mission's action and the lose panel: a held booster is used at once.
  void OnOpenNotFree();
  // The tutorial: one use for nothing.
  void OnOpenFree();
  void OnOpen();
  void OnWatch(bool eventsend);
  void OnBuy();
  void OnBuyVideoDone();
  void OnBuyDone(bool close);
  // The battlefield's countdown text and bar width for this panel.
  void ShowTimeLeft(const std::string& text, float barWidth);
  int Sec() const { return sec; }

 private:
  int sec = 0;
  int totalsec = 0;
  TweenHandle TEffectUse, TShowAutoMergeTut, TAutoMergeTut;
};
