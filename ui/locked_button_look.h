// The shared look and answer of a main-screen button that opens at a later stage: greyed, a padlock and
// the unlock text on a dark plate on the button, and a notice when it is pressed.
#pragma once

#include <string>
#include <vector>

#include "shell/core_behaviour.h"

class Button;
class GameObject;
class Graphic;
struct Material;

class LockedButtonLook : public CoreBehaviour {
 public:
  Button* Btn = nullptr;
  GameObject* GOPadlock = nullptr;  // the padlock and the plate the unlock text sits on
  std::vector<Graphic*> Greyed;     // the button's own graphics, greyed while locked
  const Material* Grey = nullptr;
  std::string Notice;  // shown by a press while locked; empty when the button has its own answer

  bool Locked() const { return locked_; }
  // Locked, the button is kept non-interactable; unlocking gives back only what the lock took, so a
  // button another part disabled stays disabled.
  void SetLocked(bool locked, std::string notice = "");

  void Awake() override;

 private:
  void OnPressedWhileDisabled();

  bool locked_ = false;
  bool disabledByLock_ = false;
};
