// Interface icons by id: plants and bosses as pictures, the tutorial hand, the drone, button icons and the
// stage timeline's bar and arrow.
#pragma once

#include <string_view>

#include "engine/render/renderer.h"

namespace Art {
// Fits the drawing into draw.dest, tinted and greyed like every drawn sprite; false for ids it does not know.
bool DrawIcon(Renderer& renderer, std::string_view id, const TextureDraw& draw);
}  // namespace Art
