// A flying pick-up: bursts out a little from where it was earned, then curves to the counter it feeds.
#pragma once

#include <functional>
#include <string>

#include "engine/math.h"
#include "engine/routine.h"
#include "shell/singleton.h"

class GameObject;
class Image;

class SpawnableItem : public CoreBehaviour {
 public:
  Image* Img = nullptr;
  GameObject* Particle = nullptr;  // its trail

  // The flight, on real time so it goes on behind an open panel. `speed` 1 covers 10 units a second
  // toward the burst point; the curve's parameter grows by `speed` a second and stops at 1. Runs the
  // callback, if any, on arrival and goes back to the pool.
  Routine IMove(std::string sprite, float x, float y, float speed, std::function<void()> callback);

  // Flight state, kept for whoever draws or inspects it.
  Vector3 burstPoint;
  Vector3 controlPoint;
  Vector3 startPoint;
  float t = 0;
};
