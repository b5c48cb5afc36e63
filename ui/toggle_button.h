// An on/off switch of the settings panel: the knob's look, and the record flag each switch sets.
#pragma once

#include "engine/math.h"
#include "shell/core_behaviour.h"

class Animator;
class Image;
class RectTransform;
class Text;

class ToggleButton : public CoreBehaviour {
 public:
  Animator* Anim = nullptr;  // triggers "ToggleOn", "ToggleOff", "ToggleOnIdle", "ToggleOffIdle"
  bool Toggle = true;
  // The look the animator's states stand for: the knob at one end, the track's colour, the state text.
  RectTransform* Knob = nullptr;
  Image* Track = nullptr;
  Text* TxtState = nullptr;
  float KnobTravel = 60;  // canvas units either side of the middle
  Color OnColor = Color::FromRgb(0x6CC04A);
  Color OffColor = Color::FromRgb(0xB49A7A);

  // A tap: animate to the other state and flip Toggle.
  void OnToggle();
  // Then the switch's own action, with the new state.
  void OnToggleSFX();
  void OnToggleBGM();
  void OnToggleVIB();
  // Shows `state` without animation and takes it as Toggle.
  void OnToggleIdle(bool state);

 private:
  void Trigger(const char* trigger);
  void ShowState();
};
