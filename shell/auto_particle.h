// Effects that end with their particle system: deactivate, or hand back to the pool, once it has died.
#pragma once

#include "engine/component.h"
#include "engine/particle_system.h"

namespace Quorvane::Tools {

// Deactivates its object (or its parent with isGotParrent) once the particle system is no longer alive.
class AutoDeactiveParticle : public Component {
 public:
  ParticleSystem* ps = nullptr;
  bool isGotParrent = false;
  void Start() override;
  void Update() override;

 protected:
  GameObject* Subject();
  virtual void Finish(GameObject* subject);
};

// As AutoDeactiveParticle, but despawns through the pool.
class AutoDespawnParticle : public AutoDeactiveParticle {
 protected:
  void Finish(GameObject* subject) override;
};

}  // namespace Quorvane::Tools
