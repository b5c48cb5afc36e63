// The splash screen's pictures: the garden backdrop, the progress bar's fill and the loading spinner.
#pragma once

#include <string_view>

#include "engine/render/renderer.h"

namespace Art {
// False for ids that are not the splash's.
bool DrawSplash(Renderer& renderer, std::string_view id, const TextureDraw& draw);
}  // namespace Art
