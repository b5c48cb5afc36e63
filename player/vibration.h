// The phone's vibrator as the game uses it: silent while the player has switched vibration off.
#pragma once

class Vibration {
 public:
  // Vibrates for `milliseconds` when the record's vibration switch (VIBOn) is on; otherwise nothing.
  static void Vibrate(int milliseconds);
};
