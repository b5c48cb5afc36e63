// Press feedback and the usable / grey states of the standard button.
#include "ui/scale_button.h"

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "shell/sound_controller.h"

// Handles a button's press feedback and keeps its two kinds of grey apart. SetInteractable changes
// both usability and material, while SetDisable and SetEnable change only the look and the Disable
// flag, so a button greyed that way still takes presses. Pointer handlers ask the engine button,
// and without one the button counts as not usable.
void ScaleButton::FindParts() {
  if (!Btn) Btn = gameObject().GetComponent<Button>();
  if (!Img) Img = gameObject().GetComponent<Image>();
}

void ScaleButton::Awake() {
  FindParts();
}

bool ScaleButton::interactable() const {
  return Btn && Btn->IsInteractable();
}

void ScaleButton::SetInteractable(bool usable) {
  // Looked up here as well, so a call made before Awake still reaches the button and image.
  FindParts();
  if (Btn) Btn->interactable = usable;
  if (Img) Img->material = usable ? nullptr : MtGrey;
}

void ScaleButton::SetDisable() {
  Disable = true;
  if (Img) Img->material = MtGrey;
}

void ScaleButton::SetEnable() {
  Disable = false;
  if (Img) Img->material = nullptr;
}

void ScaleButton::ShowNoti(bool shown) {
  if (Noti) Noti->SetActive(shown);
}

void ScaleButton::OnPointerDown(const PointerEventData&) {
  if (!interactable()) return;
  sc()->PlayButtonSound();
  if (!isNotScale) transform().SetLocalScale({kPressedScale, kPressedScale, 1});
}

void ScaleButton::OnPointerUp(const PointerEventData&) {
  // Restores the size without asking for usability; a button switched off while held would
  // otherwise stay squeezed.
  if (!isNotScale) transform().SetLocalScale({1, 1, 1});
}

void ScaleButton::OnPointerClick(const PointerEventData&) {
  if (!interactable()) DisableAction.Invoke();
}
