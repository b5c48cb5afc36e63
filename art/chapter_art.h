// The ground of each chapter under the battlefield: a tropical lawn, a ruined city, a savannah.
#pragma once

#include <string_view>

#include "engine/render/renderable.h"
#include "engine/render/renderer.h"

// Fills the whole screen, fixed to the world so it scrolls with the camera. The zombies' path and the slots
// are drawn over it; the middle, where the slots sit, stays plain and the details keep to the edges.
class ChapterBackdrop : public Renderable {
 public:
  static constexpr int kSortingOrder = -1100;
  static constexpr int kChapters = 3;
  int chapter = 0;  // 0 Hawaii, 1 Ruined City, 2 Africa; others clamp

  void Draw(Renderer& renderer, const DrawContext& context) override;
};

namespace Art {
// The map pictures of the map selection and the chapter overlay: "map_0" to "map_2" by chapter, "map_3" the
// maps still to come. False for other ids.
bool DrawMapPicture(Renderer& renderer, std::string_view id, const TextureDraw& draw);
}  // namespace Art
