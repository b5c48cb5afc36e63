// Work handed to the main thread from any thread, run once per frame in the input phase.
#pragma once

#include <functional>
#include <memory>

#include "engine/engine.h"

// Worker threads never touch game state themselves: they post a closure here and it runs on the main
// thread at the start of the next frame, in the order it was posted. An exception escaping posted work is
// logged as an error and the rest of the queue still runs.
class MainThreadQueue : public EngineService {
  struct Inbox;

 public:
  // A copyable way in for a worker thread that may outlive the engine context: once the queue is gone,
  // Post drops the work and answers false.
  class Sender {
   public:
    bool Post(std::function<void()> work) const;

   private:
    friend class MainThreadQueue;
    explicit Sender(std::shared_ptr<Inbox> inbox) : inbox_(std::move(inbox)) {}
    std::shared_ptr<Inbox> inbox_;
  };

  explicit MainThreadQueue(Engine& engine);
  ~MainThreadQueue() override;  // work still queued is dropped without running
  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;

  // The queue of the current engine context (made on first use; call this on the main thread).
  static MainThreadQueue& Current();

  // Safe from any thread. Work posted while the queue drains runs in the next drain.
  void Post(std::function<void()> work);
  Sender GetSender() const { return Sender(inbox_); }

  // Runs everything posted so far; the engine calls it once per frame. Main thread only.
  void Drain();
  size_t Pending() const;

 private:
  Engine& engine_;
  int systemId_ = 0;
  std::shared_ptr<Inbox> inbox_;
};
