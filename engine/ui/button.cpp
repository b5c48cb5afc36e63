// Button clicks, disabled presses and the tint of its graphic.
#include "engine/ui/button.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

void Button::OnPointerDown(const PointerEventData& /*data*/) {
  pressed_ = IsInteractable();
  inside_ = true;
  ApplyLook();
}

void Button::OnPointerUp(const PointerEventData& /*data*/) {
  pressed_ = false;
  ApplyLook();
}

void Button::OnPointerClick(const PointerEventData& /*data*/) {
  if (IsInteractable())
    onClick.Invoke();
  else
    onPressedWhileDisabled.Invoke();
}

void Button::OnPointerEnter(const PointerEventData& /*data*/) {
  inside_ = true;
  ApplyLook();
}

void Button::OnPointerExit(const PointerEventData& /*data*/) {
  inside_ = false;
  ApplyLook();
}

void Button::OnEnable() {
  ApplyLook();
}

void Button::OnDisable() {
  pressed_ = false;
  inside_ = false;
  ApplyLook();
}

// interactable and the groups above are plain fields, so their changes are picked up here.
void Button::LateUpdate() {
  ApplyLook();
}

void Button::ApplyLook() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();  // found once: this runs every frame
  Graphic* g = targetGraphic;
  if (!g) return;
  bool disabled = isActiveAndEnabled() && !(interactable && CanvasGroup::InteractableAt(gameObject()));
  g->SetStateTint(disabled ? disabledColor : isPressed() ? pressedColor : normalColor);
}
