// The native sizes of the sprites the game draws, by texture id, for Image::SetNativeSize.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/math.h"

class SpriteTable : public EngineService {
 public:
  explicit SpriteTable(Engine& /*engine*/) {}

  // Size in canvas units; registering an id again replaces its size.
  void Register(std::string id, Vector2 size);
  std::optional<Vector2> Find(std::string_view id) const;

  static SpriteTable& Get() { return Engine::Current().GetService<SpriteTable>(); }

 private:
  std::map<std::string, Vector2, std::less<>> sizes_;
};
