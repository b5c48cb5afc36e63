// The routine scheduler: starting, resuming in start order, stopping, and the frame free list.
#include "engine/routine.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Runs coroutines cooperatively, each started one tracked by a RoutineEntry that the children it
// awaits share. Start runs a routine up to its first wait; the awaiter reports the wait to
// Suspend, and Tick later asks Ready and has Resume continue the innermost coroutine, the leaf.
// Awaiting a child moves the leaf down, and the child's end moves it back up. Ended entries stay
// in active_ until Compact, at the end of Tick, moves them to spare_ for reuse, so positions hold
// during the loop.
constexpr bool kPoolFrames = false;  // let the sanitizer see every frame's life
#else
constexpr bool kPoolFrames = true;
#endif

// Size classes of 64 bytes up to 4 KiB; larger frames go to the heap. Main thread only.
class FrameFreeList {
 public:
  static constexpr std::size_t kGranule = 64;
  static constexpr std::size_t kClasses = 64;

  void* Allocate(std::size_t size) {
    // Rounds up: 100 bytes give class 2, a block of 128 bytes. Class 63 is the last one pooled, so
    // frames above 63 * 64 = 4032 bytes use the heap.
    std::size_t cls = (size + kGranule - 1) / kGranule;
    if (!kPoolFrames || cls >= kClasses) return ::operator new(size);
    if (Node* node = heads_[cls]) {
      heads_[cls] = node->next;
      return node;
    }
    // Allocates the full class size, since the block may later serve any other frame of that
    // class.
    return ::operator new(cls* kGranule);
  }
  void Free(void* frame, std::size_t size) noexcept {
    // Must work out the class just as Allocate does, or a block would land in a list whose frames
    // it cannot hold.
    std::size_t cls = (size + kGranule - 1) / kGranule;
    if (!kPoolFrames || cls >= kClasses) {
      ::operator delete(frame);
      return;
    }
    auto* node = static_cast<Node*>(frame);
    node->next = heads_[cls];
    heads_[cls] = node;
  }
  ~FrameFreeList() {
    for (Node*& head : heads_)
      while (head) ::operator delete(std::exchange(head, head->next));
  }

 private:
  struct Node {
    Node* next;
  };
  std::array<Node*, kClasses> heads_{};
};

FrameFreeList& Frames() {
  static FrameFreeList list;
  return list;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  return Frames().Allocate(size);
}
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  Frames().Free(frame, size);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    if (p.entry) p.entry->leaf = p.parent;
    return p.parent;
  }
  // Only marks the end: Resume sees the flag once control is back and has the frame destroyed
  // there.
  if (p.entry) p.entry->done = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
  promise_type& cp = child.promise();
  cp.parent = parent;
  // The child joins its parent's entry, so its waits suspend the whole stack. Returning its handle
  // below starts it at once, within the same resume.
  cp.entry = parent.promise().entry;
  if (cp.entry) {
    cp.entry->leaf = child;
    cp.entry->wait = RoutineWait::None;
  }
  return child;
}

bool RoutineHandle::IsRunning() const {
  Engine* engine = Engine::TryCurrent();
  return id_ != 0 && engine && engine->Routines().IsRunning(id_);
}

void RoutineHandle::Stop() {
  if (Engine* engine = Engine::TryCurrent(); engine && id_ != 0) engine->Routines().Stop(id_);
  id_ = 0;
}

namespace routine_detail {
void Suspend(RoutineEntry* entry, RoutineWait wait, double seconds) {
  Engine::Current().Routines().Suspend(entry, wait, seconds);
}
void SuspendUntil(RoutineEntry* entry, bool (*check)(void*), void* state) {
  Engine::Current().Routines().Suspend(entry, RoutineWait::Until, 0);
  // Set after Suspend, which clears both fields. The state points into the awaiter, which lives in
  // the suspended coroutine's frame.
  entry->untilCheck = check;
  entry->untilState = state;
}
}  // namespace routine_detail

RoutineScheduler::~RoutineScheduler() {
  for (auto& entry : active_)
    if (entry->root) entry->root.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, std::shared_ptr<LifeToken> ownerLife, Routine routine,
                                      const char* name) {
  Routine::Handle root = routine.Release();
  if (!root) return {};
  std::unique_ptr<RoutineEntry> entry;
  if (!spare_.empty()) {
    entry = std::move(spare_.back());
    spare_.pop_back();
    *entry = RoutineEntry{};
  } else {
    entry = std::make_unique<RoutineEntry>();
  }
  entry->id = nextId_++;
  entry->name = name;
  entry->owner = owner;
  entry->ownerLife = std::move(ownerLife);
  entry->root = root;
  entry->leaf = root;
  root.promise().entry = entry.get();
  // Counted before the first resume, because a routine that ends without waiting reaches Finish,
  // where the count is lowered, before Start returns.
  if (owner) ++owner->runningRoutines_;
  RoutineEntry* raw = entry.get();
  active_.push_back(std::move(entry));
  Resume(raw);  // runs at once up to its first wait
  return RoutineHandle(raw->id);
}

