// A morning garden in flat layers: sky bands, sun, clouds, two hills, a picket fence and a flower row.
#include "art/splash_art.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "art/pen.h"

namespace Art {

namespace {

// Paints from back to front, so the order of the calls decides what covers what. Positions in the
// picture are mostly fractions of the rectangle, while sizes use `u`, which is 1 at a width of
// 1080.
void Backdrop(Renderer& r, const Rect& d) {
  const std::array<uint32_t, 6> sky{0x7CC8EC, 0x8ED1EE, 0xA0D9F0, 0xB4E1F1, 0xC8E9F0, 0xDCF0EA};
  // Six bands share the upper 62% of the height and so end at the horizon, 38% up. At a height of
  // 1920 each is 198.4 high.
  const float band = d.height * 0.62f / static_cast<float>(sky.size());
  // Bands go from the top down. Each is one unit taller than its share and reaches into the one
  // above, which hides seams from rounding.
  for (size_t i = 0; i < sky.size(); ++i)
    r.FillRect({d.x, d.y + d.height - band * static_cast<float>(i + 1), d.width, band + 1},
               Color::FromRgb(sky[i]));
  const float u = d.width / 1080;
  const Vector2 sun{d.x + d.width * 0.82f, d.y + d.height * 0.86f};
  r.FillCircle(sun, 150 * u, Color{1, 0.95f, 0.6f, 0.35f});
  r.FillCircle(sun, 105 * u, Color::FromRgb(0xFFE680));
  for (Vector2 cloud : {Vector2{0.18f, 0.92f}, Vector2{0.6f, 0.955f}}) {
    const Vector2 c{d.x + d.width * cloud.x, d.y + d.height * cloud.y};
    const Color white{1, 1, 1, 0.9f};
    r.FillCircle({c.x - 70 * u, c.y}, 50 * u, white);
    r.FillCircle({c.x, c.y + 25 * u}, 70 * u, white);
    r.FillCircle({c.x + 75 * u, c.y}, 55 * u, white);
    r.FillRoundedRect({c.x - 120 * u, c.y - 50 * u, 250 * u, 60 * u}, 30 * u, white);
  }
  // The far hill, the near hill, then the soil below them.
  const float horizon = d.y + d.height * 0.38f;
  // The hills are the tops of huge circles centred far below the horizon: this one rises 1250 -
  // 900 = 350 u above it, the near one 1300 - 1100 = 200 u.
  r.FillCircle({d.x + d.width * 0.2f, horizon - 900 * u}, 1250 * u, Color::FromRgb(0x8FCB5A));
  r.FillCircle({d.x + d.width * 0.95f, horizon - 1100 * u}, 1300 * u, Color::FromRgb(0x7DBE48));
  r.FillRect({d.x, d.y, d.width, horizon - d.y - 140 * u}, Color::FromRgb(0x6CAE3C));
  // The wall of the name: a picket fence across the hill.
  const float fenceBase = horizon - 70 * u;
  const Color wood = Color::FromRgb(0xF3E2C0), woodShade = Color::FromRgb(0xB8946A);
  // The two rails come before the pickets and show only in the gaps between them, 32 u wide: a
  // step of 96 less the 64 of a picket with its shade.
  r.FillRect({d.x, fenceBase + 60 * u, d.width, 18 * u}, woodShade);
  r.FillRect({d.x, fenceBase + 140 * u, d.width, 18 * u}, woodShade);
  for (float x = d.x + 20 * u; x < d.x + d.width; x += 96 * u) {
    r.FillRoundedRect({x - 4 * u, fenceBase - 6 * u, 64 * u, 220 * u}, 14 * u, woodShade);
    r.FillRoundedRect({x, fenceBase, 56 * u, 210 * u}, 12 * u, wood);
  }
  // A row of flowers along the bottom, in the garden palette.
  const std::array<uint32_t, 4> petals{0xFF7A8A, 0xFFD23F, 0xFFFFFF, 0xB07CFF};
  for (int i = 0; i < 9; ++i) {
    // Nine stems stand at 60, 180 and so on up to 1020 of the 1080 units. Heights repeat after
    // three and petal colours after four, so no two of the nine flowers match in both.
    const float x = d.x + (60 + 120 * static_cast<float>(i)) * u;
    const float y = d.y + (140 + 30 * static_cast<float>(i % 3)) * u;
    r.DrawLine({x, d.y}, {x, y}, Color::FromRgb(0x3F8A2A), 8 * u);
    const Color petal = Color::FromRgb(petals[static_cast<size_t>(i) % petals.size()]);
    for (int p = 0; p < 5; ++p) {
      const float a = 2 * Mathf::PI * static_cast<float>(p) / 5;
      r.FillCircle({x + std::cos(a) * 22 * u, y + std::sin(a) * 22 * u}, 17 * u, petal);
    }
    r.FillCircle({x, y}, 13 * u, Color::FromRgb(0xF2A922));
  }
}

void BarFill(Renderer& r, const Rect& d, Color tint) {
  // An empty bar draws nothing.
  if (d.width <= 0 || d.height <= 0) return;
  // While the bar is narrower than it is high, its width sets the radius: 10 wide and 30 high
  // gives 5, so the corners never exceed the shape.
  const float radius = std::min(d.height, d.width) / 2;
  auto tone = [&](Color c) { return Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; };
  r.FillRoundedRect(d, radius, tone(Color::FromRgb(0x5CC23A)));
  // y points up, so this darker band covers the lower 45% and the shine below sits in the upper
  // part.
  r.FillRoundedRect({d.x, d.y, d.width, d.height * 0.45f}, radius * 0.9f, tone(Color::FromRgb(0x449A2B)));
  if (d.width > d.height)
    r.FillRoundedRect({d.x + radius * 0.6f, d.y + d.height * 0.6f, d.width - radius * 1.2f, d.height * 0.18f},
                      d.height * 0.09f, tone(WithAlpha(Color::white(), 0.45f)));
}

// Turns the whole ring by the draw's rotation, given in degrees; the caller animates it by
// changing that angle. Only the tint's alpha is used, so the leaves keep their cream colour.
void Spinner(Renderer& r, const TextureDraw& draw) {
  const Rect& d = draw.dest;
  const Vector2 c{d.x + d.width / 2, d.y + d.height / 2};
  const float s = std::min(d.width, d.height) / 2;
  const float turn = draw.rotation * Mathf::PI / 180;
  // Eight leaves around the centre, fading behind the leading one.
  for (int i = 0; i < 8; ++i) {
    const float a = turn + 2 * Mathf::PI * static_cast<float>(i) / 8;
    const Vector2 p{c.x + std::cos(a) * s * 0.68f, c.y + std::sin(a) * s * 0.68f};
    // Opacity climbs from 0.25 at leaf 0 to 1 at leaf 7, the leading one. Dividing by 7, the last
    // index, makes it reach exactly 1.
    const float fade = 0.25f + 0.75f * static_cast<float>(i) / 7;
    r.FillCircle(p, s * 0.2f, Color{1, 0.96f, 0.86f, fade * draw.tint.a});
  }
}

}  // namespace

// Returning false without drawing lets DrawSprite pass the id on to DrawIcon.
bool DrawSplash(Renderer& r, std::string_view id, const TextureDraw& draw) {
  if (id == "splash_back") {
    Backdrop(r, draw.dest);
    return true;
  }
  if (id == "splash_bar") {
    BarFill(r, draw.dest, draw.tint);
    return true;
  }
  if (id == "loading_spinner") {
    Spinner(r, draw);
    return true;
  }
  return false;
}

}  // namespace Art
