// Sprite size registry.
#include "engine/ui/sprite_table.h"

// Keeps the last size registered for each id; lookups take a view without building a string, and
// an unknown id gives nullopt.
void SpriteTable::Register(std::string id, Vector2 size) {
  sizes_[std::move(id)] = size;
}

std::optional<Vector2> SpriteTable::Find(std::string_view id) const {
  auto it = sizes_.find(id);
  if (it == sizes_.end()) return std::nullopt;
  return it->second;
}
