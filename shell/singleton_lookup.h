// The shared instance slot behind every singleton base: found on demand; made only for the kinds that
// make themselves.
#pragma once

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/engine.h"
#include "engine/handle.h"
#include "engine/log.h"
#include "engine/type_name.h"

namespace Quorvane::Tools {

// A controller was asked for that the scene did not build: a wiring mistake, never papered over.
class MissingController : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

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

  // Stored instance, else the first active one in the loaded scenes.
  static T* Find() {
    if (T* stored = Get()) return stored;
    if (T* found = Engine::Current().FindObjectOfType<T>()) {
      Set(found);
      return found;
    }
    return nullptr;
  }

  // As Find; none is an error (logged, and thrown to the caller's frame callback).
  static T* Instance() {
    if (T* found = Find()) return found;
    const std::string name = TypeNameOf(typeid(T), /*unqualified=*/true);
    Debug::LogError("Missing controller: " + name + " is not in the scene");
    throw MissingController("no " + name + " in the scene");
  }

  // As Find, else a bare one on a new object: for the kinds that make themselves.
  static T* InstanceOrCreate(bool hideCreated) {
    if (T* found = Find()) return found;
    GameObject* object = GameObject::Create(TypeNameOf(typeid(T), /*unqualified=*/true));
    object->hideAndDontSave = hideCreated;
    T* created = object->AddComponent<T>();
    if (!Get()) Set(created);
    return created;
  }
};

}  // namespace Quorvane::Tools
