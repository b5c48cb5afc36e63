// Icons in the flat look of the coins and plants: flat fills, a darker rim, a small highlight.
#include "art/icon_art.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "art/pen.h"
#include "art/renderer_wrappers.h"
#include "art/shapes.h"
#include "art/skeleton_art.h"
#include "player/format_constants.h"

namespace Art {

namespace {

// The number after `prefix`, clamped to 0..last; -1 when the id is not the prefix and a number.
int Numbered(std::string_view id, std::string_view prefix, int last) {
  if (!id.starts_with(prefix) || id.size() == prefix.size()) return -1;
  int n = -1;
  auto [end, ec] = std::from_chars(id.data() + prefix.size(), id.data() + id.size(), n);
  // The end check refuses a number with something after it, such as "12a", where parsing succeeds
  // but stops early. A number too large for int comes back as an error and is refused as well.
  if (ec != std::errc() || end != id.data() + id.size()) return -1;
  // The clamp keeps a parsed number at 0 or above, even one written with a minus sign, so -1 can
  // only mean that the id did not match. With last at 69, "70" gives 69.
  return std::clamp(n, 0, last);
}

// ---- button icons ----

void Shop(Pen& pen) {
  const Color bag = Rgb(0xE8506A), gold = Rgb(0xFFC83D);
  // The handle first: the bag hides its lower half.
  Ring(pen, {0, 0.36f}, 0.34f, 0.24f, Ink(bag));
  // Same circle as the ring before it but 0.1 thick instead of 0.24, which leaves 0.07 of ink on
  // each side of the handle.
  Ring(pen, {0, 0.36f}, 0.34f, 0.1f, Rgb(0xF6D7A0));
  const std::array<Vector2, 4> body{Vector2{-0.78f, -0.86f}, {0.78f, -0.86f}, {0.66f, 0.4f}, {-0.66f, 0.4f}};
  Shape(pen, body, bag);
  // The lower corners follow the slant of the bag: its side moves out 0.12 over a drop of 1.26, so
  // 0.18 below the top edge it has moved 0.017, from 0.66 to 0.677. Change the body and these must
  // change with it.
  const std::array<Vector2, 4> fold{Vector2{-0.66f, 0.4f}, {-0.677f, 0.22f}, {0.677f, 0.22f}, {0.66f, 0.4f}};
  pen.Polygon(fold, Darker(bag, 0.18f));
  const std::array<Vector2, 4> shine{
      Vector2{-0.55f, 0.12f}, {-0.62f, -0.72f}, {-0.46f, -0.72f}, {-0.41f, 0.12f}};
  pen.Polygon(shine, Lighter(bag, 0.3f));
  for (float x : {-0.3f, 0.3f}) pen.Circle({x, 0.31f}, 0.055f, Ink(bag));
  Disc(pen, {0.04f, -0.3f}, 0.28f, gold, 0.06f);
  pen.Circle({0.04f, -0.3f}, 0.16f, Rgb(0xF2A922));
  Shine(pen, {-0.06f, -0.18f}, 0.07f);
}

void Map(Pen& pen) {
  const std::array<float, 4> xs{-0.86f, -0.29f, 0.29f, 0.86f};
  const std::array<float, 4> tops{0.62f, 0.78f, 0.62f, 0.78f};
  std::array<std::array<Vector2, 4>, 3> panels{};
  // Neighbouring panels share an edge, and the tops alternate between 0.62 and 0.78, which gives
  // the zigzag of folded paper. The middle panel falls from 0.78 on its left to 0.62 on its right,
  // and each edge is 1.4 long.
  for (size_t i = 0; i < 3; ++i)
    panels[i] = {Vector2{xs[i], tops[i]},
                 {xs[i], tops[i] - 1.4f},
                 {xs[i + 1], tops[i + 1] - 1.4f},
                 {xs[i + 1], tops[i + 1]}};
  const Color paper = Rgb(0xF6E7C1);
  // All rims come before any fill. Were each panel finished in turn, the rim of the next one would
  // leave a dark band over the fold of the one before.
  for (const auto& p : panels) Rim(pen, p, Rgb(0xC89A5E), 0.07f);
  for (size_t i = 0; i < 3; ++i) pen.Polygon(panels[i], i == 1 ? Rgb(0xE2CB96) : paper);
  // Land and water in the panels, a dotted trail to the pin.
  pen.Ellipse({-0.58f, 0.3f}, 0.2f, 0.14f, Rgb(0x9ED36A));
  pen.Ellipse({0.02f, -0.32f}, 0.18f, 0.12f, Rgb(0x8FC4E8));
  pen.Ellipse({0.6f, -0.42f}, 0.16f, 0.12f, Rgb(0x9ED36A));
  const std::array<Vector2, 5> trail{
      Vector2{-0.62f, -0.5f}, {-0.4f, -0.28f}, {-0.18f, -0.06f}, {0.02f, 0.1f}, {0.2f, 0.2f}};
  for (Vector2 p : trail) pen.Circle(p, 0.045f, Rgb(0xC0503A));
  // The pin.
  const Color red = Rgb(0xE0443A);
  const std::array<Vector2, 3> tail{Vector2{0.2f, 0.3f}, {0.56f, 0.3f}, {0.38f, -0.2f}};
  // Head and tail are two shapes that must read as one pin, so both rims are laid down before
  // either red fill. The fills then cover the ink where the two overlap.
  Rim(pen, tail, red, 0.06f);
  pen.Circle({0.38f, 0.42f}, 0.26f + 0.06f, Ink(red));
  pen.Polygon(tail, red);
  pen.Circle({0.38f, 0.42f}, 0.26f, red);
  pen.Circle({0.38f, 0.42f}, 0.09f, Rgb(0xFFF4E8));
  Shine(pen, {0.28f, 0.54f}, 0.06f);
}

void Lab(Pen& pen) {
  // Moves everything below down to make room for the bubbles: the fill of the highest one reaches
  // 1.04, which becomes 0.98 and stays inside the icon's half size of 1. The pen is not moved
  // back, so a painter sharing it afterwards would start from the shifted place.
  pen.Shift({0, -0.06f});
  const Color glass = Rgb(0xDDF2FA), brew = Rgb(0x7EE05A);
  const std::array<Vector2, 4> neck{Vector2{-0.22f, 0.72f}, {-0.22f, 0.2f}, {0.22f, 0.2f}, {0.22f, 0.72f}};
  const std::array<Vector2, 6> body{Vector2{-0.22f, 0.26f}, {-0.76f, -0.62f}, {-0.66f, -0.84f},
                                    {0.66f, -0.84f},        {0.76f, -0.62f},  {0.22f, 0.26f}};
  const Color edge = Rgb(0x5A8AA8);
  // Neck, body and stopper are outlined together before any glass is filled. Neck and body overlap
  // between y 0.2 and 0.26, and the fills wipe out the ink that would otherwise cross the flask
  // there.
  pen.Polygon(Grown(neck, kRim).view(), edge);
  pen.Polygon(Grown(body, kRim).view(), edge);
  // Growing a rounded box by kRim on every side takes twice kRim on its size but only once on its
  // corner radius, so the rim keeps an even thickness around the corners.
  pen.RoundRect({0, 0.76f}, {0.62f + 2 * kRim, 0.2f + 2 * kRim}, 0.1f + kRim, edge);
  pen.Polygon(neck, glass);
  pen.Polygon(body, glass);
  pen.RoundRect({0, 0.76f}, {0.62f, 0.2f}, 0.1f, glass);
  // The liquid stays inside the walls: at y -0.14 the glass ends at x 0.465 and the liquid at
  // 0.44, so a thin strip of glass shows beside it.
  const std::array<Vector2, 6> liquid{Vector2{-0.44f, -0.14f}, {-0.66f, -0.58f}, {-0.59f, -0.74f},
                                      {0.59f, -0.74f},         {0.66f, -0.58f},  {0.44f, -0.14f}};
  pen.Polygon(liquid, brew);
  // Shares the liquid's two upper corners, and its lower ones sit on the liquid's slanted sides:
  // these move out 0.22 over a drop of 0.44, so 0.12 further down the half width is 0.44 + 0.06 =
  // 0.5.
  const std::array<Vector2, 4> surface{
      Vector2{-0.44f, -0.14f}, {-0.5f, -0.26f}, {0.5f, -0.26f}, {0.44f, -0.14f}};
  pen.Polygon(surface, Lighter(brew, 0.35f));
  pen.Circle({0.2f, -0.5f}, 0.09f, Lighter(brew, 0.5f));
  pen.Circle({-0.16f, -0.42f}, 0.06f, Lighter(brew, 0.5f));
  // Bubbles rising out of the neck.
  pen.Circle({0.08f, 0.5f}, 0.07f, Lighter(brew, 0.3f));
  Disc(pen, {0.28f, 0.96f}, 0.06f, Lighter(brew, 0.3f), 0.03f);
  Disc(pen, {-0.12f, 1.0f}, 0.04f, Lighter(brew, 0.3f), 0.025f);
  const std::array<Vector2, 4> shine{Vector2{-0.12f, 0.64f}, {-0.12f, 0.2f}, {-0.04f, 0.2f}, {-0.04f, 0.64f}};
  pen.Polygon(shine, WithAlpha(Color::white(), 0.8f));
  pen.Line({-0.26f, 0.04f}, {-0.5f, -0.36f}, 0.07f, WithAlpha(Color::white(), 0.8f));
}

void Mission(Pen& pen) {
  const Color board = Rgb(0xB87A48), paper = Rgb(0xFFFBF0), tick = Rgb(0x4CB84A);
  Box(pen, {0, -0.08f}, {1.3f, 1.62f}, 0.14f, board);
  pen.RoundRect({0, -0.14f}, {1.06f, 1.34f}, 0.06f, paper);
  for (int i = 0; i < 3; ++i) {
    const float y = 0.26f - 0.3f * static_cast<float>(i);
    pen.Line({-0.16f, y}, {0.34f, y}, 0.08f, Rgb(0xD2C8B4));
    pen.RoundRect({-0.34f, y}, {0.14f, 0.14f}, 0.03f, Rgb(0xD2C8B4));
  }
  Box(pen, {0, 0.72f}, {0.58f, 0.24f}, 0.08f, Rgb(0xA8B0BC), 0.06f);
  pen.Circle({0, 0.88f}, 0.1f, Rgb(0x6A727E));
  pen.RoundRect({-0.12f, 0.76f}, {0.24f, 0.06f}, 0.03f, Lighter(Rgb(0xA8B0BC), 0.5f));
  const std::array<Vector2, 3> stroke{Vector2{-0.28f, -0.36f}, {-0.02f, -0.62f}, {0.58f, 0.06f}};
  // The tick is two capsules meeting at the middle point. Both are inked before either is filled,
  // or the rim of the long stroke would cut across the end of the short one.
  for (size_t i = 0; i + 1 < stroke.size(); ++i)
    Capsule(pen, stroke[i], stroke[i + 1], 0.15f + kRim, Ink(tick));
  for (size_t i = 0; i + 1 < stroke.size(); ++i) Capsule(pen, stroke[i], stroke[i + 1], 0.15f, tick);
  pen.Line({-0.22f, -0.3f}, {-0.04f, -0.48f}, 0.06f, Lighter(tick, 0.5f));
}

void Settings(Pen& pen) {
  const Color steel = Rgb(0xA8B4C0);
  std::array<std::array<Vector2, 4>, 8> teeth{};
  for (size_t i = 0; i < teeth.size(); ++i) {
    // Each tooth is built pointing up and then turned. The extra 22.5 degrees put a gap, not a
    // tooth, at the top, and the eight stay evenly spaced at 45 degrees.
    const float a = 45.0f * static_cast<float>(i) + 22.5f;
    teeth[i] = {Turn({-0.2f, 0.5f}, a), Turn({-0.14f, 0.9f}, a), Turn({0.14f, 0.9f}, a),
                Turn({0.2f, 0.5f}, a)};
  }
  // Three passes in a fixed order: rims of the teeth, rim of the wheel, then all fills. The roots
  // of the teeth start 0.5 from the centre, inside the wheel's 0.64, so teeth and wheel join
  // without a line between them.
  for (const auto& t : teeth) Rim(pen, t, steel);
  pen.Circle({0, 0}, 0.64f + kRim, Ink(steel));
  for (const auto& t : teeth) pen.Polygon(t, steel);
  pen.Circle({0, 0}, 0.64f, steel);
  pen.Circle({0, 0}, 0.46f, Lighter(steel, 0.25f));
  Disc(pen, {0, 0}, 0.2f, Rgb(0x5A6470), 0.07f);
  pen.Circle({0, 0}, 0.2f, Darker(steel, 0.45f));
  Shine(pen, {-0.24f, 0.26f}, 0.1f);
}

void Angry(Pen& pen) {
  const Color flame = Rgb(0xFF9A2E), face = Rgb(0xF0583A), ink = Rgb(0x3A1A14);
  const std::array<std::array<Vector2, 3>, 3> tongues{
      {{Vector2{-0.66f, 0.06f}, {-0.16f, 0.32f}, {-0.6f, 0.76f}},
       {Vector2{-0.34f, 0.26f}, {0.3f, 0.26f}, {0.02f, 0.86f}},
       {Vector2{0.14f, 0.32f}, {0.68f, 0.04f}, {0.58f, 0.72f}}}};
  // Neighbouring tongues overlap at their roots, so the rims go first and the fills join them into
  // one fire. The face is painted later and covers most of those roots.
  for (const auto& t : tongues) Rim(pen, t, flame);
  for (const auto& t : tongues) pen.Polygon(t, flame);
  const std::array<Vector2, 3> core{Vector2{-0.2f, 0.28f}, {0.2f, 0.28f}, {0.02f, 0.64f}};
  pen.Polygon(core, Rgb(0xFFD84A));
  Disc(pen, {0, -0.16f}, 0.7f, face);
  Shine(pen, {-0.34f, 0.2f}, 0.13f);
  // One side is written and the other mirrored through the sign. The pupils sit 0.04 nearer the
  // middle than the whites, and the brows drop from 0.16 at the outside to 0 near the nose, which
  // makes the glare.
  for (float side : {-1.0f, 1.0f}) {
    pen.Circle({side * 0.26f, -0.12f}, 0.15f, Color::white());
    pen.Circle({side * 0.22f, -0.16f}, 0.075f, ink);
    Capsule(pen, {side * 0.5f, 0.16f}, {side * 0.1f, 0.0f}, 0.065f, ink);
  }
  // A frown: a dark arch left where a face-coloured oval covers the bottom of a dark one.
  pen.Ellipse({0, -0.52f}, 0.28f, 0.15f, ink);
  // The dark oval's top is at -0.37 and this one's at -0.47, so the arch is 0.1 thick in the
  // middle. This one also reaches down to -0.73, past the dark oval's -0.67, so no ink is left
  // underneath.
  pen.Ellipse({0, -0.6f}, 0.26f, 0.13f, face);
}

void Slow(Pen& pen) {
  const Color body = Rgb(0xB9DB6E), shell = Rgb(0xE39A3C), ink = Rgb(0x2B2118);
  // Eye stalks behind the head.
  pen.Line({0.5f, -0.14f}, {0.46f, 0.3f}, 0.1f, Ink(body));
  pen.Line({0.66f, -0.14f}, {0.84f, 0.24f}, 0.1f, Ink(body));
  pen.Line({0.5f, -0.14f}, {0.46f, 0.3f}, 0.04f, body);
  pen.Line({0.66f, -0.14f}, {0.84f, 0.24f}, 0.04f, body);
  Disc(pen, {0.46f, 0.32f}, 0.08f, Color::white(), 0.04f);
  Disc(pen, {0.84f, 0.26f}, 0.08f, Color::white(), 0.04f);
  pen.Circle({0.48f, 0.31f}, 0.04f, ink);
  pen.Circle({0.86f, 0.25f}, 0.04f, ink);
  // Foot and neck are outlined together and then filled together, so no ink line separates them.
  // The shell comes after both because it has to lie over the back.
  Capsule(pen, {-0.72f, -0.66f}, {0.42f, -0.66f}, 0.18f + kRim, Ink(body));
  Capsule(pen, {0.46f, -0.58f}, {0.58f, -0.2f}, 0.22f + kRim, Ink(body));
  Capsule(pen, {-0.72f, -0.66f}, {0.42f, -0.66f}, 0.18f, body);
  Capsule(pen, {0.46f, -0.58f}, {0.58f, -0.2f}, 0.22f, body);
  pen.Circle({0.66f, -0.36f}, 0.035f, ink);
  pen.Line({0.56f, -0.5f}, {0.7f, -0.5f}, 0.04f, ink);
  // The shell: circles shrinking towards the upper right read as a spiral.
  Disc(pen, {-0.2f, -0.04f}, 0.58f, shell);
  // Each circle lies inside the one before but off its centre, so the bands vary in width. Between
  // the circles of 0.42 and 0.32 the centre moves by about 0.057, leaving a band of about 0.04 at
  // the upper right and 0.16 at the lower left.
  pen.Circle({-0.14f, 0.0f}, 0.42f, Darker(shell, 0.18f));
  pen.Circle({-0.1f, 0.04f}, 0.32f, shell);
  pen.Circle({-0.05f, 0.07f}, 0.18f, Darker(shell, 0.18f));
  pen.Circle({-0.02f, 0.09f}, 0.08f, shell);
  Shine(pen, {-0.46f, 0.28f}, 0.1f);
}

void DoubleRich(Pen& pen) {
  const Vector2 c{-0.14f, 0.14f};
  pen.Circle(c, 0.78f, Rgb(0xB7791F));
  // The face is raised 0.05 against the dark coin below it: 0.06 of rim remains at the top and
  // 0.16 at the bottom, which reads as the thickness of the coin.
  pen.Circle({c.x, c.y + 0.05f}, 0.67f, Rgb(0xFFC83D));
  pen.Circle({c.x, c.y + 0.05f}, 0.44f, Rgb(0xF2A922));
  Shine(pen, {c.x - 0.26f, c.y + 0.34f}, 0.13f);
  Box(pen, {0.44f, -0.54f}, {0.9f, 0.56f}, 0.28f, Rgb(0xE0503A), 0.07f);
  pen.Text("x2", {0.44f, -0.55f}, 0.5f, Color::white());
}

void FastGen(Pen& pen) {
  const Color bolt = Rgb(0xFFD23A);
  // The bolt is made of two pieces that share the slanted edge from (-0.02, -0.06) to (0.04,
  // 0.12). Move one of these points and it must move in both arrays, or a crack or an overlap
  // appears in the middle.
  const std::array<Vector2, 4> upper{
      Vector2{0.3f, 0.84f}, {-0.54f, -0.06f}, {-0.02f, -0.06f}, {0.04f, 0.12f}};
  const std::array<Vector2, 4> lower{
      Vector2{-0.3f, -0.84f}, {0.54f, 0.12f}, {0.04f, 0.12f}, {-0.02f, -0.06f}};
  Rim(pen, upper, Rgb(0xE08A1A));
  Rim(pen, lower, Rgb(0xE08A1A));
  pen.Polygon(upper, bolt);
  pen.Polygon(lower, bolt);
  const std::array<Vector2, 3> shine{Vector2{0.19f, 0.68f}, {-0.32f, 0.02f}, {-0.19f, 0.02f}};
  pen.Polygon(shine, Lighter(bolt, 0.6f));
}

void AutoMerge(Pen& pen) {
  const Color arrow = Rgb(0x5BC0F0);
  const Vector2 join{0, -0.12f}, top{0, 0.34f};
  const std::array<Vector2, 2> tails{Vector2{-0.62f, -0.7f}, {0.62f, -0.7f}};
  const std::array<Vector2, 3> head{Vector2{-0.48f, 0.24f}, {0.48f, 0.24f}, {0, 0.84f}};
  // All parts are inked first and filled afterwards, so the two tails, the shaft and the head
  // become one forked arrow. The shaft ends at y 0.34, above the head's base at 0.24, which leaves
  // no gap between them.
  for (Vector2 t : tails) Capsule(pen, t, join, 0.15f + kRim, Ink(arrow));
  Capsule(pen, join, top, 0.15f + kRim, Ink(arrow));
  Rim(pen, head, arrow);
  for (Vector2 t : tails) Capsule(pen, t, join, 0.15f, arrow);
  Capsule(pen, join, top, 0.15f, arrow);
  pen.Polygon(head, arrow);
  // The two things merged: a seed at each tail.
  Disc(pen, tails[0], 0.2f, Rgb(0x7ED34A), 0.06f);
  Disc(pen, tails[1], 0.2f, Rgb(0x7ED34A), 0.06f);
  const std::array<Vector2, 3> shine{Vector2{-0.3f, 0.3f}, {-0.1f, 0.3f}, {-0.06f, 0.6f}};
  pen.Polygon(shine, Lighter(arrow, 0.55f));
}

void Video(Pen& pen) {
  const Color frame = Rgb(0x4A5A70), screen = Rgb(0x5BB8F0), red = Rgb(0xE0443A);
  pen.RoundRect({-0.3f, -0.74f}, {0.12f, 0.3f}, 0.04f, Ink(frame));
  pen.RoundRect({0.3f, -0.74f}, {0.12f, 0.3f}, 0.04f, Ink(frame));
  Box(pen, {0, 0.06f}, {1.64f, 1.24f}, 0.18f, frame);
  pen.RoundRect({0, 0.06f}, {1.36f, 0.96f}, 0.1f, screen);
  pen.RoundRect({0, 0.38f}, {1.2f, 0.2f}, 0.08f, Lighter(screen, 0.25f));
  Disc(pen, {0, 0.06f}, 0.34f, red, 0.05f);
  // The three corners average to x 0.007, close to the centre of the button. The triangle's own
  // width is centred on 0.06 instead, because a triangle centred by width looks pushed to the
  // left.
  const std::array<Vector2, 3> play{Vector2{-0.1f, 0.26f}, {-0.1f, -0.14f}, {0.22f, 0.06f}};
  pen.Polygon(play, Color::white());
}

// c is the middle of the width but not of the height: the stone reaches s to the left, right and
// bottom and only 0.8 s to the top. Everything is a multiple of s, so it can be drawn at other
// sizes.
void Gem(Pen& pen, Vector2 c, float s) {
  const std::array<Vector2, 5> gem{Vector2{c.x, c.y - s},
                                   {c.x + s, c.y + s * 0.2f},
                                   {c.x + s * 0.55f, c.y + s * 0.8f},
                                   {c.x - s * 0.55f, c.y + s * 0.8f},
                                   {c.x - s, c.y + s * 0.2f}};
  Shape(pen, gem, Rgb(0x2E86DE));
  // The facets reuse corners of the outline, so their edges fall exactly on the stone's border for
  // whatever c and s are given.
  const std::array<Vector2, 3> facet{
      Vector2{c.x, c.y - s}, {c.x - s, c.y + s * 0.2f}, {c.x - s * 0.55f, c.y + s * 0.8f}};
  pen.Polygon(facet, Rgb(0x7FD1FF));
  const std::array<Vector2, 3> top{
      Vector2{c.x - s * 0.55f, c.y + s * 0.8f}, {c.x, c.y + s * 0.2f}, {c.x + s * 0.55f, c.y + s * 0.8f}};
  pen.Polygon(top, Rgb(0x5BB0F0));
  Shine(pen, {c.x - s * 0.45f, c.y + s * 0.45f}, s * 0.12f);
}

void FreeGem(Pen& pen) {
  // At this place and size the stone spans -0.9 to 0.66 across and -0.86 to 0.54 in height, which
  // leaves the upper right corner for the plus badge painted over it.
  Gem(pen, {-0.12f, -0.08f}, 0.78f);
  const Color green = Rgb(0x4CB84A);
  Disc(pen, {0.52f, 0.52f}, 0.32f, green, 0.07f);
  pen.RoundRect({0.52f, 0.52f}, {0.38f, 0.12f}, 0.05f, Color::white());
  pen.RoundRect({0.52f, 0.52f}, {0.12f, 0.38f}, 0.05f, Color::white());
}

void Ads(Pen& pen) {
  const Color tag = Rgb(0xFFC83D);
  const std::array<Vector2, 5> shape{
      Vector2{-0.92f, 0}, {-0.52f, 0.5f}, {0.88f, 0.5f}, {0.88f, -0.5f}, {-0.52f, -0.5f}};
  // The string goes first so that the tag hides its lower end. It starts at the same point as the
  // hole, which is painted later and makes the string seem to come out of it.
  pen.Line({-0.56f, 0.02f}, {-0.86f, 0.56f}, 0.06f, Rgb(0x8A5A2A));
  Shape(pen, shape, tag);
  const std::array<Vector2, 4> band{Vector2{-0.48f, 0.38f}, {0.78f, 0.38f}, {0.78f, 0.28f}, {-0.38f, 0.28f}};
  pen.Polygon(band, Lighter(tag, 0.5f));
  Disc(pen, {-0.56f, 0.02f}, 0.08f, Color::white(), 0.05f);
  pen.Text("AD", {0.22f, -0.04f}, 0.64f, Rgb(0x6A3A12));
}

void Sword(Pen& pen, float degrees) {
  // Built pointing up with the crossing point at the origin, then turned.
  auto at = [degrees](Vector2 p) { return Turn(p, degrees); };
  const Color steel = Rgb(0xDCE4EC), gold = Rgb(0xF2B830), grip = Rgb(0x7A4A2A);
  const std::array<Vector2, 5> blade{at({-0.1f, -0.42f}), at({0.1f, -0.42f}), at({0.1f, 0.66f}),
                                     at({0, 0.9f}), at({-0.1f, 0.66f})};
  Shape(pen, blade, steel, 0.065f);
  pen.Line(at({0.02f, -0.36f}), at({0.02f, 0.66f}), 0.05f, Darker(steel, 0.18f));
  pen.Line(at({-0.05f, -0.36f}), at({-0.05f, 0.6f}), 0.03f, Color::white());
  RimmedCapsule(pen, at({0, -0.56f}), at({0, -0.8f}), 0.07f, grip, 0.06f);
  // The guard comes after blade and grip because it hides where they meet: it covers y -0.53 to
  // -0.39, while the blade starts at -0.42 and the rounded end of the grip reaches up to -0.49.
  RimmedCapsule(pen, at({-0.28f, -0.46f}), at({0.28f, -0.46f}), 0.07f, gold, 0.06f);
  Disc(pen, at({0, -0.9f}), 0.09f, gold, 0.06f);
}

void BossBattle(Pen& pen) {
  // Both swords turn about the origin by opposite angles, so they cross there. The second is
  // painted whole over the first and ends up in front.
  Sword(pen, -42);
  Sword(pen, 42);
}

// ---- pictures ----

// A rounded rectangle as a polygon, each point passed through `place` (so it can be turned).
template <typename Place>
Outline RoundedBox(Vector2 c, Vector2 size, float radius, Place place) {
  // Fills 20 points, five for each of four corners, so an Outline has to hold at least that many.
  // The radius may not exceed half the shorter side, or the corner centres would pass each other
  // and the outline would cross itself.
  Outline out;
  constexpr int kPerCorner = 5;
  // The corners run anticlockwise from the upper right, matching the angle below, which starts at
  // 90 degrees times q. In another order the arcs would face the wrong way.
  const std::array<Vector2, 4> corners{Vector2{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  for (size_t q = 0; q < corners.size(); ++q) {
    const Vector2 centre{c.x + corners[q].x * (size.x / 2 - radius),
                         c.y + corners[q].y * (size.y / 2 - radius)};
    for (int k = 0; k < kPerCorner; ++k) {
      // Dividing by kPerCorner - 1 includes both ends of the arc: 0, 22.5, 45, 67.5 and 90 degrees
      // for the first corner. The straight sides need no points of their own, as they join the end
      // of one arc to the start of the next.
      const float a =
          (90.0f * static_cast<float>(q) + 90.0f * static_cast<float>(k) / (kPerCorner - 1)) * Mathf::Deg2Rad;
      out.points[out.count++] =
          place(Vector2{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
  }
  return out;
}

void Hand(Pen& pen) {
  // Drawn finger up, then turned and grown so the fingertip reaches the upper left corner.
  auto at = [](Vector2 p) {
    // The end of the finger's axis shows the steps: (-0.18, 0.7) turns to about (-0.55, 0.47), and
    // growing and moving it gives about (-0.67, 0.66).
    const Vector2 q = Turn(p, 35);
    return Vector2{q.x * 1.12f - 0.06f, q.y * 1.12f + 0.13f};
  };
  const Color glove = Rgb(0xFFFFFF), ink = Rgb(0x2B2430), shade = Rgb(0xD8DEE8);
  constexpr float kLine = 0.075f;
  auto box = [&](Vector2 c, Vector2 size, float radius, Color fill) {
    const Outline o = RoundedBox(c, size, radius, at);
    pen.Polygon(Grown(o.view(), kLine).view(), ink);
    pen.Polygon(o.view(), fill);
  };
  auto capsule = [&](Vector2 a, Vector2 b, float radius, Color fill) {
    // The helper for points scales positions only, so the radius has to be multiplied by the same
    // 1.12 here. The line width is added unscaled, as it is for the boxes, and the ink is equally
    // thick on all parts.
    Capsule(pen, at(a), at(b), radius * 1.12f + kLine, ink);
    Capsule(pen, at(a), at(b), radius * 1.12f, fill);
  };
  // Each part is inked and filled before the next, from back to front. The ink of the later parts
  // therefore stays visible over the earlier ones and separates finger, thumb and fist.
  box({0.06f, -0.66f}, {0.64f, 0.26f}, 0.08f, shade);       // the cuff, behind the hand
  capsule({-0.18f, -0.1f}, {-0.18f, 0.7f}, 0.15f, glove);   // the pointing finger, from behind the fist
  capsule({-0.22f, -0.34f}, {-0.46f, -0.1f}, 0.1f, glove);  // the thumb, sticking out at the side
  box({0.06f, -0.22f}, {0.8f, 0.68f}, 0.26f, glove);        // the fist
  // Curled fingers show as creases.
  pen.Line(at({0.16f, -0.04f}), at({0.44f, -0.04f}), 0.045f, ink);
  pen.Line(at({0.18f, -0.24f}), at({0.44f, -0.24f}), 0.045f, ink);
  pen.Line(at({0.16f, -0.42f}), at({0.4f, -0.42f}), 0.045f, ink);
  // Only the centre of the nail is turned with the hand; the ellipse itself stays upright.
  pen.Ellipse(at({-0.2f, 0.56f}), 0.05f, 0.09f, shade);
  for (float x : {-0.08f, 0.06f, 0.2f})
    pen.Line(at({x, -0.52f}), at({x, -0.68f}), 0.035f, Darker(shade, 0.1f));
}

void Drone(Pen& pen) {
  const Color shell = Rgb(0xF5F2EA), accent = Rgb(0xF29A2E), crate = Rgb(0xC8894E), ink = Rgb(0x3A3440);
  // The crate on two cords.
  pen.Line({-0.16f, -0.12f}, {-0.3f, -0.46f}, 0.045f, ink);
  pen.Line({0.16f, -0.12f}, {0.3f, -0.46f}, 0.045f, ink);
  Box(pen, {0, -0.66f}, {0.72f, 0.44f}, 0.06f, crate, 0.065f);
  pen.Line({-0.3f, -0.56f}, {0.3f, -0.56f}, 0.04f, Darker(crate, 0.25f));
  pen.Line({-0.3f, -0.76f}, {0.3f, -0.76f}, 0.04f, Darker(crate, 0.25f));
  pen.Line({-0.28f, -0.84f}, {0.28f, -0.48f}, 0.06f, Darker(crate, 0.15f));
  // Arms out to the rotors, the body over them.
  for (float side : {-1.0f, 1.0f}) {
    // Both arms start from one point inside the body, which is painted after the loop and covers
    // the join. The thin line over the thick one leaves 0.04 of ink on each side.
    pen.Line({0, 0.22f}, {side * 0.6f, 0.36f}, 0.14f, Ink(shell));
    pen.Line({0, 0.22f}, {side * 0.6f, 0.36f}, 0.06f, Rgb(0x8A94A2));
    pen.RoundRect({side * 0.6f, 0.44f}, {0.1f, 0.16f}, 0.03f, ink);
    pen.Ellipse({side * 0.6f, 0.54f}, 0.34f, 0.09f, Ink(shell));
    pen.Ellipse({side * 0.6f, 0.54f}, 0.28f, 0.05f, WithAlpha(Rgb(0xD8E2EC), 0.95f));
  }
  Box(pen, {0, 0.1f}, {0.92f, 0.46f}, 0.2f, shell);
  pen.RoundRect({-0.04f, -0.06f}, {0.8f, 0.1f}, 0.05f, accent);
  // The front faces right: a visor with an eye.
  Box(pen, {0.24f, 0.14f}, {0.36f, 0.24f}, 0.1f, Rgb(0x2E5A8A), 0.04f);
  pen.Circle({0.3f, 0.14f}, 0.07f, Rgb(0x8FE0FF));
  Shine(pen, {-0.2f, 0.24f}, 0.08f);
}

// The position given is the centre of the head; stem and leaves hang below it. All lengths are
// multiplied by s, the rim of the head included, so a small sprout does not get a heavy outline.
void SmallSprout(Pen& pen, Vector2 at, float s, Color head) {
  const Color leaf = Rgb(0x5DAA3C), ink = Rgb(0x2B2118);
  pen.Line({at.x, at.y - 0.5f * s}, at, 0.1f * s, Rgb(0x3E8A35));
  pen.Ellipse({at.x - 0.26f * s, at.y - 0.32f * s}, 0.22f * s, 0.1f * s, leaf);
  pen.Ellipse({at.x + 0.26f * s, at.y - 0.3f * s}, 0.22f * s, 0.1f * s, leaf);
  Disc(pen, at, 0.32f * s, head, 0.07f * s);
  pen.Ellipse({at.x - 0.1f * s, at.y + 0.14f * s}, 0.12f * s, 0.07f * s, Lighter(head, 0.5f));
  pen.Circle({at.x - 0.1f * s, at.y - 0.02f * s}, 0.05f * s, ink);
  pen.Circle({at.x + 0.1f * s, at.y - 0.02f * s}, 0.05f * s, ink);
}

void DronePlants(Pen& pen) {
  const Color crate = Rgb(0xC8894E);
  // The outer pair goes first so that the heads of the inner pair overlap them, and the crate goes
  // last so that all four stand behind its front.
  SmallSprout(pen, {-0.62f, 0.3f}, 0.72f, Constants::TrailColorOf(2));
  SmallSprout(pen, {0.62f, 0.32f}, 0.72f, Constants::TrailColorOf(6));
  SmallSprout(pen, {-0.22f, 0.52f}, 0.76f, Constants::TrailColorOf(1));
  SmallSprout(pen, {0.22f, 0.46f}, 0.76f, Constants::TrailColorOf(5));
  Box(pen, {0, -0.45f}, {1.7f, 0.8f}, 0.1f, crate);
  for (float y : {-0.22f, -0.5f}) pen.Line({-0.78f, y}, {0.78f, y}, 0.05f, Darker(crate, 0.25f));
  pen.RoundRect({0, -0.09f}, {1.74f, 0.12f}, 0.05f, Darker(crate, 0.2f));
  for (float x : {-0.64f, 0.64f}) pen.RoundRect({x, -0.48f}, {0.16f, 0.72f}, 0.04f, Lighter(crate, 0.18f));
  for (float x : {-0.64f, 0.64f}) pen.Circle({x, -0.3f}, 0.035f, Darker(crate, 0.45f));
}

// A round little tree with gold coins for fruit.
void MoneyTree(Pen& pen) {
  const Color bark = Rgb(0x9A6232), leaf = Rgb(0x5DAA3C), gold = Rgb(0xFFC83D);
  Box(pen, {0, -0.6f}, {0.3f, 0.62f}, 0.08f, bark);
  // Painted after the trunk so the grass covers its foot, while the crown in the next line covers
  // the top of the trunk.
  pen.Ellipse({0, -0.86f}, 0.5f, 0.08f, Rgb(0x6E9A3A));
  for (Vector2 c : {Vector2{-0.4f, 0.02f}, Vector2{0.4f, 0.02f}, Vector2{0, 0.34f}}) Disc(pen, c, 0.5f, leaf);
  pen.Ellipse({-0.22f, 0.52f}, 0.18f, 0.1f, Lighter(leaf, 0.35f));
  for (Vector2 c : {Vector2{-0.46f, -0.04f}, Vector2{0.36f, 0.12f}, Vector2{-0.04f, 0.44f}}) {
    Disc(pen, c, 0.17f, gold, 0.05f);
    pen.Circle(c, 0.09f, Rgb(0xF2A922));
  }
}

// A five-pointed star: five points around a pentagon, the whole outline first so no seam shows inside.
void Star(Pen& pen) {
  const Color fill = Rgb(0xFFC83D);
  auto draw = [&pen](float scale, Color c) {
    // The inner corners lie halfway between the tips, 36 degrees off, and form a pentagon. The
    // five triangles stand on its sides, so the star is filled without a hole in the middle.
    std::array<Vector2, 5> inner{};
    for (size_t i = 0; i < 5; ++i) inner[i] = Turn({0, 0.38f * scale}, 36.0f + 72.0f * i);
    pen.Polygon(inner, c);
    for (size_t i = 0; i < 5; ++i) {
      // Tip i stands between inner corners i - 1 and i. Adding 4 before the remainder is the same
      // step back without going below zero in an unsigned index: for i = 0 it gives corner 4, at
      // 324 degrees.
      const std::array<Vector2, 3> point{inner[(i + 4) % 5], Turn({0, 0.9f * scale}, 72.0f * i), inner[i]};
      pen.Polygon(point, c);
    }
  };
  // The rim is the same star scaled up, not grown evenly: the tips move from 0.9 to 0.97 but the
  // inner corners only from 0.38 to 0.41, so the ink is thicker at the tips.
  draw(1.08f, Ink(fill));
  draw(1, fill);
  Shine(pen, {-0.12f, 0.18f}, 0.09f);
}

// ---- sized to their rectangle ----

void TimelineBar(Renderer& r, const Rect& d, bool fill) {
  const float radius = std::min(d.width, d.height) / 2;
  if (!fill) {
    r.FillRoundedRect(d, radius, Rgb(0x2A201C));
    // The inset is held to the radius, which is at most half the width, so the inner box cannot
    // turn inside out on a narrow bar. At 4 wide and 40 high the inset is 2 instead of 5.6.
    const float in = std::min(d.height * 0.14f, radius);
    r.FillRoundedRect(
        {d.x + in, d.y + in, std::max(0.0f, d.width - 2 * in), std::max(0.0f, d.height - 2 * in)},
        std::max(0.0f, radius - in), Rgb(0x4A3C34));
    // A darker band in the upper part makes the groove look sunken. On a wide bar 40 high the
    // inset is 5.6 and the band runs from 22 to 28.4 above the bottom. The inset is at most 0.14
    // of the height, so the band's height stays positive.
    r.FillRoundedRect(
        {d.x + in, d.y + d.height * 0.55f, std::max(0.0f, d.width - 2 * in), d.height * 0.3f - in},
        std::max(0.0f, radius - in), Rgb(0x3A2E28));
    return;
  }
  r.FillRoundedRect(d, radius, Rgb(0x6E9A1E));
  const float lip = d.height * 0.2f;
  // Starts a fifth of the height above the bottom, so the darker green stays visible as a lip
  // along the lower edge.
  r.FillRoundedRect({d.x, d.y + lip, d.width, d.height - lip}, radius, Rgb(0xB8E03A));
  // A fill no wider than it is high has no straight stretch between its round ends, so it goes
  // without the highlight.
  if (d.width > d.height)
    r.FillRoundedRect({d.x + radius * 0.6f, d.y + d.height * 0.6f, d.width - radius * 1.2f, d.height * 0.2f},
                      d.height * 0.1f, WithAlpha(Rgb(0xF2FFB0), 0.85f));
}

void TimelineArrow(Pen& pen) {
  const Color fill = Rgb(0xFFD23A);
  // The first point is the tip, at the bottom, so the marker points down.
  const std::array<Vector2, 5> tip{
      Vector2{0, -0.72f}, {0.72f, 0.14f}, {0.72f, 0.76f}, {-0.72f, 0.76f}, {-0.72f, 0.14f}};
  Shape(pen, tip, fill, 0.1f);
  const std::array<Vector2, 4> shine{Vector2{-0.56f, 0.6f}, {-0.56f, 0.16f}, {-0.4f, 0.0f}, {-0.4f, 0.6f}};
  pen.Polygon(shine, Lighter(fill, 0.6f));
}

void PlantIcon(Renderer& r, const Rect& d, int level) {
  // Measured at one unit first, then scaled so the figure, its shadow and its level badge fill the box.
  const std::string skin = std::to_string(level);
  SkeletonPose pose;
  pose.skin = skin;
  pose.unit = 1;
  BoundsRenderer bounds;
  DrawPlant(bounds, pose);
  // With nothing drawn there are no bounds to fit, and the box is left as it is.
  if (bounds.empty()) return;
  const float w = std::max(bounds.right - bounds.left, 0.1f), h = std::max(bounds.top - bounds.bottom, 0.1f);
  // The smaller ratio keeps the proportions. A figure 2 wide and 3 high in a box of 60 by 60 could
  // grow by 30 or by 20, and 20 is used. The minimum of 0.1 above keeps a flat figure from
  // dividing by zero.
  pose.unit = std::min(d.width / w, d.height / h);
  // Puts the middle of the measured bounds, not the figure's own origin, at the centre of the box.
  // With bounds from 0 to 3 in height and a unit of 20, the origin goes 30 below the centre.
  pose.origin = {d.x + d.width / 2 - (bounds.left + bounds.right) / 2 * pose.unit,
                 d.y + d.height / 2 - (bounds.bottom + bounds.top) / 2 * pose.unit};
  DrawPlant(r, pose);
}

// The boss figures are wide and low, and their helms come down over the eyes: cut out in a clip they read as
// a blob, so the badge draws a round head of its own in the same skin tones and headgear.
constexpr std::array<uint32_t, 9> kZombieSkin{0x9CC46A, 0x7FB8A0, 0xB5C47A, 0x8FA6C8, 0xA8B86A,
                                              0x6FA88C, 0xC4B87E, 0x9C94C0, 0x84B070};

// The caller passes n from 0 to 19. Skins are picked two apart in a table of nine, so n = 0 to 8
// gives nine different ones before 9 starts again. The share of red mixed in grows from 0.15 to
// 0.72 at n = 19.
void BossIcon(Renderer& r, const Rect& d, int n) {
  Pen pen(r, {d.x + d.width / 2, d.y + d.height / 2}, std::min(d.width, d.height) / 2);
  const Color back = Rgb(0x6A3A5A), ink = Rgb(0x2A1E1A);
  Disc(pen, {0, 0}, 0.9f, back, 0.1f);
  pen.Circle({0, -0.06f}, 0.8f, Darker(back, 0.22f));
  pen.Circle({0, 0.05f}, 0.7f, back);
  Ring(pen, {0, 0}, 0.92f, 0.1f, Ink(back));
  // Bosses darken and redden as they climb, as the figures do.
  const Color skin = Mix(Rgb(kZombieSkin[static_cast<size_t>(n * 2) % kZombieSkin.size()]), Rgb(0x9A4A5A),
                         0.15f + 0.03f * static_cast<float>(n));
  // The headgear changes every five bosses: 0 to 4 and 10 to 14 have horns and a helm, 5 to 9 and
  // 15 to 19 a crown. The collar starts at 10, so each group of five looks different.
  const bool crown = (n / 5) % 2 == 1;
  const Color metal = Rgb(0xA8B0BC), gold = Rgb(0xF2C230);
  if (!crown)
    for (float side : {-1.0f, 1.0f}) {
      // Painted before the head and the helm, which overlap the roots. The tip at (0.86, 0.86)
      // sticks out of the round badge but stays within the square of the icon.
      const std::array<Vector2, 3> horn{
          Vector2{side * 0.3f, 0.36f}, {side * 0.58f, 0.12f}, {side * 0.86f, 0.86f}};
      Shape(pen, horn, Rgb(0xF2E6C8), 0.06f);
    }
  Disc(pen, {0, -0.1f}, 0.54f, skin, 0.07f);
  pen.Ellipse({-0.2f, 0.12f}, 0.16f, 0.1f, Lighter(skin, 0.25f));
  pen.Circle({-0.36f, -0.3f}, 0.05f, Darker(skin, 0.3f));
  pen.Line({0.22f, -0.36f}, {0.38f, -0.24f}, 0.035f, Darker(skin, 0.35f));
  // Glowing eyes under a scowl.
  for (float side : {-1.0f, 1.0f}) {
    const Vector2 eye{side * 0.2f, -0.06f};
    pen.Circle(eye, 0.17f, WithAlpha(Rgb(0xFFB03A), 0.45f));
    pen.Circle(eye, 0.11f, Rgb(0xFFF8E8));
    pen.Circle({eye.x - side * 0.02f, eye.y - 0.01f}, 0.055f, Rgb(0xFF3A1E));
    Capsule(pen, {side * 0.36f, 0.14f}, {side * 0.08f, 0.05f}, 0.045f, ink);
  }
  pen.Ellipse({0, -0.38f}, 0.2f, 0.08f, Rgb(0x4A1E22));
  // The teeth reach up to y -0.3, the same height as the top of the mouth, so they hang from its
  // upper edge.
  pen.RoundRect({-0.08f, -0.33f}, {0.07f, 0.06f}, 0.01f, Rgb(0xFFF8E8));
  pen.RoundRect({0.08f, -0.33f}, {0.07f, 0.06f}, 0.01f, Rgb(0xFFF8E8));
  if (n >= 10) {
    // Later bosses wear a spiked collar.
    for (float x : {-0.22f, 0.0f, 0.22f}) {
      // Multiplying the tip's x by 1.2 spreads the outer spikes outwards and leaves the middle one
      // straight. The band of the collar is painted after them and covers their bases.
      const std::array<Vector2, 3> spike{Vector2{x - 0.07f, -0.66f}, {x + 0.07f, -0.66f}, {x * 1.2f, -0.84f}};
      Shape(pen, spike, Rgb(0xE8E0D0), 0.05f);
    }
    Box(pen, {0, -0.63f}, {0.64f, 0.1f}, 0.05f, Darker(metal, 0.15f), 0.05f);
  }
  if (crown) {
    // The base is fitted to the head: at y 0.3 the head is about 0.36 wide on each side of the
    // middle and the crown 0.38, so no skin shows beside it.
    const std::array<Vector2, 7> points{Vector2{-0.38f, 0.3f}, {0.38f, 0.3f}, {0.44f, 0.78f},
                                        {0.2f, 0.54f},         {0, 0.84f},    {-0.2f, 0.54f},
                                        {-0.44f, 0.78f}};
    Shape(pen, points, gold, 0.06f);
    pen.Circle({0, 0.44f}, 0.08f, Rgb(0xD0324A));
  } else {
    // A helm over the crown of the head, clear of the eyes.
    const std::array<Vector2, 6> helm{Vector2{-0.5f, 0.14f}, {0.5f, 0.14f},   {0.44f, 0.34f},
                                      {0.24f, 0.46f},        {-0.24f, 0.46f}, {-0.44f, 0.34f}};
    Shape(pen, helm, metal, 0.06f);
    // The brim is slightly wider than the helm and painted over its lower edge, so it hides the
    // rim there.
    pen.RoundRect({0, 0.15f}, {1.04f, 0.1f}, 0.04f, Rgb(0xC89A3A));
    pen.Ellipse({-0.18f, 0.34f}, 0.12f, 0.05f, Lighter(metal, 0.5f));
  }
}

// A padlock for buttons that open later: a steel shackle over a golden body with a keyhole.
void Padlock(Pen& pen) {
  const Color body = Rgb(0xF2B62E), steel = Rgb(0xC8CED8);
  Ring(pen, {0, 0.22f}, 0.42f, 0.3f, Ink(steel));
  Ring(pen, {0, 0.22f}, 0.42f, 0.16f, steel);
  // The body's top is at y 0.13, a little below the centre of the shackle at 0.22, so it hides the
  // lower part of the full ring and leaves an arch.
  Box(pen, {0, -0.36f}, {1.3f, 0.98f}, 0.2f, body);
  pen.RoundRect({0, -0.08f}, {1.1f, 0.14f}, 0.07f, Lighter(body, 0.4f));
  pen.Circle({0, -0.3f}, 0.15f, Ink(body));
  // The slot starts inside the round hole and has the same colour, so the two run together into
  // one keyhole.
  const std::array<Vector2, 4> slot{
      Vector2{-0.07f, -0.34f}, {0.07f, -0.34f}, {0.1f, -0.62f}, {-0.1f, -0.62f}};
  pen.Polygon(slot, Ink(body));
}

using Painter = void (*)(Pen&);
// A painter works around the centre of the icon, with 1 being half the shorter side of the
// destination. In a box of 200 by 100 it paints in the middle 100 by 100, and what goes beyond 1
// leaves that square.
struct Entry {
  std::string_view id;
  Painter paint;
};
// Sized by its entries, so none can stand empty.
constexpr Entry kIcons[] = {{"hand", &Hand},
                            {"icon_drone", &Drone},
                            {"icon_drone_plants", &DronePlants},
                            {"icon_shop", &Shop},
                            {"icon_map", &Map},
                            {"icon_lab", &Lab},
                            {"icon_mission", &Mission},
                            {"icon_padlock", &Padlock},
                            {"icon_settings", &Settings},
                            {"icon_angry", &Angry},
                            {"icon_slow", &Slow},
                            {"icon_double_rich", &DoubleRich},
                            {"icon_fast_gen", &FastGen},
                            {"icon_auto_merge", &AutoMerge},
                            {"icon_video", &Video},
                            {"icon_free_gem", &FreeGem},
                            {"icon_money_tree", &MoneyTree},
                            {"icon_star", &Star},
                            {"icon_ads", &Ads},
                            {"icon_boss_battle", &BossBattle},
                            {"timeline_arrow", &TimelineArrow}};

}  // namespace

// Numbered ids are tried before the table. "icon_boss_battle" also starts with the boss prefix,
// but "battle" is no number, so it falls through to its own entry. True means that the id is
// known, even when a plant turned out to have nothing to draw.
bool DrawIcon(Renderer& inner, std::string_view id, const TextureDraw& draw) {
  const Rect& d = draw.dest;
  // The painters below draw through this wrapper, so tint and grey apply to plants, bosses, bars
  // and icons alike without any of them handling it.
  TintedRenderer r(inner, draw.tint, draw.grey);
  if (const int level = Numbered(id, "icon_plant_", 69); level >= 0) {
    PlantIcon(r, d, level);
    return true;
  }
  if (const int boss = Numbered(id, "icon_boss_", 19); boss >= 0) {
    BossIcon(r, d, boss);
    return true;
  }
  if (id == "timeline_back" || id == "timeline_fill") {
    // The bars get the rectangle itself, since they have to stretch with it, while the icons in
    // the table keep their proportions. The mirroring is passed only to the pen below, so bars,
    // plants and bosses are drawn unmirrored.
    TimelineBar(r, d, id == "timeline_fill");
    return true;
  }
  // A mirrored draw mirrors the picture (the hand pointing the other way); its texts stay readable.
  Pen pen(r, {d.x + d.width / 2, d.y + d.height / 2}, std::min(d.width, d.height) / 2, 1, draw.flipX);
  for (const Entry& e : kIcons) {
    if (e.id != id) continue;
    e.paint(pen);
    return true;
  }
  // Nothing has been painted at this point, so the caller is free to try the id elsewhere.
  return false;
}

}  // namespace Art
