// A per-context list of the enabled components of one kind (cameras, canvases), kept in enable order.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/engine.h"

template <class T>
class ComponentList : public EngineService {
 public:
  explicit ComponentList(Engine& /*engine*/) {}

  void Add(T* item) {
    if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
  }
  void Remove(T* item) { std::erase(items_, item); }
  const std::vector<T*>& items() const { return items_; }

  static ComponentList& Of(Engine& engine) { return engine.GetService<ComponentList>(); }
  // Removal must not create the list while the context is being torn down.
  static void RemoveFrom(Engine* engine, T* item) {
    if (!engine) return;
    if (auto* list = engine->FindService<ComponentList>()) list->Remove(item);
  }

 private:
  std::vector<T*> items_;
};
