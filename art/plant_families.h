// The ten plant families, one per band of seven levels, each drawn in its own silhouette and character.
#pragma once

#include <array>

#include "art/pen.h"

namespace Art {

constexpr int kPlantRanks = 7;  // levels per family

// What a family painter is handed: the level's trail colour (an accent only), the rank 0..6 within the
// family, the size factor that grows with it, and the animation time (seconds).
struct PlantLook {
  Color accent;
  int rank = 0;
  float size = 1;
  float time = 0;
};

// Draws in the pen's local units, feet at the origin, y up; stays within about 0.85 either side and 1.6 up.
using PlantFamilyPainter = void (*)(Pen& pen, const PlantLook& look);

// Sprout, bulb, cactus, mushroom, sunflower, snapper, crystal, fire, frost, royal.
const std::array<PlantFamilyPainter, 10>& PlantFamilies();

}  // namespace Art
