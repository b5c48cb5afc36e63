// The shared instance slot behind every singleton base: found, or made, on demand.
#pragma once

#include <string>
#include <typeinfo>

#include "engine/engine.h"
#include "engine/handle.h"
#include "engine/type_name.h"

namespace Quorvane::Tools {

// One slot per concrete type. The slot holds a weak handle, so a destroyed instance (or one from an
// earlier engine context) reads as missing and the next lookup finds or makes a new one.
template <class T>
struct SingletonSlot {
  static Handle<Component>& Stored() {
    static Handle<Component> stored;
    return stored;
  }
  static T* Get() { return static_cast<T*>(Stored().Get()); }
  static void Set(T* instance) { Stored() = instance ? instance->handle() : Handle<Component>(); }

  // Stored instance, else the first active one in the loaded scenes, else a bare one on a new object.
  static T* Instance(bool hideCreated = false) {
    if (T* stored = Get()) return stored;
    if (T* found = Engine::Current().FindObjectOfType<T>()) {
      Set(found);
      return found;
    }
    GameObject* object = GameObject::Create(TypeNameOf(typeid(T), /*unqualified=*/true));
    object->hideAndDontSave = hideCreated;
    T* created = object->AddComponent<T>();
    if (!Get()) Set(created);
    return created;
  }
};

}  // namespace Quorvane::Tools
