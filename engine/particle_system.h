// A particle emitter's timing: how long it emits and how long its last particles live.
#pragma once

#include "engine/component.h"

class ParticleSystem : public Component {
 public:
  float duration = 1;       // seconds of emission
  float startLifetime = 1;  // seconds each particle lives
  bool loop = false;
  bool playOnAwake = true;

  void Play();
  void Stop();  // stops emitting; the particles already out live on
  bool isPlaying() const { return playing_; }
  // True while emitting or while any particle may still be alive.
  bool IsAlive() const;
  float time() const { return elapsed_; }

  void OnEnable() override;
  void Update() override;

 private:
  bool playing_ = false;
  float elapsed_ = 0;
  float stoppedAt_ = -1;
};
