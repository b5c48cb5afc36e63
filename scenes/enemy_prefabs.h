// The zombie's prefab and the effects of its life: the floating damage number and the death burst.
#pragma once

class GameplayController;
class Prefab;

namespace EnemyPrefabs {
const Prefab& Enemy();
const Prefab& TextDamage();
const Prefab& DieEffect();
// Gives the field its zombie path and zombie template.
void SetUpField(GameplayController* field);
}  // namespace EnemyPrefabs
