// The main-thread queue: a locked inbox swapped out whole once per frame, so posting never waits on work.
#include "engine/net/main_thread_queue.h"

#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "engine/log.h"

// Posters append closures to an inbox under its mutex; once a frame the input-phase system takes
// the whole vector in one swap and runs it unlocked. The queue and its senders share ownership of
// the inbox, so a sender can outlive the queue and learn from the open flag that its work was
// refused.
struct MainThreadQueue::Inbox {
  std::mutex mutex;
  std::vector<std::function<void()>> work;
  bool open = true;

  bool Add(std::function<void()>&& item) {
    std::lock_guard lock(mutex);
    if (!open) return false;
    work.push_back(std::move(item));
    return true;
  }
};

bool MainThreadQueue::Sender::Post(std::function<void()> work) const {
  return inbox_ && work && inbox_->Add(std::move(work));
}

MainThreadQueue::MainThreadQueue(Engine& engine) : engine_(engine), inbox_(std::make_shared<Inbox>()) {
  systemId_ = engine_.AddSystem(FramePhase::Input, [this] { Drain(); });
}

MainThreadQueue::~MainThreadQueue() {
  // The system goes first because its callback captures this. Closing and emptying share one lock,
  // so an item is either dropped here or refused by Add.
  engine_.RemoveSystem(systemId_);
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(inbox_->mutex);
    inbox_->open = false;
    dropped.swap(inbox_->work);
  }
  // Closures are destroyed outside the lock: their captures may post or log.
}

MainThreadQueue& MainThreadQueue::Current() {
  return Engine::Current().GetService<MainThreadQueue>();
}

void MainThreadQueue::Post(std::function<void()> work) {
  if (work) inbox_->Add(std::move(work));
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(inbox_->mutex);
  return inbox_->work.size();
}

void MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(inbox_->mutex);
    batch.swap(inbox_->work);
  }
  // The lock is released by now, so work may itself call Post without deadlock.
  for (auto& work : batch) {
    try {
      work();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Work posted to the main thread threw: ") + e.what());
    } catch (...) {
      Debug::LogError("Work posted to the main thread threw a non-standard exception");
    }
  }
}
