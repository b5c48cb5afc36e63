// Instantiating a prefab inside a construction scope.
#include "engine/prefab.h"

#include "engine/engine.h"

// Creates and places the root, then lets the builder fill it in.
GameObject* Prefab::Instantiate(Vector3 position, float rotation, GameObject* parent) const {
  // Declared first, so it ends only after the builder has run.
  ConstructionScope scope;
  GameObject* object = GameObject::Create(name_, parent);
  object->transform().SetPosition(position);
  object->transform().SetRotation(rotation);
  if (build_) build_(*object);
  return object;
}
