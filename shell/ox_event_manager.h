// A static event bus keyed by event type, with the game's event records.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/math.h"

namespace Quorvane::Tools {

struct OxGameEvent {
  std::string EventName;
};

struct OxSfxEvent {
  std::string ClipToPlay;  // clip name
};

enum class OxPossibleSwipeDirections { Up = 0, Down = 1, Left = 2, Right = 3 };

struct OxSwipeEvent {
  OxPossibleSwipeDirections SwipeDirection = OxPossibleSwipeDirections::Up;
  float SwipeAngle = 0;   // degrees
  float SwipeLength = 0;  // screen pixels
  Vector2 SwipeOrigin;
  Vector2 SwipeDestination;
};

struct OxEventListenerBase {
  virtual ~OxEventListenerBase() = default;
};

template <class T>
struct OxEventListener : OxEventListenerBase {
  virtual void OnEvent(const T& event) = 0;
};

class OxEventManager {
 public:
  // Delivers to every listener of T in registration order; an exception from a listener ends the
  // delivery and reaches the caller.
  template <class T>
  static void TriggerEvent(const T& event) {
    auto it = _subscribersList().find(std::type_index(typeid(T)));
    if (it == _subscribersList().end()) return;
    std::vector<OxEventListenerBase*> listeners = it->second;  // listeners may unsubscribe while called
    for (OxEventListenerBase* listener : listeners)
      static_cast<OxEventListener<T>*>(listener)->OnEvent(event);
  }

  template <class T>
  static void AddListener(OxEventListener<T>* listener) {
    if (!SubscriptionExists(typeid(T), listener))
      _subscribersList()[std::type_index(typeid(T))].push_back(listener);
  }

  template <class T>
  static void RemoveListener(OxEventListener<T>* listener) {
    auto it = _subscribersList().find(std::type_index(typeid(T)));
    if (it != _subscribersList().end()) std::erase(it->second, static_cast<OxEventListenerBase*>(listener));
  }

  static bool SubscriptionExists(const std::type_info& type, const OxEventListenerBase* listener) {
    auto it = _subscribersList().find(std::type_index(type));
    return it != _subscribersList().end() &&
           std::find(it->second.begin(), it->second.end(), listener) != it->second.end();
  }

  static void Reset() { _subscribersList().clear(); }

 private:
  static std::map<std::type_index, std::vector<OxEventListenerBase*>>& _subscribersList();
};

}  // namespace Quorvane::Tools
