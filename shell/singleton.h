// The four singleton bases: scene singletons (newest wins) and two kinds that survive scene loads.
#pragma once

#include <vector>

#include "engine/engine.h"
#include "engine/time.h"
#include "shell/core_behaviour.h"
#include "shell/singleton_lookup.h"

// Scene controller base: the component that woke last is the instance; duplicates are left alone.
template <class T>
class SingletonCore : public CoreBehaviour {
 public:
  static T* Instance() { return Quorvane::Tools::SingletonSlot<T>::Instance(); }
  // The instance, or null where the scene has none (yet): for callers to whom absence is normal.
  static T* Find() { return Quorvane::Tools::SingletonSlot<T>::Find(); }

 protected:
  void OnBeforeAwake() override { Quorvane::Tools::SingletonSlot<T>::Set(static_cast<T*>(this)); }
};

namespace Quorvane::Tools {

// As SingletonCore, for engine components that are not game behaviours.
template <class T>
class Singleton : public Component {
 public:
  static T* Instance() { return SingletonSlot<T>::Instance(); }

 protected:
  void OnBeforeAwake() override { SingletonSlot<T>::Set(static_cast<T*>(this)); }
};

// Survives scene loads; the first instance stays and any later one destroys its own object.
template <class T>
class PersistentSingleton : public Component {
 public:
  static T* Instance() { return SingletonSlot<T>::InstanceOrCreate(/*hideCreated=*/false); }
  bool _enabled = false;

 protected:
  void OnBeforeAwake() override {
    T* stored = SingletonSlot<T>::Get();
    if (!stored) {
      SingletonSlot<T>::Set(static_cast<T*>(this));
      Engine::Current().Scenes().DontDestroyOnLoad(&gameObject());
      _enabled = true;
    } else if (stored != this) {
      GameObject::Destroy(&gameObject());
    }
  }
};

// Survives scene loads; the newest stays and destroys every older instance.
template <class T>
class PersistentHumbleSingleton : public Component {
 public:
  static T* Instance() { return SingletonSlot<T>::InstanceOrCreate(/*hideCreated=*/true); }
  float InitializationTime = 0;

 protected:
  void OnBeforeAwake() override {
    InitializationTime = static_cast<float>(Time::time());
    Engine::Current().Scenes().DontDestroyOnLoad(&gameObject());
    for (T* other : Engine::Current().FindObjectsOfType<T>())
      if (other != this && other->InitializationTime < InitializationTime)
        GameObject::Destroy(&other->gameObject());
    if (!SingletonSlot<T>::Get()) SingletonSlot<T>::Set(static_cast<T*>(this));
  }
};

}  // namespace Quorvane::Tools
