// The game's standard button: the button sound and a squeeze on press, a grey look when not usable.
#pragma once

#include "engine/event.h"
#include "engine/pointer_events.h"
#include "shell/core_behaviour.h"

class Button;
class GameObject;
class Image;
struct Material;

// Sits on the object of an engine Button.
class ScaleButton : public CoreBehaviour,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IPointerClickHandler {
 public:
  static constexpr float kPressedScale = 0.9f;

  bool isNotScale = false;  // no squeeze on press
  Button* Btn = nullptr;    // found on the object when not set
  Image* Img = nullptr;     // found on the object when not set
  GameObject* Noti = nullptr;
  Event<> DisableAction;             // a tap while not usable
  bool Disable = false;              // grey look, usability unchanged
  const Material* MtGrey = nullptr;  // the shared grey material

  bool interactable() const;
  void SetInteractable(bool usable);
  void SetDisable();
  void SetEnable();
  void ShowNoti(bool shown);

  void Awake() override;
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;

 private:
  void FindParts();
};
