// The size of the virtual screen the game draws on and receives pointer positions in.
#pragma once

#include "engine/engine.h"
#include "engine/math.h"

// Screen units: 1080 x 1920 portrait by default. The platform layer sets the size; the window backend
// maps window pixels onto it (letterboxed), so pointer positions and draw calls share these units.
class ScreenInfo : public EngineService {
 public:
  explicit ScreenInfo(Engine& /*engine*/) {}

  Vector2 size{1080, 1920};

  // The current engine's screen size.
  static Vector2 Size();
};
