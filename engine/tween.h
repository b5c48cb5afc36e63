// Delayed calls and tweens (move and path, linear easing) on game or real time, killable by handle.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"

class GameObject;
class Transform;
struct TweenData;

// A reference to a running tween or delayed call; stale (and harmless) once it has ended.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(uint64_t id) : id_(id) {}

  bool IsActive() const;
  // Ends it now; with `complete` it first jumps to the end and runs its completion (and waypoints).
  void Kill(bool complete = false);
  TweenHandle& OnComplete(std::function<void()> callback);
  // Path tweens: called with the index of each waypoint reached, in order, all of those crossed in a frame.
  TweenHandle& OnWaypointChange(std::function<void(int)> callback);
  // Multiplies this tween's clock; may change while it runs. Delayed calls keep their deadline.
  TweenHandle& SetTimeScale(float scale);
  float timeScale() const;
  // Runs on real time (goes on at global time scale 0).
  TweenHandle& SetRealTime(bool realTime);
  // Binds it to the object's current life: it dies with the object or when the object is pooled again.
  TweenHandle& SetTarget(GameObject* target);
  float Elapsed() const;
  float Duration() const;
  uint64_t id() const { return id_; }
  explicit operator bool() const { return IsActive(); }

 private:
  TweenData* Data() const;
  uint64_t id_ = 0;
};

namespace Tween {
TweenHandle DelayedCall(float seconds, std::function<void()> callback, bool realTime = false);
// Moves the world position to `to` over `duration` seconds.
TweenHandle Move(Transform& transform, Vector3 to, float duration);
TweenHandle LocalMove(Transform& transform, Vector3 to, float duration);
// From the current world position through every waypoint along straight segments at constant speed.
TweenHandle Path(Transform& transform, std::vector<Vector3> waypoints, float duration);
// Drives `setter` from `from` to `to`.
TweenHandle To(std::function<void(float)> setter, float from, float to, float duration);
// Kills every tween bound to `target`; returns how many.
int Kill(GameObject* target, bool complete = false);
}  // namespace Tween

enum class TweenKind { Delay, Move, LocalMove, Path, Float };

struct TweenData {
  uint64_t id = 0;
  TweenKind kind = TweenKind::Delay;
  bool realTime = false;
  float timeScale = 1;
  uint64_t createdFrame = 0;
  bool started = false;
  bool killed = false;
  bool hasTarget = false;
  Handle<GameObject> target;
  Transform* transform = nullptr;
  Handle<GameObject> mover;  // the owner of `transform`: the tween ends with its life too
  Vector3 from{}, to{};
  std::vector<Vector3> points;    // path: start then waypoints
  std::vector<float> cumulative;  // path: distance from the start to each point
  int nextWaypoint = 0;
  float fromValue = 0, toValue = 0;
  double duration = 0;
  double elapsed = 0;
  double deadline = 0;
  std::function<void()> onComplete;
  std::function<void(int)> onWaypoint;
  std::function<void(float)> setter;
};

// Owned by the engine; advanced once per frame after the routines.
class TweenManager {
 public:
  TweenHandle Add(TweenData data);
  // A running tween; null once it ended, also when its target or moved object is no longer in the life
  // it was bound to.
  TweenData* Find(uint64_t id);
  void Tick(uint64_t frame, float deltaTime, float unscaledDeltaTime, double time, double unscaledTime);
  int KillTarget(GameObject* target, bool complete);
  void Kill(TweenData& tween, bool complete);
  // Ends, without callbacks, every tween bound to that object (as target or mover) in any of its lives:
  // the object is being freed or starts a new pooled life.
  void EndLife(const LifeToken& life);
  void Retarget(TweenData& tween, GameObject* target);
  size_t ActiveCount() const;

 private:
  static bool Alive(const TweenData& tween);
  bool Running(TweenData& tween);  // not ended; ends it when its object's life is over
  void End(TweenData& tween);      // marks it ended (no callbacks) and unbinds it from its objects
  void Advance(TweenData& tween, double dt);
  void Apply(TweenData& tween, double fraction);
  void Begin(TweenData& tween);
  void Complete(TweenData& tween);

  std::vector<std::unique_ptr<TweenData>> active_;  // sorted by id
  std::vector<std::unique_ptr<TweenData>> spare_;
  uint64_t nextId_ = 1;
  bool dirty_ = false;
};
