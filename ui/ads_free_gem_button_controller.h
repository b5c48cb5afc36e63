// A free-gem video button: usable for a few videos in a row, then a cooldown with its countdown.
#pragma once

#include "engine/routine.h"
#include "shell/core_behaviour.h"

class Button;
class GameObject;
class Text;

class AdsFreeGemButtonController : public CoreBehaviour {
 public:
  Text* TxtTime = nullptr;
  Text* TxtGemGet = nullptr;          // may be absent
  GameObject* GOTextName = nullptr;   // shown only while a free video is available; may be absent
  GameObject* GOTextName2 = nullptr;  // likewise
  Button* BtnWatch = nullptr;
  bool UIMain = false;       // the main screen's button: GOTextName stays as it is
  bool InMoneyTree = false;  // counts with the money tree's counters instead of the shop's
  RoutineHandle CCountDown;

  void Check();
  void OnEnable() override { Check(); }

 private:
  Routine ICountDown();
  int Count() const;
  int& Cooldown() const;
};
