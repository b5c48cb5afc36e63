// Tween and delayed-call bookkeeping: clocks, per-tween time scale, waypoints and completion.
#include "engine/tween.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"

namespace {
// Runs delayed calls and tweens from creation to reuse of their storage. The factory functions
// fill a TweenData and hand it to the manager, which gives it a rising id; a TweenHandle holds
// just that id and looks the tween up on each use. Tick compares delays with a deadline and moves
// the others on by the frame's delta, then completes those that are due. Ending a tween only marks
// it, and its slot stays in place until the end of Tick, so callbacks may kill or add tweens while
// a loop is running.
TweenManager* Manager() {
  Engine* engine = Engine::TryCurrent();
  return engine ? &engine->Tweens() : nullptr;
}

TweenHandle AddTween(TweenData data) {
  return Engine::Current().Tweens().Add(std::move(data));
}

// Stops exceptions here, so a throwing waypoint or completion callback is logged and the remaining
// tweens still advance.
void RunGuarded(const char* what, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Debug::LogError(std::string(what) + " callback threw: " + e.what());
  } catch (...) {
    Debug::LogError(std::string(what) + " callback threw a non-standard exception");
  }
}
}  // namespace

// ---- handle ----

TweenData* TweenHandle::Data() const {
  TweenManager* m = Manager();
  // Ids start at 1, so 0 marks an empty handle.
  return m && id_ ? m->Find(id_) : nullptr;
}

bool TweenHandle::IsActive() const {
  TweenData* d = Data();
  return d && !d->killed;
}

