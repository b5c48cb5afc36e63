// Chapter grounds: a flat field with a few soft patches, and the details kept to the edges of the
// battlefield.
#include "art/chapter_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "art/pen.h"
#include "art/renderer_wrappers.h"

namespace {

using Art::Darker;
using Art::Lighter;
using Art::Pen;
using Art::WithAlpha;

Color Rgb(uint32_t rgb) {
  return Color::FromRgb(rgb);
}

// Fixed scatter so the ground is the same every frame.
float Hash(int i, int salt) {
  // Unsigned arithmetic wraps, so overflow here is well defined. The low 16 bits become a value
  // from 0 to 1 with both ends included, and the same index and salt give the same value on each
  // call.
  uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
  h ^= h >> 13, h *= 0x5bd1e995u, h ^= h >> 15;
  return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

// Where scattered details show on the battlefield's screen: above the path's arch, below the grid between the
// path's legs, and in the strips outside the legs. The slots' grid, the path and the bars of buttons at the
// top and the bottom are left alone.
struct Zone {
  // World units; the scatter adds a fraction of width and height to the left and bottom edges.
  float left, bottom, width, height;
};
constexpr std::array<Zone, 4> kZones{{{-5.2f, 5.8f, 10.4f, 2.5f},
                                      {-3.6f, -7.6f, 7.2f, 2.0f},
                                      {-5.4f, -7.0f, 0.35f, 11.0f},
                                      {5.05f, -7.0f, 0.35f, 11.0f}}};
// The chance of each zone, in the order of kZones. The shares add up to 1; a zone added there
// needs a share here, taken from the others.
constexpr std::array<float, 4> kZoneShare{0.58f, 0.3f, 0.06f, 0.06f};

template <size_t N>
std::array<Vector2, N> Scatter(int salt) {
  // Each point uses three salts in a row: one picks the zone, two place it inside. Callers
  // therefore keep their salts at least three apart, or two kinds of detail would share
  // coordinates.
  std::array<Vector2, N> out{};
  for (size_t i = 0; i < N; ++i) {
    const int k = static_cast<int>(i);
    // The shares are taken off in turn: a pick of 0.7 exceeds 0.58, leaves 0.12, and that lies
    // within 0.3, so zone 1 is used. The loop stops at the last zone, which also takes a pick of
    // exactly 1 and rounding leftovers.
    float pick = Hash(k, salt);
    size_t z = 0;
    while (z + 1 < kZones.size() && pick > kZoneShare[z]) pick -= kZoneShare[z++];
    const Zone& zone = kZones[z];
    out[i] = {zone.left + zone.width * Hash(k, salt + 1), zone.bottom + zone.height * Hash(k, salt + 2)};
  }
  return out;
}

// Places the chapter painters' world coordinates on the screen and applies the context's opacity
// to fills and pens alike. It keeps references to the renderer and the context, so it must not
// outlive the paint call that made it.
class Ground {
 public:
  Ground(Renderer& r, const DrawContext& context)
      : r_(r), context_(context), unit_(context.view.ScreenPerWorld()) {}

  // A pen in world units at a world point.
  Pen At(Vector2 world, float scale = 1, bool flipX = false) const {
    // `scale` enlarges the pen's unit, not its position, so a detail grows or shrinks around the
    // point where it stands.
    return Pen(r_, context_.ToScreen({world.x, world.y, 0}), unit_ * scale, context_.alpha, flipX);
  }
  // Covers the whole screen, so a chapter has to call it before anything else.
  void Fill(Color c) {
    const Vector2 screen = context_.view.screenSize;
    r_.FillRect({0, 0, screen.x, screen.y}, WithAlpha(c, context_.alpha));
  }
  // A line across the whole screen at a world height.
  void Band(float worldY, float height, Color c) {
    // Only the height of the world point matters. The band is centred on it: height 1 at 6.4
    // covers 5.9 to 6.9.
    const float y = context_.ToScreen({0, worldY, 0}).y;
    r_.FillRect({0, y - height * unit_ / 2, context_.view.screenSize.x, height * unit_},
                WithAlpha(c, context_.alpha));
  }

 private:
  Renderer& r_;
  const DrawContext& context_;
  float unit_;
};

// Three blades rooted at -0.06, 0 and 0.06, with tips fanning out to 0.13 either side. The outer
// two reach 70% of the height, so a tuft 0.2 high has side blades of 0.14.
void Tuft(Pen pen, Color blade, float height) {
  for (int k = -1; k <= 1; ++k) {
    const float x = static_cast<float>(k);
    const std::array<Vector2, 3> tri{Vector2{x * 0.06f - 0.035f, 0},
                                     {x * 0.06f + 0.035f, 0},
                                     {x * 0.13f, height * (1 - std::fabs(x) * 0.3f)}};
    pen.Polygon(tri, k == 0 ? blade : Darker(blade, 0.12f));
  }
}

// A blob with a darker rim under it: sand, earth, puddles.
void Patch(Pen pen, float rx, float ry, Color fill) {
  // Drawn first and set lower, so the rim shows mostly below: it sticks out 0.07 at the bottom but
  // only 0.01 at the top.
  pen.Ellipse({0, -0.03f}, rx + 0.05f, ry + 0.04f, Darker(fill, 0.12f));
  pen.Ellipse({0, 0}, rx, ry, fill);
}

// ---- Hawaii ----

void Palm(Pen pen, float lean) {
  const Color bark = Rgb(0xA0703E), frond = Rgb(0x3E9E3A);
  pen.Ellipse({0.35f * lean + 0.2f, -0.04f}, 0.75f, 0.18f, Color{0.1f, 0.2f, 0.05f, 0.22f});
  // The foot is at the origin and the sideways shift grows with height, so the trunk curves. A
  // lean of 0.5 puts the crown at x 0.575, a negative lean puts it left of the foot.
  const std::array<Vector2, 4> trunk{
      Vector2{0, 0}, {0.25f * lean, 0.8f}, {0.65f * lean, 1.55f}, {1.15f * lean, 2.2f}};
  for (size_t i = 0; i + 1 < trunk.size(); ++i) {
    const float w = 0.28f - 0.05f * static_cast<float>(i);
    pen.Line(trunk[i], trunk[i + 1], w + 0.08f, Darker(bark, 0.45f));
    pen.Line(trunk[i], trunk[i + 1], w, i % 2 ? Lighter(bark, 0.12f) : bark);
  }
  const Vector2 top = trunk.back();
  // Fronds: drooping kites round the crown, dark under light.
  constexpr std::array<float, 5> kAngles{170, 130, 85, 40, 5};
  for (size_t i = 0; i < kAngles.size(); ++i) {
    // The nearly upright middle frond is shorter. The droop below grows with the sideways part of
    // the direction: close to 0.35 for the outer fronds but only about 0.03 at 85 degrees.
    const float a = kAngles[i] * Mathf::Deg2Rad, len = i == 2 ? 1.0f : 1.35f;
    const Vector2 dir{std::cos(a), std::sin(a)};
    const Vector2 tip{top.x + dir.x * len, top.y + dir.y * len - 0.35f * std::fabs(dir.x)};
    const Vector2 mid{top.x + dir.x * len * 0.5f, top.y + dir.y * len * 0.5f + 0.08f};
    // Perpendicular to the frond and 0.24 long, so the kite is 0.48 across at its middle.
    const Vector2 n{-dir.y * 0.24f, dir.x * 0.24f};
    const std::array<Vector2, 4> kite{top, {mid.x + n.x, mid.y + n.y}, tip, {mid.x - n.x, mid.y - n.y}};
    pen.Polygon(kite, i % 2 ? Darker(frond, 0.15f) : frond);
  }
  pen.Circle({top.x - 0.1f, top.y - 0.08f}, 0.13f, Rgb(0x7A4A22));
  pen.Circle({top.x + 0.1f, top.y - 0.12f}, 0.13f, Rgb(0x6A3E1C));
}

void Hibiscus(Pen pen, Color petal) {
  // Five round petals in one outline, fanned from the notch it starts at: three calls a flower.
  pen.Ellipse({-0.16f, -0.1f}, 0.16f, 0.07f, Rgb(0x3E8A35));
  // The radius follows |cos(2.5a)|, which repeats every 72 degrees and so makes five petals. With
  // 20 points each petal gets four, at radii 0.13, 0.187, 0.21 and 0.187; the start at 36 degrees
  // is where the cosine is zero, the notch.
  std::array<Vector2, 20> outline{};
  for (size_t k = 0; k < outline.size(); ++k) {
    const float a =
        Mathf::PI / 5 + 2 * Mathf::PI * static_cast<float>(k) / static_cast<float>(outline.size());
    const float r = 0.13f + 0.08f * std::fabs(std::cos(2.5f * a));
    outline[k] = {std::cos(a) * r, std::sin(a) * r};
  }
  pen.Polygon(outline, petal);
  pen.Circle({0, 0}, 0.055f, Rgb(0xFFE45A));
}

// Painted back to front: lawn, bands, sand, palms, then the scattered plants, which may overlap
// what is already there. Each palm stands on one of the sand patches, so moving one means moving
// the other.
void Hawaii(Ground& g) {
  const Color lawn = Rgb(0x7CC94E);
  g.Fill(lawn);
  // Lighter mown bands above the path's arch and under the grid; whole-width rectangles are the cheapest
  // fill the software renderer has.
  for (float y : {6.4f, 8.4f, -6.6f, -8.6f}) g.Band(y, 1.0f, Rgb(0x86D056));
  const Color sand = Rgb(0xF2DFA6);
  Patch(g.At({-3.1f, 5.85f}), 0.8f, 0.3f, sand);
  Patch(g.At({3.4f, 5.95f}), 0.7f, 0.26f, sand);
  Patch(g.At({0.4f, 6.6f}), 0.9f, 0.3f, sand);
  Patch(g.At({2.8f, -7.5f}), 0.9f, 0.32f, sand);
  // Short enough to stay under the stage bar at the top of the screen.
  Palm(g.At({-3.3f, 5.85f}, 0.62f), -0.35f);
  Palm(g.At({3.3f, 5.95f}, 0.56f, true), -0.3f);
  Palm(g.At({3.1f, -7.6f}, 0.6f), 0.3f);
  // The height hash uses salt 5, apart from the scatter's 11 to 13, so a tuft's height, 0.2 to
  // 0.28, is not tied to its position.
  const std::array<Vector2, 10> tufts = Scatter<10>(11);
  for (size_t i = 0; i < tufts.size(); ++i)
    Tuft(g.At(tufts[i]), i % 2 ? Rgb(0x5FAE3C) : Rgb(0x4E9E34), 0.2f + 0.08f * Hash(static_cast<int>(i), 5));
  const std::array<Vector2, 8> flowers = Scatter<8>(23);
  constexpr std::array<uint32_t, 3> kPetals{0xF0486A, 0xFF8A3A, 0xF5E25A};
  for (size_t i = 0; i < flowers.size(); ++i)
    Hibiscus(g.At(flowers[i], 1.1f), Rgb(kPetals[i % kPetals.size()]));
}

// ---- Ruined City ----

void Crack(Pen pen, int seed, Color c) {
  // Each of the three pieces starts where the last one ended, going 0.25 to 0.55 sideways and at
  // most 0.25 up or down. The width falls from 0.045 to 0.025, so the crack thins out towards its
  // end.
  Vector2 p{0, 0};
  for (int k = 0; k < 3; ++k) {
    const Vector2 q{p.x + 0.25f + 0.3f * Hash(seed, k), p.y + (Hash(seed, k + 9) - 0.5f) * 0.5f};
    pen.Line(p, q, 0.045f - 0.01f * static_cast<float>(k), c);
    p = q;
  }
}

void Rubble(Pen pen, int seed) {
  pen.Ellipse({0.05f, -0.05f}, 0.42f, 0.12f, Color{0.15f, 0.12f, 0.08f, 0.22f});
  constexpr std::array<uint32_t, 3> kStone{0x8E8478, 0xA0968A, 0x7C7266};
  for (int k = 0; k < 3; ++k) {
    // The chunks stand at -0.24, -0.02 and 0.2 with half-widths of 0.1 to 0.18, so bigger ones
    // overlap their left neighbour. The seed varies their size and the height of their peaks.
    const float x = -0.24f + 0.22f * static_cast<float>(k), s = 0.1f + 0.08f * Hash(seed, k);
    const std::array<Vector2, 5> chunk{Vector2{x - s, 0},
                                       {x + s, 0},
                                       {x + s * 1.1f, s * 0.9f},
                                       {x + s * 0.2f, s * 1.5f + 0.06f * Hash(seed, k + 4)},
                                       {x - s * 0.9f, s}};
    pen.Polygon(chunk, Rgb(kStone[static_cast<size_t>(k)]));
  }
}

void BrokenWall(Pen pen, float width) {
  // The origin is the bottom-left corner. `width` stretches the wall sideways only; its height
  // stays 0.95 at the most.
  const Color brick = Rgb(0xB47A5A);
  pen.RoundRect({width / 2 + 0.08f, -0.04f}, {width + 0.3f, 0.18f}, 0.08f, Color{0.15f, 0.1f, 0.08f, 0.25f});
  // A jagged top, fanned from the bottom-left corner.
  const std::array<Vector2, 8> face{Vector2{0, 0},          {width, 0},
                                    {width, 0.35f},         {width * 0.8f, 0.55f},
                                    {width * 0.62f, 0.42f}, {width * 0.45f, 0.8f},
                                    {width * 0.22f, 0.72f}, {0, 0.95f}};
  std::array<Vector2, 8> rim = face;
  // Widens the outline by 4% about the wall's middle and stretches it from -0.02 to about 0.99 in
  // height. The points keep their order, so the rim can be filled in the same way as the face.
  for (Vector2& p : rim) p = {(p.x - width / 2) * 1.04f + width / 2, p.y * 1.06f - 0.02f};
  pen.Polygon(rim, Darker(brick, 0.5f));
  pen.Polygon(face, brick);
  const Color mortar = Darker(brick, 0.25f);
  // The lower joint runs almost the full width. The upper one stops at 70%, because the wall is
  // only 0.35 high at its right end and a line at 0.46 would hang in the air.
  for (float y : {0.22f, 0.46f}) pen.Line({0.04f, y}, {width * (y < 0.3f ? 0.96f : 0.7f), y}, 0.035f, mortar);
  pen.RoundRect({width * 0.3f, 0.11f}, {width * 0.22f, 0.14f}, 0.02f, Lighter(brick, 0.15f));
  pen.RoundRect({width * 0.62f, 0.34f}, {width * 0.22f, 0.14f}, 0.02f, Lighter(brick, 0.15f));
}

void Cone(Pen pen) {
  const Color orange = Rgb(0xF08A24);
  pen.RoundRect({0.04f, 0.02f}, {0.5f, 0.1f}, 0.04f, Darker(orange, 0.4f));
  const std::array<Vector2, 3> body{Vector2{-0.17f, 0.04f}, {0.17f, 0.04f}, {0, 0.55f}};
  pen.Polygon(body, orange);
  // The body is about 0.207 wide at height 0.24, so the 0.2 stripe just fits inside it.
  pen.RoundRect({0, 0.24f}, {0.2f, 0.07f}, 0.02f, Rgb(0xFFF2D8));
}

void Manhole(Pen pen) {
  pen.Ellipse({0, 0}, 0.42f, 0.3f, Rgb(0x6E665A));
  // The lid sits 0.02 above the rim's centre, and the bars are raised by the same amount to stay
  // centred on it.
  pen.Ellipse({0, 0.02f}, 0.36f, 0.25f, Rgb(0x8A8274));
  for (float y : {-0.1f, 0.0f, 0.1f}) pen.Line({-0.24f, y + 0.02f}, {0.24f, y + 0.02f}, 0.03f, Rgb(0x6E665A));
}

void RuinedCity(Ground& g) {
  const Color pavement = Rgb(0xB8AD9A);
  g.Fill(pavement);
  // Worn slabs: faint joints across, darker dust and grime at the edges.
  for (int i = -8; i <= 8; ++i) g.Band(static_cast<float>(i) * 1.3f + 0.4f, 0.05f, Rgb(0xA89C88));
  const std::array<Vector2, 14> joints = Scatter<14>(31);
  for (Vector2 p : joints) {
    // Moves the point to the nearest joint across, so the line down spans exactly one row of
    // slabs. A height of 6.5 gives row 5, at 6.9, and the line ends on the next joint at 5.6. The
    // 1.3 and 0.4 must match the bands above.
    const float y = std::round((p.y - 0.4f) / 1.3f) * 1.3f + 0.4f;
    g.At({p.x, y}).Line({0, 0}, {0, -1.3f}, 0.05f, Rgb(0xA89C88));
  }
  const std::array<Vector2, 6> cracks = Scatter<6>(41);
  for (size_t i = 0; i < cracks.size(); ++i)
    Crack(g.At(cracks[i], 1, i % 2 == 1), static_cast<int>(i), Rgb(0x877C6C));
  Patch(g.At({1.8f, 6.3f}), 0.7f, 0.26f, Rgb(0x9C8C74));
  Patch(g.At({-2.2f, -7.2f}), 0.6f, 0.22f, Rgb(0x9C8C74));
  Manhole(g.At({0.9f, 6.6f}));
  Cone(g.At({2.7f, 6.9f}));
  Cone(g.At({-1.1f, -7.3f}, 0.9f));
  BrokenWall(g.At({-3.6f, 6.0f}), 1.7f);
  BrokenWall(g.At({1.9f, -7.4f}, 0.9f), 1.5f);
  BrokenWall(g.At({5.6f, 5.3f}, 0.9f, true), 1.2f);
  const std::array<Vector2, 6> rubble = Scatter<6>(51);
  for (size_t i = 0; i < rubble.size(); ++i) Rubble(g.At(rubble[i], 0.9f), static_cast<int>(i));
  const std::array<Vector2, 9> weeds = Scatter<9>(61);
  for (size_t i = 0; i < weeds.size(); ++i)
    Tuft(g.At(weeds[i]), i % 2 ? Rgb(0x7E9A44) : Rgb(0x6A8C3A), 0.18f + 0.1f * Hash(static_cast<int>(i), 7));
}

// ---- Africa ----

void Acacia(Pen pen, float size) {
  // `size` scales the crown and the trunk's height, but the thickness of trunk and branches stays.
  // The branches start a little below the trunk's top so that they join it, and the crown comes
  // last to cover their ends.
  const Color canopy = Rgb(0x6E8A3A), bark = Rgb(0x6A4A2E);
  pen.Ellipse({0.2f, -0.04f}, 1.1f * size, 0.22f, Color{0.3f, 0.2f, 0.05f, 0.22f});
  pen.Line({0, 0}, {0.1f, 1.0f * size}, 0.14f, bark);
  pen.Line({0.1f, 0.9f * size}, {-0.45f * size, 1.45f * size}, 0.09f, bark);
  pen.Line({0.1f, 0.9f * size}, {0.55f * size, 1.5f * size}, 0.09f, bark);
  pen.Ellipse({0.05f, 1.6f * size}, 1.15f * size, 0.32f * size, Darker(canopy, 0.3f));
  pen.Ellipse({-0.35f * size, 1.72f * size}, 0.6f * size, 0.22f * size, canopy);
  pen.Ellipse({0.4f * size, 1.7f * size}, 0.62f * size, 0.22f * size, canopy);
  pen.Ellipse({-0.2f * size, 1.8f * size}, 0.4f * size, 0.1f * size, Lighter(canopy, 0.2f));
}

void Rock(Pen pen, Color c) {
  pen.Ellipse({0.05f, -0.03f}, 0.34f, 0.12f, Color{0.3f, 0.2f, 0.05f, 0.25f});
  // Centred 0.1 above the origin with a half-height of 0.17, so the rock's base dips into its
  // shadow and does not float over it.
  pen.Outlined({0, 0.1f}, 0.28f, 0.17f, c, 0.035f);
  pen.Ellipse({-0.08f, 0.16f}, 0.12f, 0.06f, Lighter(c, 0.3f));
}

// Same order as the other chapters: ground, bands, patches, large pieces, then scattered grass.
// The patch at x -5.2 and the rock at x 5.2 sit in the side strips, clear of the path.
void Africa(Ground& g) {
  g.Fill(Rgb(0xD9B45A));
  for (float y : {6.6f, 8.5f, -6.7f, -8.6f}) g.Band(y, 1.1f, Rgb(0xE2BF66));
  Patch(g.At({-1.2f, 6.2f}), 0.9f, 0.3f, Rgb(0xC98E52));
  Patch(g.At({2.8f, -6.5f}), 0.8f, 0.28f, Rgb(0xC98E52));
  Patch(g.At({-5.2f, 1.8f}), 0.5f, 0.3f, Rgb(0xC98E52));
  Acacia(g.At({-3.0f, 6.0f}), 1.0f);
  Acacia(g.At({3.4f, 6.2f}), 0.8f);
  Acacia(g.At({2.3f, -7.6f}), 0.9f);
  Rock(g.At({1.0f, 6.6f}), Rgb(0xA08A6A));
  Rock(g.At({-3.0f, -7.5f}, 0.8f), Rgb(0x98826A));
  Rock(g.At({5.2f, -4.2f}, 0.9f), Rgb(0xA08A6A));
  // A termite mound.
  const Color mound = Rgb(0xB8743E);
  const std::array<Vector2, 6> m{Vector2{-0.3f, 0}, {0.3f, 0},       {0.18f, 0.5f},
                                 {0.06f, 0.9f},     {-0.08f, 0.75f}, {-0.2f, 0.4f}};
  Pen moundPen = g.At({4.6f, 5.1f});
  moundPen.Polygon(m, mound);
  moundPen.Line({-0.05f, 0.1f}, {0.04f, 0.7f}, 0.06f, Lighter(mound, 0.2f));
  // Every third tuft gets the lighter colour, 6 of the 18. Heights of 0.3 to 0.45 become 0.36 to
  // 0.54 world units through the pen's scale of 1.2.
  const std::array<Vector2, 18> grass = Scatter<18>(71);
  for (size_t i = 0; i < grass.size(); ++i)
    Tuft(g.At(grass[i], 1.2f), i % 3 ? Rgb(0xB8913C) : Rgb(0xC8A048),
         0.3f + 0.15f * Hash(static_cast<int>(i), 3));
}

}  // namespace

void ChapterBackdrop::Draw(Renderer& r, const DrawContext& context) {
  // A number outside the range is drawn as the nearest chapter, so -1 shows the first one.
  const int which = std::clamp(chapter, 0, kChapters - 1);
  // Takes the renderer and the context as arguments so that the same painting can go straight to
  // the screen or into a kept picture with another opacity.
  auto paint = [which](Renderer& target, const DrawContext& c) {
    Ground ground(target, c);
    switch (which) {
      case 0:
        Hawaii(ground);
        break;
      case 1:
        RuinedCity(ground);
        break;
      default:
        Africa(ground);
        break;
    }
  };
  if (!r.KeepsPictures()) {
    paint(r, context);
    return;
  }
  // A still picture as long as the screen and the camera hold; its key says where the world sits.
  const Vector2 screen = context.view.screenSize, origin = context.ToScreen({0, 0, 0});
  // The key must hold everything the painting depends on except opacity, which is passed
  // separately; a new input left out of it would leave an old picture in use. The origin is
  // rounded to eighths of a pixel and the scale to 1/64, so tiny jitter keeps the picture: 540 and
  // 540.06 both give 4320.
  char key[96];
  std::snprintf(key, sizeof key, "chapter|%d|%ld|%ld|%ld|%ld|%ld", which, std::lround(screen.x),
                std::lround(screen.y), std::lround(origin.x * 8), std::lround(origin.y * 8),
                std::lround(context.view.ScreenPerWorld() * 64));
  r.DrawPicture(key, {0, 0}, {0, 0, screen.x, screen.y}, context.alpha,
                [&paint, &context](Renderer& target, Vector2, float alpha) {
                  // The painting must use the opacity handed to this callback, not the frame's
                  // own, so it works on a changed copy of the context.
                  DrawContext c = context;
                  c.alpha = alpha;
                  paint(target, c);
                });
}

namespace {

// Map pictures work in [-1, 1] across the square that fits the destination, y up.
void MapFrame(Pen& pen, Color sky, Color ground) {
  // Each map picture calls this first, since it covers the whole square. The dark base is set 0.04
  // lower and shows as an edge under the picture; the ground spans -0.95 to -0.05, over the lower
  // half of the sky.
  pen.RoundRect({0, -0.04f}, {2, 2}, 0.28f, Darker(ground, 0.5f));
  pen.RoundRect({0, 0}, {1.9f, 1.9f}, 0.24f, sky);
  pen.RoundRect({0, -0.5f}, {1.9f, 0.9f}, 0.2f, ground);
}

void HawaiiMap(Pen& pen) {
  MapFrame(pen, Rgb(0x8ED8F0), Rgb(0x3FA3D8));
  pen.Circle({0.55f, 0.55f}, 0.2f, Rgb(0xFFE066));
  pen.Ellipse({-0.05f, -0.32f}, 0.78f, 0.3f, Rgb(0xF2D590));
  pen.Ellipse({-0.05f, -0.26f}, 0.6f, 0.2f, Rgb(0x5DBB4A));
  // A copy, so the shift and the shrinking do not carry over to what is drawn with `pen` later.
  // Palm has a trunk 2.2 high in its own units, which 0.32 brings down to about 0.7.
  Pen palm = pen;
  palm.Shift({-0.25f, -0.3f});
  palm.Squash(0.32f, 0.32f);
  Palm(palm, 0.5f);
  Pen small = pen;
  small.Shift({0.3f, -0.26f});
  small.Squash(0.22f, 0.22f);
  Palm(small, -0.4f);
}

void RuinedCityMap(Pen& pen) {
  MapFrame(pen, Rgb(0xC9C2B6), Rgb(0x8E8478));
  const Color tower = Rgb(0x6E665A);
  // Centre x, width and height of each tower above a common foot at -0.35. The tallest, 1.25, ends
  // at 0.9, just inside the sky's upper edge at 0.95.
  constexpr std::array<std::array<float, 3>, 4> kTowers{
      {{-0.62f, 0.3f, 0.9f}, {-0.22f, 0.26f, 1.25f}, {0.18f, 0.3f, 0.75f}, {0.58f, 0.28f, 1.05f}}};
  for (const auto& t : kTowers) {
    const float x = t[0], w = t[1], h = t[2];
    const std::array<Vector2, 5> body{Vector2{x - w / 2, -0.35f},
                                      {x + w / 2, -0.35f},
                                      {x + w / 2, -0.35f + h * 0.8f},
                                      {x + w * 0.1f, -0.35f + h},
                                      {x - w / 2, -0.35f + h * 0.9f}};
    pen.Polygon(body, tower);
    // Windows go up in steps of 0.2 and stop below 75% of the height, under the right shoulder of
    // the roof at 80%. The tower of height 0.75 gets three, the one of 1.25 gets four.
    for (float y = -0.2f; y < -0.35f + h * 0.75f; y += 0.2f)
      pen.RoundRect({x, y}, {w * 0.5f, 0.07f}, 0.01f, Rgb(0xE8D27A));
  }
  Pen wall = pen;
  wall.Shift({-0.7f, -0.62f});
  // Squeezed more in height than in width: the wall of 1.4 becomes 0.7 wide and about 0.38 high.
  wall.Squash(0.5f, 0.4f);
  BrokenWall(wall, 1.4f);
  Pen cone = pen;
  cone.Shift({0.55f, -0.7f});
  cone.Squash(0.4f, 0.4f);
  Cone(cone);
}

void AfricaMap(Pen& pen) {
  MapFrame(pen, Rgb(0xF7C873), Rgb(0xD9B45A));
  // Drawn before the strip of earth, which covers its lowest part from about -0.22 down to -0.37,
  // so it seems to stand behind the horizon.
  pen.Circle({0, 0.05f}, 0.42f, Rgb(0xF08A3A));
  pen.Ellipse({0, -0.38f}, 0.95f, 0.16f, Rgb(0xC98E52));
  Pen tree = pen;
  tree.Shift({-0.4f, -0.42f});
  tree.Squash(0.42f, 0.42f);
  Acacia(tree, 1.0f);
  Pen rock = pen;
  rock.Shift({0.5f, -0.55f});
  rock.Squash(0.6f, 0.6f);
  Rock(rock, Rgb(0xA08A6A));
}

void ComingSoonMap(Pen& pen) {
  MapFrame(pen, Rgb(0xB9C4D0), Rgb(0x8A96A4));
  // Each triple is x, y and a size that is stretched to 1.6 across and 0.7 up: 0.34 gives radii of
  // about 0.54 and 0.24. The white is partly transparent, so the frame shows through.
  for (const auto& c : {std::array<float, 3>{-0.45f, 0.35f, 0.34f}, std::array<float, 3>{0.35f, 0.45f, 0.3f},
                        std::array<float, 3>{0, -0.45f, 0.42f}})
    pen.Ellipse({c[0], c[1]}, c[2] * 1.6f, c[2] * 0.7f, Color{1, 1, 1, 0.75f});
  pen.Text("?", {0, 0}, 1.1f, Rgb(0x4A5564));
}

}  // namespace

namespace Art {

// Returns false without drawing anything when the id is not one of the map names, so the caller
// can tell that the picture is still to be drawn.
bool DrawMapPicture(Renderer& inner, std::string_view id, const TextureDraw& draw) {
  using Painter = void (*)(Pen&);
  constexpr std::array<std::pair<std::string_view, Painter>, 4> kMaps{
      {{"map_0", &HawaiiMap}, {"map_1", &RuinedCityMap}, {"map_2", &AfricaMap}, {"map_3", &ComingSoonMap}}};
  for (const auto& [name, paint] : kMaps) {
    if (name != id) continue;
    const Rect& d = draw.dest;
    // Tint and grey are applied by this wrapper, so the map painters can use their plain colours.
    TintedRenderer r(inner, draw.tint, draw.grey);
    // The unit is half the shorter side, so the picture stays square and centred. A destination of
    // 200 by 120 gives a unit of 60 and leaves 40 free on the left and right.
    Pen pen(r, {d.x + d.width / 2, d.y + d.height / 2}, std::min(d.width, d.height) / 2);
    paint(pen);
    return true;
  }
  return false;
}

}  // namespace Art
