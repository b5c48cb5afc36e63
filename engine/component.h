// The base of every behaviour on a scene object, with the engine's callbacks and its step routines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/routine.h"

// Callbacks, in the order the engine calls them: Awake when the object is first active in a loaded scene
// (after the builder that made it has returned), OnEnable, Start before the first Update, then every frame
// FixedUpdate (per physics step), Update, LateUpdate; OnDisable, and OnDestroy when destroyed.
class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const { return gameObject_->transform(); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy() && awoken_; }

  template <class T>
  T* GetComponent() const {
    return gameObject_->GetComponent<T>();
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
  }

  // Starts a routine owned by this component: it runs at once up to its first wait. It stops when this
  // component is destroyed or its object (or an ancestor) is deactivated; disabling the component does not
  // stop it. Refused (logged, returns an empty handle) while the object is inactive.
  RoutineHandle StartCoroutine(Routine routine, const char* name = "routine");
  void StopCoroutine(RoutineHandle& handle);
  void StopAllCoroutines();

  Handle<Component> handle() { return Handle<Component>(this, life_); }
  bool IsDestroyed() const { return !life_->alive; }

  virtual void Awake() {}
  // The base versions of these and of the passes below note that the component has none of its own, so
  // the engine skips the call after.
  virtual void OnEnable() { skipPasses_ |= kSkipOnEnable; }
  virtual void Start() {}
  virtual void FixedUpdate() { skipPasses_ |= kSkipFixedUpdate; }
  virtual void Update() { skipPasses_ |= kSkipUpdate; }
  virtual void LateUpdate() { skipPasses_ |= kSkipLateUpdate; }
  virtual void OnDisable() { skipPasses_ |= kSkipOnDisable; }
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 protected:
  // Runs just before Awake; for engine-level bases (singletons) so subclasses need not chain Awake.
  virtual void OnBeforeAwake() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class RoutineScheduler;
  friend class PointerTargets;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable delivered without a matching OnDisable yet
  bool pendingDestroy_ = false;
  // Graphics and colliders: counted in pointerTargetsInTree, or set aside while raycastTarget is off
  // (dormant while the object is inactive: nothing can hit it then, so hit tests need not look at it).
  static constexpr uint8_t kNoTarget = 0, kCountedTarget = 1, kSetAsideTarget = 2, kDormantTarget = 3;
  uint8_t pointerTarget_ = kNoTarget;
  uint32_t setAsideIndex_ = 0;
  uint64_t order_ = 0;  // creation order: the engine calls components in this order
  size_t registryIndex_ = 0;
  int runningRoutines_ = 0;  // lets deactivation skip the scheduler when nothing runs
  static constexpr uint8_t kSkipFixedUpdate = 1, kSkipUpdate = 2, kSkipLateUpdate = 4, kSkipOnEnable = 8,
                           kSkipOnDisable = 16;
  uint8_t skipPasses_ = 0;   // callbacks this component leaves to the base
  uint8_t listed_ = 0;       // the engine's call lists it is on: a bit each for Start and the three passes
  uint32_t listAt_[4] = {};  // where its entry was last seen in each call list: tried before a search
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

template <class T>
T* FindObjectOfType();
