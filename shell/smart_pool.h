// The object pool: every frequent object (plants, zombies, bullets, effects, pick-ups) is spawned from a
// prefab's pool and handed back, never destroyed by game code.
#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/prefab.h"
#include "shell/singleton.h"

namespace Quorvane::Tools {

// Implemented by the component that sets a spawned copy up again.
struct ISpawnable {
  virtual ~ISpawnable() = default;
  virtual void OnSpawn() = 0;
};

// The copies of one prefab: how many were made, and the parked ones (last parked on top).
class Pool {
 public:
  Pool(const Prefab* templ, int initialCapacity);

  int nextId = 0;
  std::vector<Handle<GameObject>> inactive;
  const Prefab* template_ = nullptr;

  GameObject* Spawn(Vector3 position, float rotation);
  // Parks the object unless it is parked already, then deactivates it.
  void Despawn(GameObject* object);
  bool IsParked(const GameObject* object) const;
};

// Added by the pool to every copy it makes; no other code adds it.
class PoolIdentify : public Component {
 public:
  Pool* pool = nullptr;
};

class SmartPool : public Singleton<SmartPool> {
 public:
  static constexpr int DEFAULT_POOL_SIZE = 5;

  // Creates the template's pool with that stack capacity, if there is a template and no pool yet.
  void Init(const Prefab* templ, int initialCapacity);
  // Leaves `count` parked copies waiting.
  void Preload(const Prefab* templ, int count);
  void PreloadResource(std::string_view folder, int count);
  // An active, unparented copy at the given place: a parked one if any, else a new one.
  GameObject* Spawn(const Prefab* templ, Vector3 position, float rotation = 0);
  // Parks a copy under the container; an object made elsewhere is only deactivated.
  void Despawn(GameObject* object);

  GameObject* Container() { return &gameObject(); }
  // Copies made by every pool so far: flat once play has warmed up.
  int CopiesMade() const;
  Pool* PoolOf(const Prefab* templ);

 private:
  std::map<const Prefab*, std::unique_ptr<Pool>> pools;
};

}  // namespace Quorvane::Tools
