// Locked-button look: material, padlock, fading and the press notice, switched together.
#include "ui/locked_button_look.h"

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "ui/notice_ui.h"

// Switches a button between its locked and normal look and answers presses made while it is
// disabled. That answer depends on Awake having run with Btn set.
void LockedButtonLook::Awake() {
  if (Btn) Btn->onPressedWhileDisabled.AddListener(this, [this] { OnPressedWhileDisabled(); });
}

void LockedButtonLook::SetLocked(bool locked, std::string notice) {
  Notice = std::move(notice);
  // Locking twice finds the button already disabled and leaves disabledByLock_ as it was, so a
  // later unlock still gives the button back.
  if (Btn && locked && Btn->interactable) {
    disabledByLock_ = true;
    Btn->interactable = false;
  } else if (Btn && !locked && disabledByLock_) {
    Btn->interactable = true;
  }
  if (!locked) disabledByLock_ = false;
  locked_ = locked;
  for (Graphic* graphic : Greyed)
    if (graphic) graphic->material = locked ? Grey : nullptr;
  if (GOPadlock) GOPadlock->SetActive(locked);
}

void LockedButtonLook::OnPressedWhileDisabled() {
  if (locked_ && !Notice.empty()) nu()->ShowNotice(Notice);
}
