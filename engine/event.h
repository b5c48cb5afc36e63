// A scene-bound event: listeners added in scene data or code, invoked in the order they were added.
#pragma once

#include <functional>
#include <vector>

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }
  void Invoke(Args... args) const {
    // A listener may add others while running; those wait for the next invoke.
    size_t count = listeners_.size();
    for (size_t i = 0; i < count && i < listeners_.size(); ++i) listeners_[i](args...);
  }

 private:
  std::vector<Listener> listeners_;
};
