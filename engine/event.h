// A scene-bound event: listeners invoked in the order they were added; a listener can be bound to an
// owner's life or held by a connection, so a destroyed listener is never called.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace event_detail {

struct SlotBase {
  uint64_t id = 0;
  bool removed = false;
  std::function<bool()> ownerAlive;  // empty: the listener lives as long as the event
};

// The list outlives the event while a connection still points at it, so dropping either first is safe.
struct ListBase {
  virtual ~ListBase() = default;
  virtual void Remove(uint64_t id) = 0;
};

}  // namespace event_detail

// Ends its subscription when dropped or disconnected. Move-only.
class [[nodiscard]] Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<event_detail::ListBase> list, uint64_t id) : list_(std::move(list)), id_(id) {}
  Connection(Connection&& other) noexcept { *this = std::move(other); }
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      list_ = std::move(other.list_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (auto list = list_.lock()) list->Remove(id_);
    list_.reset();
    id_ = 0;
  }
  bool Connected() const { return !list_.expired() && id_ != 0; }

 private:
  std::weak_ptr<event_detail::ListBase> list_;
  uint64_t id_ = 0;
};

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // For as long as the event lives.
  void AddListener(Listener listener) { Add(std::move(listener), {}); }
  // For as long as `owner` (anything with a life handle: a component or an object) is alive.
  template <class Owner>
  void AddListener(Owner* owner, Listener listener) {
    Add(std::move(listener), [life = owner->handle()] { return life.IsValid(); });
  }
  // For as long as the returned connection is kept.
  Connection Connect(Listener listener) {
    uint64_t id = Add(std::move(listener), {});
    return Connection(list_, id);
  }

  void RemoveAllListeners() {
    if (!list_) return;
    for (auto& slot : list_->slots) slot->removed = true;
    list_->Compact();
  }
  size_t ListenerCount() const {
    size_t count = 0;
    if (list_)
      for (const auto& slot : list_->slots)
        count += !slot->removed && (!slot->ownerAlive || slot->ownerAlive());
    return count;
  }

  void Invoke(Args... args) const {
    if (!list_) return;
    // Keeps the list alive even if a listener drops the event's owner mid-call.
    std::shared_ptr<List> list = list_;
    ++list->invoking;
    struct Done {
      List& list;
      ~Done() {
        if (--list.invoking == 0) list.Compact();
      }
    } done{*list};
    // A listener may add others while running; those wait for the next invoke.
    const size_t count = list->slots.size();
    for (size_t i = 0; i < count && i < list->slots.size(); ++i) {
      // The slot itself stays put while the list grows, and removals wait until delivery ends.
      Slot* slot = list->slots[i].get();
      if (slot->removed) continue;
      if (slot->ownerAlive && !slot->ownerAlive()) {
        slot->removed = true;
        continue;
      }
      slot->call(args...);
    }
  }

 private:
  struct Slot : event_detail::SlotBase {
    Listener call;
  };
  struct List : event_detail::ListBase {
    std::vector<std::shared_ptr<Slot>> slots;
    uint64_t nextId = 1;
    int invoking = 0;
    void Remove(uint64_t id) override {
      for (auto& slot : slots)
        if (slot->id == id) slot->removed = true;
      Compact();
    }
    void Compact() {
      if (invoking > 0) return;
      std::erase_if(slots, [](const std::shared_ptr<Slot>& slot) { return slot->removed; });
    }
  };

  uint64_t Add(Listener listener, std::function<bool()> ownerAlive) {
    if (!list_) list_ = std::make_shared<List>();
    auto slot = std::make_shared<Slot>();
    slot->id = list_->nextId++;
    slot->ownerAlive = std::move(ownerAlive);
    slot->call = std::move(listener);
    list_->slots.push_back(slot);
    return slot->id;
  }

  std::shared_ptr<List> list_;
};
