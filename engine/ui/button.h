// A pressable interface button: click event, a disabled-press action, and pressed/disabled looks.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/pointer_events.h"

class Graphic;

// Needs a graphic that the pointer can hit on its object or below it. A click (press and release on the
// button without a drag) runs onClick while interactable, and onPressedWhileDisabled while not.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
 public:
  bool interactable = true;
  Event<> onClick;
  Event<> onPressedWhileDisabled;

  // Tinted for the pressed and disabled looks; null: the graphic on the button's object.
  Graphic* targetGraphic() const { return targetGraphic_; }
  void SetTargetGraphic(Graphic* graphic);
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Interactable, active and enabled, and no transparency group above says otherwise.
  bool IsInteractable() const;
  // Held down by the pointer, which is still over it.
  bool isPressed() const { return pressed_ && inside_; }
  // The tint its state gives the target graphic now: disabled, pressed or normal.
  Color LookTint() const;

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;
  void OnPointerEnter(const PointerEventData& data) override;
  void OnPointerExit(const PointerEventData& data) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ApplyLook();

  Graphic* targetGraphic_ = nullptr;
  bool pressed_ = false;
  bool inside_ = false;
};
