// Step routines: C++20 coroutines started on a component that wait a frame, game or real seconds, a
// condition, or another routine. All coroutine machinery of the engine lives in this header.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/handle.h"

class Component;
struct RoutineEntry;

enum class RoutineWait { None, NextFrame, GameTime, RealTime, Until };

// The return type of every step routine: `Routine ISpawnEnemy() { co_await Seconds(1); }`.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineEntry* entry = nullptr;
    std::coroutine_handle<promise_type> parent;  // the routine awaiting this one, if any
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    // Frames come from a free list: starting a routine per shot or per spawn must not hit the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };

  // Awaiting a routine runs it as a child; the parent continues when the child ends.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{h_}; }
  Handle Release() { return std::exchange(h_, {}); }

 private:
  explicit Routine(Handle h) : h_(h) {}
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// A stoppable reference to a started routine. Stale once the routine has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(uint64_t id) : id_(id) {}
  bool IsRunning() const;
  void Stop();
  explicit operator bool() const { return IsRunning(); }
  uint64_t id() const { return id_; }

 private:
  uint64_t id_ = 0;
};

namespace routine_detail {
void Suspend(RoutineEntry* entry, RoutineWait wait, double seconds);
void SuspendUntil(RoutineEntry* entry, bool (*check)(void*), void* state);

struct WaitAwaiter {
  RoutineWait wait;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { Suspend(h.promise().entry, wait, seconds); }
  void await_resume() const noexcept {}
};

template <class Pred>
struct UntilAwaiter {
  Pred pred;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    SuspendUntil(
        h.promise().entry,
        [](void* self) { return static_cast<bool>(static_cast<Pred*>(self)->operator()()); }, &pred);
  }
  void await_resume() const noexcept {}
};
}  // namespace routine_detail

// Resume in the next frame.
inline routine_detail::WaitAwaiter NextFrame() {
  return {RoutineWait::NextFrame, 0};
}
// Seconds of game time (stands still at time scale 0). Consecutive waits add up exactly.
inline routine_detail::WaitAwaiter Seconds(double seconds) {
  return {RoutineWait::GameTime, seconds};
}
// Seconds of real time (goes on while the game is paused by time scale 0).
inline routine_detail::WaitAwaiter RealSeconds(double seconds) {
  return {RoutineWait::RealTime, seconds};
}
// Checked once per frame from the next frame on; resumes in the first frame it holds.
template <class Pred>
routine_detail::UntilAwaiter<Pred> Until(Pred pred) {
  return {std::move(pred)};
}

// One running routine stack (a started routine and the children it awaits).
struct RoutineEntry {
  uint64_t id = 0;
  const char* name = "";
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> ownerLife;
  Routine::Handle root;
  Routine::Handle leaf;  // innermost routine: the one that resumes
  RoutineWait wait = RoutineWait::None;
  double deadline = 0;
  bool (*untilCheck)(void*) = nullptr;
  void* untilState = nullptr;
  uint64_t suspendedFrame = 0;
  // After a timed wait the routine's clock reads the deadline, not the frame time, so waits add up exactly.
  RoutineWait cursorClock = RoutineWait::None;
  double cursor = 0;
  bool running = false;
  bool stopped = false;
  bool done = false;
};

// The engine's scheduler of step routines, resumed once per frame in start order.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component* owner, std::shared_ptr<LifeToken> ownerLife, Routine routine,
                      const char* name);
  void Stop(uint64_t id);
  void StopAllOf(const Component* owner);
  bool IsRunning(uint64_t id) const;
  // Resumes every routine whose wait is over; routines suspended during this frame wait for the next.
  void Tick(uint64_t frame, double gameTime, double realTime);
  size_t RunningCount() const;

  // Used by the awaitables.
  void Suspend(RoutineEntry* entry, RoutineWait wait, double seconds);

 private:
  RoutineEntry* Find(uint64_t id) const;
  void Resume(RoutineEntry* entry);
  void Finish(RoutineEntry* entry);
  bool Ready(const RoutineEntry& entry, double gameTime, double realTime) const;
  void Compact();

  std::vector<std::unique_ptr<RoutineEntry>> active_;  // sorted by id (start order)
  std::vector<std::unique_ptr<RoutineEntry>> spare_;
  uint64_t nextId_ = 1;
  size_t finishedCount_ = 0;
};
