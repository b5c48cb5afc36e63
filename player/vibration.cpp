// Vibration behind the player's switch; the platform layer does the shaking.
#include "player/vibration.h"

#include "engine/platform/platform.h"
#include "player/data_manager.h"
#include "shell/core_behaviour.h"

void Vibration::Vibrate(int milliseconds) {
  // The switch is read at each call, so the settings toggle needs no hook of its own.
  if (!CoreBehaviour::dm()->GD.VIBOn) return;
  Platform::Vibrate(milliseconds);
}
