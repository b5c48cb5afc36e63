// What the battlefield announces to the screens above it; the scene connects the listeners.
#pragma once

#include <string>

#include "engine/math.h"

// The banners across the battlefield.
enum class FieldBanner { WaveCleared, Defeat };

// The chapter change, in the order it happens behind its cloud.
enum class ChapterChangeStep { CloudIn, NewGround, CloudOut };

// Gold a zombie paid where it fell; the main screen flies it in and shows the "+gold" text.
struct GoldEarned {
  double Amount = 0;
  Vector3 At;        // world position the coins fly from
  bool Show = true;  // fly a coin stack
  Vector3 TextAt;    // world position of the floating text
};

// Fast generation as the main screen and its panel show it.
struct FastGenDisplay {
  bool Active = false;   // ring and time shown, icon and button text hidden
  float Ring = 0;        // the ring's fill, 0 to 1
  std::string TimeLeft;  // "mm:ss"
  std::string PanelTimeLeft;
  float PanelBarWidth = 0;  // at most 690
};
