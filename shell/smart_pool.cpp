// Pool spawn and despawn: copy naming, reuse, parking under the container, new lives for handles.
#include "shell/smart_pool.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace Quorvane::Tools {

namespace {
// The memo of types for the lookups below: every kind of pooled object passes them, more kinds than the
// default memo holds, and each one it forgets costs a full cast.
constexpr size_t kPooledTypes = 32;
}  // namespace

// Keeps one stack of parked copies per prefab and hands those out before instantiating new ones.
// SmartPool finds the pool by template on spawn and through the copy's PoolIdentify on despawn, so
// callers hand back a copy without naming its prefab. The stacks hold weak handles, while the
// container object is the parent of the waiting copies.
Pool::Pool(const Prefab* templ, int initialCapacity) : template_(templ) {
  inactive.reserve(static_cast<size_t>(std::max(0, initialCapacity)));
}

GameObject* Pool::Spawn(Vector3 position, float rotation) {
  GameObject* object = nullptr;
  while (!inactive.empty() && !object) {
    object = inactive.back().Get();  // a copy destroyed by other code reads as empty and is skipped
    inactive.pop_back();
  }
  if (!object) {
    object = template_->Instantiate(position, rotation);
    int id = nextId++;
    object->SetName(template_->name() + (id < 10 ? "_0" : "_") + std::to_string(id));
    object->AddComponent<PoolIdentify>()->pool = this;
  }
  if (auto* spawnable = object->GetComponent<ISpawnable, kPooledTypes>()) spawnable->OnSpawn();
  object->transform().SetParent(nullptr, true);
  object->transform().SetPosition(position);
  object->transform().SetRotation(rotation);
  object->SetActive(true);
  return object;
}

bool Pool::IsParked(const GameObject* object) const {
  return std::any_of(inactive.begin(), inactive.end(),
                     [&](const Handle<GameObject>& h) { return h.Get() == object; });
}

void Pool::Despawn(GameObject* object) {
  // A second handle on the stack would let two later spawns hand out the same object.
  if (!IsParked(object)) {
    object->BeginNewLife();  // its tweens and delayed calls end here: none reaches the next life
    inactive.push_back(object->handle());
  }
  object->SetActive(false);
}

void SmartPool::Init(const Prefab* templ, int initialCapacity) {
  if (!templ || pools.count(templ)) return;
  pools.emplace(templ, std::make_unique<Pool>(templ, initialCapacity));
}

int SmartPool::CopiesMade() const {
  int total = 0;
  for (const auto& [templ, pool] : pools) total += pool->nextId;
  return total;
}

Pool* SmartPool::PoolOf(const Prefab* templ) {
  auto it = pools.find(templ);
  return it == pools.end() ? nullptr : it->second.get();
}

void SmartPool::Preload(const Prefab* templ, int count) {
  Init(templ, count);
  std::vector<GameObject*> copies;
  // All copies are spawned before one is parked; parking each at once would let the next Spawn
  // reuse it, leaving one copy.
  for (int i = 0; i < count; ++i) copies.push_back(Spawn(templ, {}, 0));
  for (GameObject* copy : copies) Despawn(copy);
}

void SmartPool::PreloadResource(std::string_view folder, int count) {
  for (const Prefab* templ : Engine::Current().GetResources().LoadAllPrefabs(folder)) Preload(templ, count);
}

GameObject* SmartPool::Spawn(const Prefab* templ, Vector3 position, float rotation) {
  if (!templ) {
    Debug::LogError("SmartPool.Spawn called without a template");
    return nullptr;
  }
  // Does nothing when the pool exists, so a capacity chosen by Preload stands.
  Init(templ, DEFAULT_POOL_SIZE);
  return PoolOf(templ)->Spawn(position, rotation);
}

void SmartPool::Despawn(GameObject* object) {
  if (!object) return;
  auto* identify = object->GetComponent<PoolIdentify, kPooledTypes>();
  if (!identify || !identify->pool) {
    object->SetActive(false);
    return;
  }
  object->transform().SetParent(&Container()->transform(), true);
  identify->pool->Despawn(object);
}

}  // namespace Quorvane::Tools
