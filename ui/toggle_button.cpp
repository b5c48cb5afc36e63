// The settings switches: each tap flips the switch, writes the record's flag and applies it.
#include "ui/toggle_button.h"

#include "engine/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "player/data_manager.h"
#include "shell/sound_controller.h"

void ToggleButton::Trigger(const char* trigger) {
  if (Anim) Anim->SetTrigger(trigger);
}

void ToggleButton::ShowState() {
  if (Knob) Knob->SetAnchoredPosition({Toggle ? KnobTravel : -KnobTravel, 0});
  if (Track) Track->color = Toggle ? OnColor : OffColor;
  if (TxtState) {
    TxtState->text = Toggle ? "ON" : "OFF";
    // The word sits on the free side of the track, away from the knob.
    if (auto* rect = TxtState->gameObject().GetComponent<RectTransform>())
      rect->SetAnchoredPosition({Toggle ? -KnobTravel * 0.8f : KnobTravel * 0.8f, 0});
  }
}

void ToggleButton::OnToggle() {
  Trigger(Toggle ? "ToggleOff" : "ToggleOn");
  Toggle = !Toggle;
  ShowState();
}

void ToggleButton::OnToggleSFX() {
  dm()->GD.SFXOn = Toggle;
  sc()->MuteSound(!Toggle);
}

void ToggleButton::OnToggleBGM() {
  dm()->GD.BGMOn = Toggle;
  sc()->MuteBGM(!Toggle);
}

void ToggleButton::OnToggleVIB() {
  dm()->GD.VIBOn = Toggle;
}

void ToggleButton::OnToggleIdle(bool state) {
  Trigger(state ? "ToggleOnIdle" : "ToggleOffIdle");
  Toggle = state;
  ShowState();
}
