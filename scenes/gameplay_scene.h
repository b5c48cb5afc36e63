// Builds the "Gameplay" scene: camera, battlefield grid, the player store and the pool.
#pragma once

class Scene;

void BuildGameplayScene(Scene& scene);
