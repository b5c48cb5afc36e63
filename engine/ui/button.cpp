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

// interactable and the groups above are plain fields: while enabled, the graphic reads the look from
// here whenever it is asked, and a disabled button leaves its last look behind.
void Button::OnEnable() {
  ApplyLook();
  if (targetGraphic_) targetGraphic_->FollowTint(this);
}

// The graphic let go keeps the look it had.
void Button::SetTargetGraphic(Graphic* graphic) {
  if (graphic == targetGraphic_) return;
  if (targetGraphic_) targetGraphic_->FollowTint(nullptr);
  targetGraphic_ = graphic;
  if (!isActiveAndEnabled()) return;
  ApplyLook();
  if (targetGraphic_) targetGraphic_->FollowTint(this);
}

void Button::OnDisable() {
  pressed_ = false;
  inside_ = false;
  ApplyLook();
  if (targetGraphic_) targetGraphic_->FollowTint(nullptr);
}

Color Button::LookTint() const {
  bool disabled = isActiveAndEnabled() && !(interactable && CanvasGroup::InteractableAt(gameObject()));
  return disabled ? disabledColor : isPressed() ? pressedColor : normalColor;
}

void Button::ApplyLook() {
  if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
  if (targetGraphic_) targetGraphic_->SetStateTint(LookTint());
}
