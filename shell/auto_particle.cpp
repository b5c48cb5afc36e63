// Polls the particle system once per frame.
#include "shell/auto_particle.h"

#include "shell/smart_pool.h"

namespace Quorvane::Tools {

// Start takes the particle system from the same object, Update watches it, and the virtual Finish
// decides how the subject leaves the scene.
void AutoDeactiveParticle::Start() {
  ps = GetComponent<ParticleSystem>();
}

// Falls back to the object itself when it has no parent.
GameObject* AutoDeactiveParticle::Subject() {
  GameObject* parent = gameObject().parent();
  return isGotParrent && parent ? parent : &gameObject();
}

void AutoDeactiveParticle::Update() {
  if (ps && !ps->IsAlive()) Finish(Subject());
}

void AutoDeactiveParticle::Finish(GameObject* subject) {
  subject->SetActive(false);
}

void AutoDespawnParticle::Finish(GameObject* subject) {
  SmartPool::Instance()->Despawn(subject);
}

}  // namespace Quorvane::Tools
