// Component state changes and the routines a component owns.
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/log.h"

// Keeps the enabled flag and the OnEnable and OnDisable calls paired, and passes routines to the
// engine's scheduler together with the component's life token. Destruction marks that token dead,
// which handles sharing it can still read.
Component::~Component() {
  life_->alive = false;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // A graphic or collider switched on or off is read by the hit tests themselves; for anything else
  // above targets a kept list walks the object again.
  if (pointerTarget_ == kNoTarget && gameObject_->pointerTargetsInTree()) PointerScene::Added(gameObject_);
  if (!awoken_ || !gameObject_->activeInHierarchy()) return;
  Engine& engine = Engine::Current();
  if (enabled && !onEnableCalled_) {
    onEnableCalled_ = true;
    engine.InvokeOnEnable(this);
  } else if (!enabled && onEnableCalled_) {
    onEnableCalled_ = false;
    engine.InvokeOnDisable(this);
  }
  engine.UpdateCallLists(this);
}

RoutineHandle Component::StartCoroutine(Routine routine, const char* name) {
  if (!gameObject_->activeInHierarchy() || IsDestroyed()) {
    Debug::LogError(std::string("Routine ") + name + " not started: " + gameObject_->name() + " is inactive");
    return {};
  }
  return Engine::Current().Routines().Start(this, life_, std::move(routine), name);
}

void Component::StopCoroutine(RoutineHandle& handle) {
  handle.Stop();
}

void Component::StopAllCoroutines() {
  Engine::Current().Routines().StopAllOf(this);
}
