// The pieces for handling plants beside the grid: trash can, generator, merge effect and pick-ups.
#pragma once

#include "engine/math.h"

class GameplayController;
class Prefab;

namespace HandlingPrefabs {
inline constexpr Vector3 kTrashCanPosition{2.3f, -6.2f, 0};
inline constexpr Vector3 kGeneratorPosition{-2.3f, -6.2f, 0};

// Builds the trash can (with the trash slot of the hints) and the generator, and wires them and the
// merge effect into the battlefield.
void BuildHandling(GameplayController* field);
const Prefab& MergeEffect();
const Prefab& PickUp();
}  // namespace HandlingPrefabs