RoutineEntry* RoutineScheduler::Find(uint64_t id) const {
  // The binary search works because ids only grow and Compact keeps the order.
  auto it = std::lower_bound(active_.begin(), active_.end(), id,
                             [](const std::unique_ptr<RoutineEntry>& e, uint64_t v) { return e->id < v; });
  if (it == active_.end() || (*it)->id != id) return nullptr;
  return it->get();
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
  const RoutineEntry* e = Find(id);
  return e && !e->done && !e->stopped;
}

size_t RoutineScheduler::RunningCount() const {
  return active_.size() - finishedCount_;
}

void RoutineScheduler::Stop(uint64_t id) {
  RoutineEntry* e = Find(id);
  if (!e || e->done) return;
  e->stopped = true;
  // A routine stopping itself is still executing, so its frame must not be destroyed yet; Resume
  // finishes it once control returns.
  if (!e->running) Finish(e);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  // A null owner skips this shortcut and stops the routines started without one.
  if (owner && owner->runningRoutines_ == 0) return;
  for (auto& e : active_)
    if (e->owner == owner && !e->done) {
      e->stopped = true;
      if (!e->running) Finish(e.get());
    }
}

void RoutineScheduler::Suspend(RoutineEntry* entry, RoutineWait wait, double seconds) {
  if (!entry) return;
  const TimeState& t = Engine::Current().GetTime();
  entry->wait = wait;
  entry->suspendedFrame = t.frameCount;
  entry->untilCheck = nullptr;
  entry->untilState = nullptr;
  if (wait == RoutineWait::GameTime || wait == RoutineWait::RealTime) {
    double now = wait == RoutineWait::GameTime ? t.time : t.unscaledTime;
    // Example: a Seconds(0.1) due at 1.1 is resumed at 1.112; the next Seconds(0.1) is due at 1.2,
    // not 1.212.
    double base = entry->cursorClock == wait ? entry->cursor : now;
    entry->deadline = base + seconds;
  }
}

bool RoutineScheduler::Ready(const RoutineEntry& e, double gameTime, double realTime) const {
  switch (e.wait) {
    case RoutineWait::None:
    case RoutineWait::NextFrame:
      return true;
    case RoutineWait::GameTime:
      return gameTime + Time::kEpsilon >= e.deadline;
    case RoutineWait::RealTime:
      return realTime + Time::kEpsilon >= e.deadline;
    case RoutineWait::Until:
      return !e.untilCheck || e.untilCheck(e.untilState);
  }
  return true;
}

void RoutineScheduler::Resume(RoutineEntry* e) {
  if (e->wait == RoutineWait::GameTime || e->wait == RoutineWait::RealTime) {
    e->cursorClock = e->wait;
    e->cursor = e->deadline;
  } else {
    e->cursorClock = RoutineWait::None;
  }
  e->wait = RoutineWait::None;
  e->running = true;
  e->leaf.resume();
  e->running = false;
  if (e->done) {
    // A child's exception is rethrown in its parent by await_resume, so just what the root itself
    // lets through arrives here.
    if (std::exception_ptr error = e->root.promise().error) {
      std::string what = "unknown exception";
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& ex) {
        what = ex.what();
      } catch (...) {
      }
      std::string owner =
          e->ownerLife && e->ownerLife->alive && e->owner ? e->owner->gameObject().name() : "?";
      Debug::LogError("Routine " + std::string(e->name) + " on " + owner +
                      " stopped by an exception: " + what);
    }
    Finish(e);
  } else if (e->stopped) {
    Finish(e);
  }
}

void RoutineScheduler::Finish(RoutineEntry* e) {
  if (e->root) {
    // Taken out and marked done before destroy, since destructors of the routine's locals may call
    // back into the scheduler, and Stop must then find nothing left to do.
    Routine::Handle root = std::exchange(e->root, {});
    e->leaf = {};
    e->done = true;
    root.destroy();
  }
  e->done = true;
  ++finishedCount_;
  if (e->owner && e->ownerLife && e->ownerLife->alive) --e->owner->runningRoutines_;
  e->owner = nullptr;
}

void RoutineScheduler::Tick(uint64_t frame, double gameTime, double realTime) {
  // Fixed up front: routines started during the loop have already run to their first wait in
  // Start.
  size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineEntry* e = active_[i].get();
    // An entry with suspendedFrame 10 is passed over by Tick(10) and first considered by Tick(11).
    if (e->done || e->stopped || e->suspendedFrame >= frame) continue;
    if (e->ownerLife && !e->ownerLife->alive) {
      Stop(e->id);
      continue;
    }
    if (Ready(*e, gameTime, realTime)) Resume(e);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  if (finishedCount_ == 0) return;
  size_t write = 0;
  for (size_t read = 0; read < active_.size(); ++read) {
    // Ids 3, 4, 5 with 4 done leave 3, 5 in active_ and 4 in spare_.
    if (active_[read]->done)
      spare_.push_back(std::move(active_[read]));
    else
      active_[write++] = std::move(active_[read]);
  }
  active_.resize(write);
  finishedCount_ = 0;
}
