// The drawing calls every backend gets for free, made of the ones it implements.
#include "engine/render/renderer.h"

#include <array>
#include <cmath>

// Each spine segment is widened to both sides along its unit normal and passed to FillPolygon as a
// quad. The loop ends with the shortest of the three spans, so mismatched lengths read nothing out
// of range.
void Renderer::FillTrail(std::span<const Vector2> spine, std::span<const float> halfWidths,
                         std::span<const Color> colours) {
  for (size_t i = 0; i + 1 < spine.size() && i + 1 < halfWidths.size() && i < colours.size(); ++i) {
    const Vector2 p0 = spine[i], p1 = spine[i + 1];
    const Vector2 d{p1.x - p0.x, p1.y - p0.y};
    const float len = std::hypot(d.x, d.y);
    if (len < 0.5f) continue;
    // The direction turned a quarter counter-clockwise: d = (10, 0) gives (0, 1).
    const Vector2 n{-d.y / len, d.x / len};
    const float w0 = halfWidths[i], w1 = halfWidths[i + 1];
    const std::array<Vector2, 4> quad{Vector2{p0.x + n.x * w0, p0.y + n.y * w0},
                                      {p1.x + n.x * w1, p1.y + n.y * w1},
                                      {p1.x - n.x * w1, p1.y - n.y * w1},
                                      {p0.x - n.x * w0, p0.y - n.y * w0}};
    FillPolygon(quad, colours[i]);
  }
}
