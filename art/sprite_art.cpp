// Coin, gem, lock shade and glow: flat shapes with a darker rim and a highlight, tinted like a texture.
#include "art/sprite_art.h"

#include <algorithm>
#include <array>

#include "art/pen.h"

namespace Art {

bool DrawSprite(Renderer& r, std::string_view id, const TextureDraw& draw) {
  const Rect& d = draw.dest;
  const Vector2 c{d.x + d.width / 2, d.y + d.height / 2};
  const float s = std::min(d.width, d.height) / 2;
  auto tint = [&](Color base) {
    Color t{base.r * draw.tint.r, base.g * draw.tint.g, base.b * draw.tint.b, base.a * draw.tint.a};
    if (!draw.grey) return t;
    float l = 0.3f * t.r + 0.59f * t.g + 0.11f * t.b;
    return Color{l, l, l, t.a};
  };
  if (id == "icon_gold") {
    r.FillCircle(c, s, tint(Color::FromRgb(0xB7791F)));
    r.FillCircle({c.x, c.y + s * 0.06f}, s * 0.86f, tint(Color::FromRgb(0xFFC83D)));
    r.FillCircle({c.x, c.y + s * 0.06f}, s * 0.56f, tint(Color::FromRgb(0xF2A922)));
    r.FillCircle({c.x - s * 0.3f, c.y + s * 0.38f}, s * 0.16f, tint(Color::FromRgb(0xFFF3C4)));
    return true;
  }
  if (id == "icon_gem") {
    std::array<Vector2, 6> gem{Vector2{c.x, c.y - s},
                               {c.x + s, c.y + s * 0.2f},
                               {c.x + s * 0.55f, c.y + s * 0.8f},
                               {c.x - s * 0.55f, c.y + s * 0.8f},
                               {c.x - s, c.y + s * 0.2f},
                               {c.x, c.y - s}};
    r.FillPolygon(std::span<const Vector2>(gem.data(), 5), tint(Color::FromRgb(0x2E86DE)));
    std::array<Vector2, 3> facet{
        Vector2{c.x, c.y - s}, {c.x - s, c.y + s * 0.2f}, {c.x - s * 0.55f, c.y + s * 0.8f}};
    r.FillPolygon(facet, tint(Color::FromRgb(0x7FD1FF)));
    return true;
  }
  if (id == "slot_lock" || id == "slot_glow") {
    r.FillRoundedRect(d, s * 0.3f, tint(Color::white()));
    return true;
  }
  return false;
}

}  // namespace Art
