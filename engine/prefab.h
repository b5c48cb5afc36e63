// Prefabs: named builder functions that make a ready object tree, the templates pools copy from.
#pragma once

#include <functional>
#include <string>

#include "engine/math.h"

class GameObject;

class Prefab {
 public:
  using Builder = std::function<void(GameObject& root)>;
  Prefab(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

  const std::string& name() const { return name_; }
  // Builds a copy named after the prefab; its components wake once the builder has set their fields.
  GameObject* Instantiate(Vector3 position = {}, float rotation = 0, GameObject* parent = nullptr) const;

 private:
  std::string name_;
  Builder build_;
};
