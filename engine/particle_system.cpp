// Emitter timing on game time.
#include "engine/particle_system.h"

#include "engine/time.h"

// Counts game time from Play and stays alive for startLifetime past a Stop, or past duration when
// not looping: stopped at 2 with a lifetime of 3, it lives until 5.
void ParticleSystem::Play() {
  playing_ = true;
  elapsed_ = 0;
  stoppedAt_ = -1;
}

void ParticleSystem::Stop() {
  if (playing_ && stoppedAt_ < 0) stoppedAt_ = elapsed_;
}

bool ParticleSystem::IsAlive() const {
  if (!playing_) return false;
  if (stoppedAt_ >= 0) return elapsed_ < stoppedAt_ + startLifetime;
  return loop || elapsed_ < duration + startLifetime;
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() {
  if (playing_) elapsed_ += Time::deltaTime();
}