void TweenHandle::Kill(bool complete) {
  if (TweenData* d = Data(); d && !d->killed) Manager()->Kill(*d, complete);
  // Empties this handle only; copies of it go stale because Find no longer returns the tween.
  id_ = 0;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (TweenData* d = Data()) d->onComplete = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::OnWaypointChange(std::function<void(int)> callback) {
  if (TweenData* d = Data()) d->onWaypoint = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::SetTimeScale(float scale) {
  // Zero, negative and NaN scales all become 0, which freezes the tween and never runs it
  // backwards.
  if (TweenData* d = Data()) d->timeScale = scale > 0 ? scale : 0.0f;
  return *this;
}

float TweenHandle::timeScale() const {
  TweenData* d = Data();
  return d ? d->timeScale : 0.0f;
}

TweenHandle& TweenHandle::SetRealTime(bool realTime) {
  if (TweenData* d = Data()) {
    // A deadline belongs to one clock, so a switch carries the remaining time over. With deadline
    // 10 at game time 8 and real time 20, 2 seconds remain and the new deadline is 22.
    if (d->kind == TweenKind::Delay && d->realTime != realTime) {
      const TimeState& t = Engine::Current().GetTime();
      double remaining = d->deadline - (d->realTime ? t.unscaledTime : t.time);
      d->deadline = (realTime ? t.unscaledTime : t.time) + remaining;
    }
    d->realTime = realTime;
  }
  return *this;
}

TweenHandle& TweenHandle::SetTarget(GameObject* target) {
  if (TweenData* d = Data()) Manager()->Retarget(*d, target);
  return *this;
}

float TweenHandle::Elapsed() const {
  TweenData* d = Data();
  if (!d) return 0;
  if (d->kind == TweenKind::Delay) {
    const TimeState& t = Engine::Current().GetTime();
    double now = d->realTime ? t.unscaledTime : t.time;
    // Delays do not accumulate elapsed time, so it is derived from the deadline: duration 5,
    // deadline 12 and now 9 give 5 - 3 = 2. The clamp covers a clock already past the deadline.
    return static_cast<float>(std::clamp(d->duration - (d->deadline - now), 0.0, d->duration));
  }
  return static_cast<float>(d->elapsed);
}

float TweenHandle::Duration() const {
  TweenData* d = Data();
  return d ? static_cast<float>(d->duration) : 0.0f;
}

// ---- factory functions ----

namespace Tween {

TweenHandle DelayedCall(float seconds, std::function<void()> callback, bool realTime) {
  const TimeState& t = Engine::Current().GetTime();
  TweenData d;
  d.kind = TweenKind::Delay;
  d.realTime = realTime;
  d.duration = std::max(0.0f, seconds);
  d.deadline = (realTime ? t.unscaledTime : t.time) + d.duration;
  d.onComplete = std::move(callback);
  return AddTween(std::move(d));
}

namespace {
TweenData TransformTween(TweenKind kind, Transform& transform, float duration) {
  TweenData d;
  d.kind = kind;
  d.transform = &transform;
  // The mover guards the raw transform pointer. SetTarget replaces only the target, so the tween
  // still ends with the object it moves.
  d.mover = transform.gameObject().handle();
  d.hasTarget = true;
  d.target = d.mover;
  d.duration = std::max(0.0f, duration);
  return d;
}
}  // namespace

TweenHandle Move(Transform& transform, Vector3 to, float duration) {
  TweenData d = TransformTween(TweenKind::Move, transform, duration);
  d.to = to;
  return AddTween(std::move(d));
}

TweenHandle LocalMove(Transform& transform, Vector3 to, float duration) {
  TweenData d = TransformTween(TweenKind::LocalMove, transform, duration);
  d.to = to;
  return AddTween(std::move(d));
}

TweenHandle Path(Transform& transform, std::vector<Vector3> waypoints, float duration) {
  TweenData d = TransformTween(TweenKind::Path, transform, duration);
  d.points = std::move(waypoints);
  return AddTween(std::move(d));
}

TweenHandle To(std::function<void(float)> setter, float from, float to, float duration) {
  TweenData d;
  d.kind = TweenKind::Float;
  d.setter = std::move(setter);
  d.fromValue = from;
  d.toValue = to;
  d.duration = std::max(0.0f, duration);
  return AddTween(std::move(d));
}

int Kill(GameObject* target, bool complete) {
  TweenManager* m = Manager();
  return m && target ? m->KillTarget(target, complete) : 0;
}

}  // namespace Tween

// ---- manager ----

TweenHandle TweenManager::Add(TweenData data) {
  std::unique_ptr<TweenData> slot;
  if (!spare_.empty()) {
    slot = std::move(spare_.back());
    spare_.pop_back();
    *slot = std::move(data);
  } else {
    slot = std::make_unique<TweenData>(std::move(data));
  }
  // Rising ids appended at the back keep active_ sorted, which the binary search in Find needs.
  slot->id = nextId_++;
  slot->createdFrame = Engine::Current().GetTime().frameCount;
  // Each binding is counted on the object's life token, twice when target and mover are the same
  // object. End takes off the same number, and EndLife uses the count to stop early.
  if (slot->hasTarget)
    if (LifeToken* life = slot->target.Token()) ++life->tweens;
  if (slot->transform)
    if (LifeToken* life = slot->mover.Token()) ++life->tweens;
  uint64_t id = slot->id;
  active_.push_back(std::move(slot));
  return TweenHandle(id);
}

TweenData* TweenManager::Find(uint64_t id) {
  auto it = std::lower_bound(active_.begin(), active_.end(), id,
                             [](const std::unique_ptr<TweenData>& t, uint64_t v) { return t->id < v; });
  if (it == active_.end() || (*it)->id != id) return nullptr;
  // A lookup can end a tween: if its object's life is over, Running ends it without callbacks and
  // the result is null.
  return Running(**it) ? it->get() : nullptr;
}

bool TweenManager::Alive(const TweenData& t) {
  return (!t.hasTarget || t.target.IsValid()) && (!t.transform || t.mover.IsValid());
}

bool TweenManager::Running(TweenData& t) {
  // What Find answers for a tween at hand, without the search: entries stay put until Tick compacts.
  if (t.killed) return false;
  if (!Alive(t)) {
    End(t);
    return false;
  }
  return true;
}

void TweenManager::End(TweenData& t) {
  if (t.killed) return;
  // Only marks the slot. dirty_ tells Tick to compact, and the killed check above keeps the token
  // counts from being lowered twice.
  t.killed = true;
  dirty_ = true;
  if (t.hasTarget)
    if (LifeToken* life = t.target.Token()) --life->tweens;
  if (t.transform)
    if (LifeToken* life = t.mover.Token()) --life->tweens;
}

// Moves the count from the old target's token to the new one's. A null target removes the binding,
// but the mover's binding stays.
void TweenManager::Retarget(TweenData& t, GameObject* target) {
  if (t.killed) return;
  if (t.hasTarget)
    if (LifeToken* life = t.target.Token()) --life->tweens;
  t.hasTarget = target != nullptr;
  t.target = target ? target->handle() : Handle<GameObject>();
  if (t.hasTarget)
    if (LifeToken* life = t.target.Token()) ++life->tweens;
}

void TweenManager::EndLife(const LifeToken& life) {
  // Stops as soon as no tween is bound to this life any more, so an object without tweens costs no
  // search.
  for (size_t i = 0; i < active_.size() && life.tweens > 0; ++i) {
    TweenData& t = *active_[i];
    if (!t.killed &&
        ((t.hasTarget && t.target.Token() == &life) || (t.transform && t.mover.Token() == &life)))
      End(t);
  }
}

size_t TweenManager::ActiveCount() const {
  return static_cast<size_t>(
      std::count_if(active_.begin(), active_.end(), [](auto& t) { return !t->killed; }));
}

// Runs at the first advance, or on a completing kill, not at creation, so the start is where the
// object stands then.
void TweenManager::Begin(TweenData& t) {
  t.started = true;
  if (!t.transform) return;
  if (t.kind == TweenKind::LocalMove) {
    t.from = t.transform->localPosition();
  } else {
    t.from = t.transform->position();
  }
  if (t.kind == TweenKind::Path) {
    t.points.insert(t.points.begin(), t.from);
    // Running distances along the path: segments of length 3 and 4 give 0, 3, 7.
    t.cumulative.assign(t.points.size(), 0.0f);
    for (size_t i = 1; i < t.points.size(); ++i)
      t.cumulative[i] = t.cumulative[i - 1] + Vector3::Distance(t.points[i - 1], t.points[i]);
    t.nextWaypoint = 0;
  }
}

void TweenManager::Apply(TweenData& t, double fraction) {
  fraction = std::clamp(fraction, 0.0, 1.0);
  auto f = static_cast<float>(fraction);
  switch (t.kind) {
    case TweenKind::Delay:
      return;
    case TweenKind::Float:
      if (t.setter) t.setter(t.fromValue + (t.toValue - t.fromValue) * f);
      return;
    case TweenKind::Move:
      t.transform->SetPosition(Vector3::Lerp(t.from, t.to, f));
      return;
    case TweenKind::LocalMove:
      t.transform->SetLocalPosition(Vector3::Lerp(t.from, t.to, f));
      return;
    case TweenKind::Path: {
      if (t.points.size() < 2) return;
      float total = t.cumulative.back();
      float distance = total * f;
      // Finds the segment that holds the distance. With cumulative 0, 3, 7 and fraction 0.5 the
      // distance is 3.5, so seg becomes 2 and along is 0.5 / 4 = 0.125. A segment of zero length
      // counts as fully travelled, which avoids dividing by zero.
      size_t seg = 1;
      while (seg + 1 < t.points.size() && t.cumulative[seg] < distance) ++seg;
      float segLength = t.cumulative[seg] - t.cumulative[seg - 1];
      float along = segLength > 0 ? (distance - t.cumulative[seg - 1]) / segLength : 1.0f;
      t.transform->SetPosition(Vector3::Lerp(t.points[seg - 1], t.points[seg], Mathf::Clamp01(along)));
      // Waypoint i of the caller is point i + 1; every one passed fires, in order.
      while (t.nextWaypoint + 1 < static_cast<int>(t.points.size()) &&
             t.cumulative[static_cast<size_t>(t.nextWaypoint + 1)] <= distance + 1e-4f) {
        // Advanced before the callback runs, so the same waypoint is not reported again if the
        // callback throws.
        int reached = t.nextWaypoint++;
        if (t.onWaypoint) {
          RunGuarded("Waypoint", [&] { t.onWaypoint(reached); });
          if (!Running(t)) return;  // killed by its own callback
        }
      }
      return;
    }
  }
}

void TweenManager::Complete(TweenData& t) {
  // Ended before the callback, so inside it the handle already reads inactive and another Kill
  // does nothing.
  End(t);
  if (t.onComplete) {
    auto cb = std::move(t.onComplete);
    RunGuarded("Tween completion", cb);
  }
}

void TweenManager::Kill(TweenData& t, bool complete) {
  if (t.killed) return;
  if (complete && Alive(t)) {
    if (t.kind != TweenKind::Delay) {
      // A tween killed before its first tick has no start position or path distances yet, and
      // Apply needs them.
      if (!t.started) Begin(t);
      Apply(t, 1.0);
      if (t.killed) return;
      if (!Alive(t)) {  // its own callback ended the life it was bound to
        End(t);
        return;
      }
    }
    Complete(t);
    return;
  }
  End(t);
}

int TweenManager::KillTarget(GameObject* target, bool complete) {
  int count = 0;
  // The count is fixed up front, so tweens that completion callbacks add for the same target are
  // left alone.
  size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenData& t = *active_[i];
    if (!t.killed && t.hasTarget && t.target.Get() == target) {
      Kill(t, complete);
      ++count;
    }
  }
  return count;
}

void TweenManager::Advance(TweenData& t, double dt) {
  if (!t.started) Begin(t);
  t.elapsed += dt * t.timeScale;
  // A zero duration counts as finished and jumps straight to the end. A fraction above 1 is
  // clamped in Apply.
  double fraction = t.duration > 0 ? t.elapsed / t.duration : 1.0;
  Apply(t, fraction);
  // The setter or a waypoint callback may have killed the tween or ended its object's life; then
  // no completion runs.
  if (!Running(t)) return;
  if (t.elapsed + Time::kEpsilon >= t.duration) Complete(t);
}

void TweenManager::Tick(uint64_t frame, float deltaTime, float unscaledDeltaTime, double time,
                        double unscaledTime) {
  size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenData* t = active_[i].get();
    // A tween created in frame 7 is skipped by the tick of frame 7 and first advances in that of
    // frame 8.
    if (t->killed || t->createdFrame >= frame) continue;
    if (!Alive(*t)) {  // its object died or was pooled again
      End(*t);
      continue;
    }
    if (t->kind == TweenKind::Delay) {
      double now = t->realTime ? unscaledTime : time;
      if (now + Time::kEpsilon >= t->deadline) Complete(*t);
    } else {
      Advance(*t, t->realTime ? unscaledDeltaTime : deltaTime);
    }
  }
  if (!dirty_) return;
  // Compacts in place and keeps the id order. Ended slots go to spare_ for Add to reuse, and their
  // callbacks are cleared first so that captured objects are not held while the slot lies idle.
  size_t write = 0;
  for (size_t read = 0; read < active_.size(); ++read) {
    if (active_[read]->killed) {
      active_[read]->onComplete = nullptr;
      active_[read]->onWaypoint = nullptr;
      active_[read]->setter = nullptr;
      active_[read]->target.Reset();
      active_[read]->mover.Reset();
      spare_.push_back(std::move(active_[read]));
    } else {
      active_[write++] = std::move(active_[read]);
    }
  }
  active_.resize(write);
  dirty_ = false;
}
