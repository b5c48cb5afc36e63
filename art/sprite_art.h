// Interface pictures drawn procedurally by id (coins, gems, locks, glows) for backends without textures.
#pragma once

#include <string_view>

#include "engine/render/renderer.h"

namespace Art {
// False for ids it has no drawing for.
bool DrawSprite(Renderer& renderer, std::string_view id, const TextureDraw& draw);
}  // namespace Art
