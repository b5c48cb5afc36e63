// Draws the demo mediation service's full-screen sponsored card and its banner strip.
#pragma once

#include "engine/component.h"

class Button;
class DemoMediationService;
class GameObject;
class Text;

class AdCardView : public Component {
 public:
  DemoMediationService* Service = nullptr;
  GameObject* GOCard = nullptr;
  Text* TxtTitle = nullptr;
  Text* TxtCountdown = nullptr;
  Button* BtnClose = nullptr;  // closes a finished card
  Button* BtnSkip = nullptr;   // leaves a rewarded card early, for nothing
  GameObject* GOBanner = nullptr;

  void Update() override;
};
