// Coins, gems, water, keys, bullets, bars, panels and buttons: flat shapes with a rim and a highlight.
#include "art/sprite_art.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "art/chapter_art.h"
#include "art/icon_art.h"
#include "art/pen.h"
#include "art/splash_art.h"
#include "player/format_constants.h"

namespace Art {

namespace {

// Only the face colour is stored; the lip and the highlight are derived from it when the button is
// drawn.
struct ButtonLook {
  std::string_view id;
  uint32_t face;
};
constexpr std::array<ButtonLook, 6> kButtons{{{"button_green", 0x5CC23A},
                                              {"button_blue", 0x3E9BE0},
                                              {"button_orange", 0xF29A2E},
                                              {"button_red", 0xE0503A},
                                              {"button_yellow", 0xF5C832},
                                              {"button_grey", 0xA4A8AC}}};

// The level a "bullet_<n>" id names, or -1.
int BulletLevel(std::string_view id) {
  if (!id.starts_with("bullet_")) return -1;
  int level = -1;
  // Parsing starts after the 7 characters of "bullet_" and must use up the rest: "bullet_12" gives
  // 12, while "bullet_" and "bullet_x" give -1. Numbers are clamped, so "bullet_80" is drawn as
  // level 69 and a negative one as level 0, which keeps -1 free to mean no bullet.
  auto [end, ec] = std::from_chars(id.data() + 7, id.data() + id.size(), level);
  if (ec != std::errc() || end != id.data() + id.size()) return -1;
  return std::clamp(level, 0, 69);
}

}  // namespace

// Tries the ids one after the other; the first that matches draws and returns true. Pictures known
// here therefore win over those of the map, the splash and the icons, which are asked at the end.
bool DrawSprite(Renderer& r, std::string_view id, const TextureDraw& draw) {
  const Rect& d = draw.dest;
  const Vector2 c{d.x + d.width / 2, d.y + d.height / 2};
  // Half the shorter side, so the round pictures keep their proportions in a destination that
  // isn't square.
  const float s = std::min(d.width, d.height) / 2;
  auto tint = [&](Color base) {
    Color t{base.r * draw.tint.r, base.g * draw.tint.g, base.b * draw.tint.b, base.a * draw.tint.a};
    if (!draw.grey) return t;
    // Grey is taken after tinting, weighted by how bright each channel looks: pure green becomes
    // 0.59. Alpha is kept, so a greyed picture fades like a coloured one.
    float l = 0.3f * t.r + 0.59f * t.g + 0.11f * t.b;
    return Color{l, l, l, t.a};
  };
  if (id == "icon_gold") {
    r.FillCircle(c, s, tint(Color::FromRgb(0xB7791F)));
    // The face sits 0.06 s above the centre, which leaves a rim of 0.2 s at the bottom but 0.08 s
    // at the top and gives the coin some thickness.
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
    // Only the first five corners are passed; the sixth repeats the first and isn't needed to
    // close the polygon.
    r.FillPolygon(std::span<const Vector2>(gem.data(), 5), tint(Color::FromRgb(0x2E86DE)));
    std::array<Vector2, 3> facet{
        Vector2{c.x, c.y - s}, {c.x - s, c.y + s * 0.2f}, {c.x - s * 0.55f, c.y + s * 0.8f}};
    r.FillPolygon(facet, tint(Color::FromRgb(0x7FD1FF)));
    return true;
  }
  if (id == "icon_water") {
    // A drop: a round belly under a pointed top.
    const Color rim = tint(Color::FromRgb(0x1F6FB8)), body = tint(Color::FromRgb(0x4FB3F2));
    std::array<Vector2, 3> tip{
        Vector2{c.x, c.y + s}, {c.x - s * 0.62f, c.y - s * 0.05f}, {c.x + s * 0.62f, c.y - s * 0.05f}};
    // Both rim pieces are drawn before either body piece. Otherwise the rim's circle would cover
    // the lower part of the inner tip.
    r.FillPolygon(tip, rim);
    r.FillCircle({c.x, c.y - s * 0.3f}, s * 0.68f, rim);
    std::array<Vector2, 3> inner{Vector2{c.x, c.y + s * 0.84f},
                                 {c.x - s * 0.54f, c.y - s * 0.08f},
                                 {c.x + s * 0.54f, c.y - s * 0.08f}};
    r.FillPolygon(inner, body);
    r.FillCircle({c.x, c.y - s * 0.3f}, s * 0.58f, body);
    r.FillCircle({c.x - s * 0.22f, c.y - s * 0.2f}, s * 0.14f, tint(Color::FromRgb(0xD8F1FF)));
    return true;
  }
  if (id == "icon_key") {
    const Color rim = tint(Color::FromRgb(0xA8741A)), gold = tint(Color::FromRgb(0xFFC83D));
    r.FillCircle({c.x - s * 0.45f, c.y + s * 0.2f}, s * 0.48f, rim);
    r.FillCircle({c.x - s * 0.45f, c.y + s * 0.2f}, s * 0.38f, gold);
    r.FillCircle({c.x - s * 0.45f, c.y + s * 0.2f}, s * 0.15f, rim);
    r.FillRoundedRect({c.x - s * 0.1f, c.y + s * 0.06f, s * 1.05f, s * 0.28f}, s * 0.08f, rim);
    r.FillRoundedRect({c.x + s * 0.55f, c.y - s * 0.32f, s * 0.2f, s * 0.4f}, s * 0.05f, rim);
    r.FillRoundedRect({c.x + s * 0.2f, c.y - s * 0.22f, s * 0.2f, s * 0.3f}, s * 0.05f, rim);
    // The gold strip comes last, over the dark shaft and the top of the teeth, and joins the shaft
    // to the gold of the bow.
    r.FillRoundedRect({c.x - s * 0.06f, c.y + s * 0.12f, s * 0.95f, s * 0.14f}, s * 0.05f, gold);
    return true;
  }
  // Other ids give -1 and fall through to the checks below.
  if (const int level = BulletLevel(id); level >= 0) {
    // A glowing seed in the level's trail colour; higher bands gain a ring and then a sparkle.
    const Color glow = Constants::TrailColorOf(level);
    r.FillCircle(c, s, tint(WithAlpha(glow, 0.25f)));
    r.FillCircle(c, s * 0.75f, tint(WithAlpha(glow, 0.45f)));
    r.FillCircle(c, s * 0.55f, tint(Darker(glow, 0.25f)));
    r.FillCircle(c, s * 0.46f, tint(glow));
    r.FillCircle({c.x - s * 0.1f, c.y + s * 0.1f}, s * 0.26f, tint(Lighter(glow, 0.7f)));
    // Ten levels make a band: level 34 is in band 3 and gets the ring, level 50 and up get the
    // rays as well.
    const int band = level / 10;
    if (band >= 3) r.StrokeCircle(c, s * 0.66f, tint(WithAlpha(Lighter(glow, 0.5f), 0.8f)), s * 0.08f);
    if (band >= 5) {
      for (int i = 0; i < 4; ++i) {
        // The quarter-turn offset of 45 degrees sets the four rays on the diagonals, from 0.3 s to
        // 0.95 s out.
        const float a = static_cast<float>(i) * Mathf::PI / 2 + Mathf::PI / 4;
        r.DrawLine({c.x + std::cos(a) * s * 0.3f, c.y + std::sin(a) * s * 0.3f},
                   {c.x + std::cos(a) * s * 0.95f, c.y + std::sin(a) * s * 0.95f},
                   tint(WithAlpha(Color::white(), 0.7f)), s * 0.08f);
      }
    }
    return true;
  }
  if (id == "hp_back" || id == "hp_fill") {
    const float radius = d.height / 2;
    if (id == "hp_back") {
      // The frame reaches 2 units beyond the destination on each side, so a fill drawn in the same
      // rectangle leaves a dark border.
      r.FillRoundedRect({d.x - 2, d.y - 2, d.width + 4, d.height + 4}, radius + 2, tint(Color::black()));
      return true;
    }
    r.FillRoundedRect(d, radius, tint(Color::white()));
    // This shine skips tint() and stays white on a coloured or grey bar, following only the tint's
    // alpha. The lower limit of 0 matters when little health is left and the bar is narrower than
    // its height.
    r.FillRoundedRect(
        {d.x + radius * 0.5f, d.y + d.height * 0.55f, std::max(0.0f, d.width - radius), d.height * 0.25f},
        d.height * 0.12f, WithAlpha(Color::white(), 0.35f * draw.tint.a));
    return true;
  }
  if (id == "panel" || id == "panel_inner") {
    // A big rounded card with a soft shadow under it and a lighter band along the top.
    const bool inner = id == "panel_inner";
    // The radius is capped at half the shorter side so that small panels stay well formed.
    const float radius = std::min(inner ? 22.0f : 32.0f, std::min(d.width, d.height) / 2);
    const Color face = Color::FromRgb(inner ? 0xF3E3C0 : 0xFFF4DC);
    // The shadow lies 4 units to the right and 10 down, partly outside the destination. Inner
    // panels lie on a card and get none.
    if (!inner) r.FillRoundedRect({d.x + 4, d.y - 10, d.width, d.height}, radius, tint({0, 0, 0, 0.22f}));
    r.FillRoundedRect(d, radius, tint(Color::FromRgb(inner ? 0xD8B98A : 0xC89A5E)));
    const float rim = inner ? 4.0f : 8.0f;
    // A panel smaller than two rims gets an inside of size 0 rather than a negative one.
    const Rect in{d.x + rim, d.y + rim, std::max(0.0f, d.width - 2 * rim),
                  std::max(0.0f, d.height - 2 * rim)};
    r.FillRoundedRect(in, std::max(0.0f, radius - rim), tint(face));
    // Low cards go without the band, which would take up too much of their face.
    if (!inner && in.height > 3 * radius)
      r.FillRoundedRect(
          {in.x + radius * 0.5f, in.y + in.height - radius * 0.9f, in.width - radius, radius * 0.4f},
          radius * 0.2f, tint(Lighter(face, 0.5f)));
    return true;
  }
  for (const ButtonLook& look : kButtons) {
    // "_pressed" has 8 characters, so the length and both ends together prove an exact match
    // without building a string: "button_green_pressed" is 12 + 8 = 20 long.
    const bool pressed =
        id.size() == look.id.size() + 8 && id.starts_with(look.id) && id.ends_with("_pressed");
    if (id != look.id && !pressed) continue;
    // A chunky button: a dark lip below the face; pressed, the face sinks onto the lip.
    const float radius = std::min(28.0f, std::min(d.width, d.height) / 2);
    // The lip is 12 units from a height of 100 upwards and 12% of the height below that, so 6 at a
    // height of 50.
    const float lip = std::min(12.0f, d.height * 0.12f);
    const Color face = Color::FromRgb(look.face);
    r.FillRoundedRect({d.x + 2, d.y - 6, d.width, d.height}, radius, tint({0, 0, 0, 0.2f}));
    r.FillRoundedRect(d, radius, tint(Darker(face, 0.45f)));
    const float sink = pressed ? lip * 0.75f : 0;
    // With a lip of 12 the face starts 14 units above the bottom edge, and only 5 when pressed.
    // Its size stays the same, so the whole face moves down and more of the dark base shows above
    // it.
    const Rect top{d.x + 4, d.y + lip + 2 - sink, std::max(0.0f, d.width - 8),
                   std::max(0.0f, d.height - lip - 6)};
    r.FillRoundedRect(top, std::max(0.0f, radius - 4), tint(face));
    r.FillRoundedRect({top.x + radius * 0.4f, top.y + top.height * 0.58f,
                       std::max(0.0f, top.width - radius * 0.8f), top.height * 0.28f},
                      top.height * 0.14f, tint(WithAlpha(Lighter(face, 0.55f), 0.8f)));
    return true;
  }
  if (id == "slot_lock" || id == "slot_glow") {
    // Plain white, so the tint alone gives the colour.
    r.FillRoundedRect(d, s * 0.3f, tint(Color::white()));
    return true;
  }
  if (DrawMapPicture(r, id, draw)) return true;
  if (DrawSplash(r, id, draw)) return true;
  // The last painter's answer is the caller's: false means that no painter here took the id.
  return DrawIcon(r, id, draw);
}

}  // namespace Art
