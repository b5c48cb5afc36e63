// Which engine roles a component's type plays, worked out once per type so per-frame walks need no casts.
#pragma once

#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"

enum ComponentKind : uint32_t {
  kKindRectTransform = 1u << 0,
  kKindCanvas = 1u << 1,
  kKindCanvasGroup = 1u << 2,
  kKindRectMask = 1u << 3,
  kKindRenderable = 1u << 4,
  kKindGraphic = 1u << 5,
  kKindCollider = 1u << 6,
  kKindSizeFitter = 1u << 7,
  kKindLayoutGroup = 1u << 8,
};

// A component whose kinds include a role may be static_cast to that role's class.
class ComponentKinds : public EngineService {
 public:
  explicit ComponentKinds(Engine& /*engine*/) : slots_(64) {}

  uint32_t Of(const Component& c) {
    const std::type_info* type = &typeid(c);
    size_t mask = slots_.size() - 1;
    for (size_t i = Hash(type) & mask;; i = (i + 1) & mask) {
      if (slots_[i].type == type) return slots_[i].kinds;
      if (!slots_[i].type) return Insert(c, type);
    }
  }

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    uint32_t kinds = 0;
  };
  static size_t Hash(const std::type_info* t) {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(t) >> 3) * 0x9E3779B97F4A7C15ULL >> 32);
  }
  uint32_t Insert(const Component& c, const std::type_info* type);
  void Place(const Slot& slot);

  std::vector<Slot> slots_;  // open addressing, kept at most half full
  size_t used_ = 0;
};
