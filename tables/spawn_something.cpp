// Timed pooled effects: spawn a template, optionally under a parent, and hand it back after its lifetime.
#include <cstdint>

#include "engine/game_object.h"
#include "engine/tween.h"
#include "shell/smart_pool.h"
#include "tables/game_play_resource.h"

GameObject* GamePlayResource::SpawnSomething(const Prefab* templ, Vector3 position, float rotation,
                                             float lifetime, GameObject* parent, bool reset) {
  auto* pool = Quorvane::Tools::SmartPool::Instance();
  GameObject* object = pool->Spawn(templ, position, rotation);
  if (!object) return nullptr;
  if (parent) object->transform().SetParent(&parent->transform(), true);
  if (reset) {
    object->transform().SetLocalPosition({0, 0, 0});
    object->transform().SetLocalScale({1, 1, 1});
  }
  // Aimed at the pool, which outlives its copies. A copy handed back early and spawned again keeps its
  // new life; one that went to the pool with a parent (its life ended with the parent's) is taken back.
  const uint32_t life = object->generation();
  Quorvane::Tools::Pool* owner = pool->PoolOf(templ);
  Tween::DelayedCall(
      lifetime,
      [object, pool, owner, life] {
        if (owner && owner->IsParked(object)) return;
        if (object->generation() == life || !object->activeInHierarchy()) pool->Despawn(object);
      },
      true)
      .SetTarget(pool->Container());
  return object;
}
