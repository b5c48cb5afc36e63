// A drawing material: for now only whether it desaturates what is drawn with it (the grey look).
#pragma once

#include <string>

// Owned by whoever made it (usually the game's resource holder); graphics point at it.
struct Material {
  std::string name;
  bool grey = false;
};
