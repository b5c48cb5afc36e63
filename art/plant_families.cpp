// The ten plant families: each its own body, palette and face; a higher rank is bigger and wears more.
#include "art/plant_families.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "art/shapes.h"

namespace Art {
namespace {

// Paints a plant from simple shapes, one painter per family, chosen through the table at the end.
// DrawPlant picks the entry by level band and passes a pen placed at the plant's foot together
// with the colour, rank, size and time. Each painter works from back to front, because later
// shapes cover earlier ones, so the order of calls is part of the picture. Rank decides which
// parts appear and how many, while size scales the geometry. Nothing is remembered between calls:
// motion comes from the time alone.
constexpr float kTau = 2 * Mathf::PI;
const Color kLeaf = Color::FromRgb(0x5DAA3C);
const Color kStem = Color::FromRgb(0x3E8A35);
const Color kInk = Color::FromRgb(0x2B2118);
const Color kGold = Color::FromRgb(0xFFC83D);
const Color kWhite = Color::white();

// Makes F(i) / F(n) a float division. A division inside the brackets is still done on ints, so F(i
// / 2) gives the pair number: 0, 0, 1, 1 for i from 0 to 3.
float F(int i) {
  return static_cast<float>(i);
}
// Angles are in radians, 0 to the right and growing counter-clockwise, as y points up. Unequal
// radii place the point on an ellipse.
Vector2 Polar(Vector2 c, float angle, float rx, float ry) {
  return {c.x + std::cos(angle) * rx, c.y + std::sin(angle) * ry};
}

// Eyes and a mouth; `brows` > 0 frowns (fierce families), < 0 lifts them (surprised).
void Face(Pen& pen, Vector2 c, float size, float brows = 0) {
  const float dx = 0.11f * size;
  for (float side : {-1.0f, 1.0f}) {
    pen.Circle({c.x + side * dx, c.y}, 0.07f * size, kWhite);
    // The sideways shift has no `side` factor, so both pupils look the same way instead of
    // crossing.
    pen.Circle({c.x + side * dx + 0.015f * size, c.y - 0.01f * size}, 0.04f * size, kInk);
    // The outer end moves by +0.04 * brows and the inner end by the opposite. With brows = 1 they
    // sit at 0.14 and 0.06 of the size, sloping down to the nose; with -0.6 they sit at 0.076 and
    // 0.124. Zero draws no brows at all.
    if (brows != 0)
      pen.Line({c.x + side * (dx + 0.07f * size), c.y + (0.1f + 0.04f * brows) * size},
               {c.x + side * (dx - 0.06f * size), c.y + (0.1f - 0.04f * brows) * size}, 0.035f * size, kInk);
  }
  pen.Ellipse({c.x, c.y - 0.11f * size}, 0.05f * size, 0.025f * size, kInk);
}

// A pointed leaf fanned from its base; `lean` tips it sideways (negative to the left).
void Leaf(Pen& pen, Vector2 base, float length, float lean, Color c, bool vein = true) {
  // The base, then six points along a sagging lower edge up to the tip; the polygon's closing side
  // is the straight upper edge.
  std::array<Vector2, 7> pts{};
  pts[0] = base;
  for (size_t i = 1; i < pts.size(); ++i) {
    const float t = static_cast<float>(i) / 6.0f;
    const float w = std::sin(t * Mathf::PI) * 0.35f * length;
    // For length 1 and lean 0 the middle point (t = 0.5, w = 0.35) is at (0.14, 0.20) and the tip
    // (t = 1, w = 0) at (0, 0.8). Lean shifts points sideways without lowering them, so a strongly
    // leaning leaf also gets longer.
    pts[i] = {base.x + lean * length * t + w * 0.4f, base.y + length * (0.3f + 0.5f * t) - w};
  }
  pen.Polygon(pts, c);
  // The vein stops short of the tip, at 0.55 of the length in height against 0.8, so it stays
  // inside the leaf.
  if (vein) pen.Line(base, {base.x + lean * length * 0.8f, base.y + length * 0.55f}, 0.02f, Darker(c, 0.3f));
}

void Sparkle(Pen& pen, Vector2 at, float r, Color c) {
  std::array<Vector2, 8> star{};
  for (size_t i = 0; i < star.size(); ++i) {
    // Even points take the full radius and odd ones 0.3 of it, in steps of 45 degrees: four long
    // tips pointing right, up, left and down.
    const float rr = i % 2 == 0 ? r : r * 0.3f;
    star[i] = Polar(at, Mathf::PI / 4 * static_cast<float>(i), rr, rr);
  }
  pen.Polygon(star, c);
}

// A ring of `n` points as one fan from the centre (n up to 23); `blunt` (0..1) splits each tip in two,
// which reads as round petals (n up to 15 then).
void Rosette(Pen& pen, Vector2 c, int n, float inner, float outer, float turn, Color col, float blunt = 0) {
  std::array<Vector2, 48> pts{};
  size_t m = 0;
  pts[m++] = c;
  // Half the angle between the two corners of a blunt tip. With n = 9 and blunt = 0.55 it is 5.5
  // degrees, out of 40 between neighbouring petals. With blunt = 0 it is zero, and the sharp
  // branch puts its single tip exactly at `a`.
  const float half = Mathf::PI / F(n) * blunt * 0.5f;
  for (int i = 0; i <= n && m + 3 <= pts.size(); ++i) {
    const float a = turn + kTau * F(i) / F(n);
    if (blunt > 0 && i < n) {
      pts[m++] = Polar(c, a - half, outer * 0.96f, outer * 0.96f);
      pts[m++] = Polar(c, a + half, outer * 0.96f, outer * 0.96f);
    } else {
      const float r = blunt > 0 ? outer * 0.96f : outer;  // closes on the first tip
      pts[m++] = Polar(c, a - half, r, r);
    }
    // The valley lies halfway to the next tip, at the inner radius.
    if (i < n) pts[m++] = Polar(c, a + Mathf::PI / F(n), inner, inner);
  }
  pen.Polygon(std::span<const Vector2>(pts.data(), m), col);
}

// A closed outline around `c` whose radius at each angle comes from `radius`, as one fan.
template <typename Radius>
void Blob(Pen& pen, Vector2 c, Radius radius, Color col, float grow = 0, int points = 32) {
  std::array<Vector2, 48> pts{};
  pts[0] = c;
  // The cap keeps the fan inside the array: the centre plus n + 1 rim points is 48 for n = 46.
  const size_t n = static_cast<size_t>(std::min(points, 46));
  // Runs to n inclusive, so the last rim point repeats the first and the fan closes. With 28
  // points, 30 entries are passed on.
  for (size_t i = 0; i <= n; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(n);
    // The callback returns separate x and y radii for the angle. `grow` is added to both, so the
    // same shape drawn first with a positive grow leaves a rim around the second drawing.
    const Vector2 r = radius(a);
    pts[i + 1] = {c.x + std::cos(a) * (r.x + grow), c.y + std::sin(a) * (r.y + grow)};
  }
  pen.Polygon(std::span<const Vector2>(pts.data(), n + 2), col);
}

void Glow(Pen& pen, Vector2 c, float r, Color col, float strength) {
  // Two translucent layers, the inner about 0.7 of the outer, so the glow is denser in the middle.
  // It has to be drawn before whatever should stand in front of it.
  pen.Ellipse(c, r, r * 0.95f, WithAlpha(col, 0.22f * strength));
  pen.Ellipse(c, r * 0.72f, r * 0.7f, WithAlpha(col, 0.25f * strength));
}

// ---- 1-7: a seedling whose bud opens into a flower ----
void Sprout(Pen& pen, const PlantLook& l) {
  const float s = l.size;
  const int k = l.rank;
  pen.Line({0, 0}, {0, 0.55f * s}, 0.07f * s, kStem);
  // Gives 2, 3, 3, 4, 4, 5, 5 leaves for ranks 0 to 6.
  const int leaves = 2 + (k + 1) / 2;
  for (int i = 0; i < leaves; ++i) {
    // Leaves alternate left and right, left first. Each later pair starts 0.11 higher and is
    // shorter and lighter.
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    Leaf(pen, {0, 0.05f * s + 0.11f * s * F(i / 2)}, (0.36f + 0.02f * F(k) - 0.05f * F(i / 2)) * s,
         side * 0.95f, Lighter(kLeaf, 0.1f * F(i / 2)));
  }
  const Vector2 head{0, 0.64f * s};
  const Color skin = Mix(Color::FromRgb(0xA6DC5E), l.accent, 0.2f);
  pen.Outlined(head, 0.25f * s, 0.23f * s, skin, 0.035f);
  pen.Ellipse({-0.08f * s, 0.73f * s}, 0.08f * s, 0.05f * s, Lighter(skin, 0.5f));
  Face(pen, {0, 0.62f * s}, 0.9f * s);
  if (k >= 3)
    for (float side : {-1.0f, 1.0f})
      pen.Ellipse({side * 0.17f * s, 0.55f * s}, 0.045f * s, 0.028f * s, Color{1, 0.45f, 0.55f, 0.55f});
  const Vector2 top{0.02f * s, 0.9f * s};
  const Color petal = Mix(Color::FromRgb(0xFF7AA8), l.accent, 0.3f);
  // The top of the head changes by stage: bare at rank 0, two leaflets at 1, a bud at 2, the bud
  // between petals at 3, and an open flower from 4 on. The conditions must stay exclusive, or two
  // stages are drawn over each other.
  if (k == 1)
    for (float side : {-1.0f, 1.0f}) Leaf(pen, {0, 0.84f * s}, 0.3f * s, side * 0.8f, kStem, false);
  if (k == 2 || k == 3) {
    // A bud, then the bud opening between two petals.
    Leaf(pen, {0, 0.84f * s}, 0.2f * s, -0.9f, kLeaf, false);
    if (k == 3)
      for (float side : {-1.0f, 1.0f}) Leaf(pen, {0, 0.86f * s}, 0.3f * s, side * 1.0f, petal, false);
    pen.Outlined({top.x, top.y + 0.06f * s}, 0.09f * s, 0.13f * s, k == 3 ? Lighter(petal, 0.3f) : petal,
                 0.025f);
  }
  if (k >= 4) {
    const Vector2 bloom{top.x, top.y + 0.12f * s};
    if (k == 6) Glow(pen, bloom, 0.42f * s, Lighter(petal, 0.5f), 1);
    // Five petals at rank 4, six at 5 and seven at 6, with the flower's radius growing alongside.
    const int n = 5 + (k - 4);
    const float r = (0.2f + 0.03f * F(k - 4)) * s;
    for (int i = 0; i < n; ++i) {
      // Petal centres sit at 0.55 of r and each petal has radius 0.5 of r, so they reach 1.05 r
      // outward and leave a hole of 0.05 r in the middle. The time term turns the whole ring
      // slowly.
      const Vector2 at = Polar(bloom, kTau * F(i) / F(n) + l.time * 0.2f, r * 0.55f, r * 0.55f);
      pen.Circle(at, r * 0.5f, i % 2 == 0 ? petal : Lighter(petal, 0.25f));
    }
    // Drawn after the petals to cover that hole and their inner overlaps.
    Disc(pen, bloom, 0.075f * s, Color::FromRgb(0xFFE14A), 0.02f);
    if (k == 6) Sparkle(pen, {bloom.x + 0.3f * s, bloom.y + 0.12f * s}, 0.09f * s, Lighter(petal, 0.7f));
  }
}

// ---- 8-14: a round bulb with a leafy tuft ----
void Bulb(Pen& pen, const PlantLook& l) {
  const float s = l.size;
  const int k = l.rank;
  const Color body = Mix(Color::FromRgb(0xE9AE55), l.accent, 0.15f);
  const Vector2 c{0, 0.36f * s};
  // The lower ends are spread 1.8 times wider than the upper ones, so the outer roots splay while
  // the middle one hangs straight.
  for (float x : {-0.08f, 0.0f, 0.08f})
    pen.Line({x * s, 0.08f * s}, {x * 1.8f * s, -0.04f * s}, 0.025f * s, Color::FromRgb(0xE8DCC4));
  if (k >= 5) {  // a young bulb beside the old one
    pen.Outlined({-0.42f * s, 0.12f * s}, 0.12f * s, 0.11f * s, Lighter(body, 0.25f), 0.025f);
    Leaf(pen, {-0.42f * s, 0.2f * s}, 0.16f * s, 0.2f, kLeaf, false);
  }
  // Never below 2, which keeps the division by tufts - 1 in the loop away from zero.
  const int tufts = 2 + (k + 1) / 2;
  for (int i = 0; i < tufts; ++i) {
    const float lean = -0.9f + 1.8f * F(i) / F(tufts - 1);
    // The leaves start at 0.7, below the bulb's top at about 0.89, so the body drawn next hides
    // their bases.
    Leaf(pen, {0, 0.7f * s}, (0.38f + 0.03f * F(k)) * s, lean * 0.6f, i % 2 == 0 ? kLeaf : kStem, false);
  }
  // An ellipse pulled up into a neck. `up` is zero in the lower half, and its cube keeps the
  // change close to the top: at 30 degrees the height radius grows by about 7 percent, at 90
  // degrees by 55, while the width radius shrinks towards half.
  auto shape = [s](float a) {
    const float up = std::max(0.0f, std::sin(a));
    return Vector2{0.38f * s * (1 - 0.5f * up * up * up), 0.34f * s * (1 + 0.55f * up * up * up)};
  };
  // The rim first, then the body. Both use the same shape and 28 points, so their corners line up;
  // the 0.035 is not scaled by size, so the rim keeps its width at every rank.
  Blob(pen, c, shape, Ink(body), 0.035f, 28);
  Blob(pen, c, shape, body, 0, 28);
  const int stripes = 1 + k / 2;
  for (int i = 0; i < stripes; ++i) {
    // Centres the stripes around x = 0: two stripes fall at -0.065 and +0.065 of the size. Their
    // ends use 1.3 and 0.6 of x, so they draw together towards the neck.
    const float x = (F(i) - F(stripes - 1) / 2) * 0.13f * s;
    pen.Line({x * 1.3f, 0.1f * s}, {x * 0.6f, 0.66f * s}, 0.025f * s, Lighter(body, 0.3f));
  }
  Face(pen, {0, 0.36f * s}, s);
  if (k >= 3)
    for (float side : {-1.0f, 1.0f})
      pen.Ellipse({side * 0.22f * s, 0.27f * s}, 0.05f * s, 0.03f * s, Color{1, 0.45f, 0.55f, 0.6f});
  if (k == 6) {
    const Vector2 bloom{0, 1.16f * s};
    Rosette(pen, bloom, 6, 0.06f * s, 0.15f * s, 0.3f, Mix(Color::FromRgb(0xFFFFFF), l.accent, 0.4f));
    pen.Circle(bloom, 0.05f * s, Color::FromRgb(0xFFD23A));
  }
}

// ---- 15-21: a cactus in a clay pot, arms and flowers coming ----
void Cactus(Pen& pen, const PlantLook& l) {
  const float s = l.size;
  const int k = l.rank;
  const Color clay = Color::FromRgb(0xD9774A);
  const std::array<Vector2, 4> pot{
      Vector2{-0.22f * s, 0}, {0.22f * s, 0}, {0.28f * s, 0.26f * s}, {-0.28f * s, 0.26f * s}};
  Shape(pen, pot, clay, 0.03f);
  pen.RoundRect({0, 0.27f * s}, {0.66f * s, 0.1f * s}, 0.03f * s, Darker(clay, 0.1f));
  const Color body = Mix(Color::FromRgb(0x4FA85A), l.accent, 0.15f);
  const float h = (0.62f + 0.06f * F(k)) * s, w = 0.34f * s;
  const float base = 0.3f * s;
  // Ranks 0 to 6 get 0, 1, 1, 2, 3, 3, 3 arms.
  const int arms = k == 0 ? 0 : k < 3 ? 1 : k < 4 ? 2 : 3;
  for (int i = 0; i < arms; ++i) {
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    // The first arm leaves the right side at 0.42 of the height, the second the left at 0.52, the
    // third the right again at 0.78, with a shorter reach.
    const float y = base + h * (i == 2 ? 0.78f : 0.42f + 0.1f * F(i));
    const float reach = (i == 2 ? 0.2f : 0.28f) * s, up = (0.2f + 0.02f * F(k)) * s;
    const float thick = 0.13f * s;
    // An arm is two rounded boxes. This one runs from the trunk's axis out to the elbow, and its
    // inner end disappears under the trunk, which is drawn after the arms.
    Box(pen, {side * reach / 2, y}, {reach, thick}, thick / 2, body, 0.025f);
    // Longer than `up` by one thickness, so it begins half a thickness below the elbow and the
    // corner has no notch.
    Box(pen, {side * reach, y + up / 2}, {thick, up + thick}, thick / 2, body, 0.025f);
  }
  Box(pen, {0, base + h / 2}, {w, h}, w / 2, body, 0.03f);
  pen.RoundRect({-0.07f * s, base + h * 0.52f}, {0.06f * s, h * 0.7f}, 0.03f * s, Lighter(body, 0.3f));
  const int spines = 3 + k;
  for (int i = 0; i < spines; ++i) {
    // Dividing by the count rather than count - 1 keeps the top spine below 0.85 of the height:
    // three spines sit at about 0.15, 0.38 and 0.62.
    const float y = base + h * (0.15f + 0.7f * F(i) / F(spines));
    pen.Circle({(i % 2 == 0 ? -0.11f : 0.11f) * s, y}, 0.02f * s, Color::FromRgb(0xFFF6D0));
  }
  Face(pen, {0, base + h * 0.62f}, 0.9f * s);
  if (k >= 2) {
    const Color flower = Mix(Color::FromRgb(0xFF5C8A), l.accent, 0.3f);
    // One flower until rank 5, then three, where the middle one sits higher and the outer two are
    // drawn at 0.75 of its radius.
    const int n = k >= 5 ? 3 : 1;
    for (int i = 0; i < n; ++i) {
      const float x = (F(i) - F(n - 1) / 2) * 0.16f * s;
      const Vector2 at{x, base + h + (i == 1 || n == 1 ? 0.04f : -0.01f) * s};
      const float r = (0.1f + 0.015f * F(k)) * s * (n == 1 || i == 1 ? 1.0f : 0.75f);
      Rosette(pen, at, 6, r * 0.45f, r, 0.2f, flower);
      pen.Circle(at, r * 0.35f, Color::FromRgb(0xFFE14A));
    }
    if (k == 6) Sparkle(pen, {0.26f * s, base + h + 0.12f * s}, 0.08f * s, Lighter(flower, 0.7f));
  }
}

// ---- 22-28: a spotted mushroom that gathers a ring of little ones ----
void Mushroom(Pen& pen, const PlantLook& l) {
  const float s = l.size;
  const int k = l.rank;
  const Color cap = Mix(Color::FromRgb(0xE0483A), l.accent, 0.18f);
  const Color stemC = Color::FromRgb(0xF4E8D2);
  if (k == 6) Glow(pen, {0, 0.62f * s}, 0.75f * s, Lighter(cap, 0.5f), 1);
  // A small mushroom standing at `at`, with cap radius `r`. It is drawn before the big one, so
  // where they meet the big one is in front.
  auto little = [&pen, cap, stemC](Vector2 at, float r) {
    pen.RoundRect({at.x, at.y + r * 0.5f}, {r * 0.6f, r}, r * 0.25f, stemC);
    std::array<Vector2, 10> dome{};
    // The fan starts at the middle of the cap's flat underside; the other nine points sweep half a
    // turn in eight steps.
    dome[0] = {at.x, at.y + r};
    for (size_t i = 1; i < dome.size(); ++i)
      dome[i] = Polar({at.x, at.y + r}, Mathf::PI * static_cast<float>(i - 1) / 8, r, r * 0.8f);
    pen.Polygon(dome, Darker(cap, 0.12f));
    pen.Circle({at.x - r * 0.3f, at.y + r * 1.4f}, r * 0.16f, Lighter(cap, 0.75f));
  };
  if (k >= 2) little({-0.42f * s, 0}, 0.16f * s);
  if (k >= 4) little({0.44f * s, 0}, 0.14f * s);
  if (k >= 5) little({-0.6f * s, 0.02f * s}, 0.1f * s);
  Box(pen, {0, 0.27f * s}, {0.3f * s, 0.54f * s}, 0.12f * s, stemC, 0.03f);
  if (k >= 1) pen.Ellipse({0, 0.46f * s}, 0.2f * s, 0.05f * s, Darker(stemC, 0.12f));
  const float rx = (0.46f + 0.015f * F(k)) * s, ry = (0.4f + 0.03f * F(k)) * s;
  const Vector2 c{0, 0.52f * s};
  std::array<Vector2, 19> dome{};
  // Same fan as the small caps, with 18 rim points over 17 steps.
  dome[0] = c;
  for (size_t i = 1; i < dome.size(); ++i) {
    const float a = Mathf::PI * static_cast<float>(i - 1) / 17;
    // Higher ranks grow a pointed top.
    const float tip = 1 + 0.05f * F(k) * std::pow(std::sin(a), 6.0f);
    // The sixth power confines the growth to the top: at rank 6 the height factor is 1.3 straight
    // up but just under 1.04 at 45 degrees.
    dome[i] = Polar(c, a, rx, ry * tip);
  }
  Shape(pen, dome, cap, 0.035f);
  // Drawn over the cap's flat lower edge, which turns that edge into a shaded underside.
  pen.Ellipse({0, 0.52f * s}, rx * 0.92f, 0.06f * s, Darker(cap, 0.3f));
  const int spots = 2 + k;
  for (int i = 0; i < spots; ++i) {
    // Spots are spread from right to left, odd ones nudged by 0.15. The largest angle stays below
    // 2.8, less than half a turn, so no spot drops under the cap.
    const float a = 0.45f + 2.2f * F(i) / F(spots) + 0.15f * F(i % 2);
    // Cycles through 0.5, 0.675 and 0.85 of the cap's radii, so neighbouring spots do not form a
    // single arc.
    const float rr = 0.5f + 0.35f * F(i % 3) / 2;
    pen.Circle(Polar({0, 0.55f * s}, a, rx * rr, ry * rr), (0.055f + 0.01f * F(i % 2)) * s,
               Lighter(cap, 0.8f));
  }
  Face(pen, {0, 0.3f * s}, 0.85f * s);
}

// ---- 29-35: a sunflower whose leaves climb the stem and whose petals double ----
void Sunflower(Pen& pen, const PlantLook& l) {
  const float s = l.size;
  const int k = l.rank;
  pen.Line({0, 0}, {0, 0.6f * s}, 0.09f * s, kStem);
  // Gives 1, 2, 2, 3, 3, 4, 4 pairs; higher pairs are shorter and lighter, and the lowest pair
  // alone has veins.
  const int pairs = 1 + (k + 1) / 2;
  for (int i = 0; i < pairs; ++i)
    for (float side : {-1.0f, 1.0f})
      Leaf(pen, {0, (0.06f + 0.13f * F(i)) * s}, (0.42f - 0.05f * F(i)) * s, side * 0.95f,
           Lighter(kLeaf, 0.08f * F(i)), i == 0);
  const Vector2 c{0, 0.82f * s};
  const Color petal = Mix(Color::FromRgb(0xFFC21E), l.accent, 0.25f);
  // Shared by the petal rows so that they turn together; the face takes no spin and stays upright.
  const float spin = l.time * 0.4f;
  const float outer = (0.42f + 0.02f * F(k)) * s;
  if (k == 6) Glow(pen, c, 0.68f * s, Color::FromRgb(0xFFE680), 1);
  const int n = 9 + k;
  // The back row is 1.16 times longer and turned by pi / n, half the spacing between petals, so
  // its tips show in the gaps of the front row.
  if (k >= 2)
    Rosette(pen, c, n, 0.24f * s, outer * 1.16f, spin + Mathf::PI / F(n),
            Mix(petal, Color::FromRgb(0xE86A1A), 0.45f), 0.55f);
  Rosette(pen, c, n, 0.24f * s, outer + 0.03f * s, spin, Ink(petal), 0.55f);
  Rosette(pen, c, n, 0.24f * s, outer, spin, petal, 0.55f);
  if (k >= 5) Rosette(pen, c, n, 0.22f * s, outer * 0.72f, spin + 0.2f, Lighter(petal, 0.35f), 0.55f);
  // Its radius of 0.25 just covers the front rows' valleys at 0.24, hiding where the petals meet.
  Disc(pen, c, 0.25f * s, Color::FromRgb(0x7A4A26), 0.03f);
  pen.Circle(c, 0.18f * s, Color::FromRgb(0x8E5A30));
  Face(pen, {0, c.y + 0.02f * s}, 0.95f * s);
}

// ---- 36-42: a snapping trap with teeth, spines and more eyes ----
void Snapper(Pen& pen, const PlantLook& l) {
  const float s = l.size;
  const int k = l.rank;
  const Color skin = Mix(Color::FromRgb(0x8E3FA8), l.accent, 0.15f);
  const Color lip = Color::FromRgb(0xB9E05A);
  // Two straight pieces sharing the point (0.08, 0.3) make a bent stem; moving that point means
  // changing both lines.
  pen.Line({0, 0}, {0.08f * s, 0.3f * s}, 0.08f * s, kStem);
  pen.Line({0.08f * s, 0.3f * s}, {0, 0.52f * s}, 0.08f * s, kStem);
  Leaf(pen, {0, 0.04f * s}, 0.42f * s, -1.0f, kLeaf);
  Leaf(pen, {0, 0.04f * s}, 0.38f * s, 1.0f, kLeaf);
  if (k >= 1) Leaf(pen, {0.05f * s, 0.22f * s}, 0.32f * s, 1.1f, Lighter(kLeaf, 0.12f));
  if (k >= 4) Leaf(pen, {0.05f * s, 0.26f * s}, 0.3f * s, -1.1f, Lighter(kLeaf, 0.18f));
  const Vector2 c{0, 0.78f * s};
  const float rx = (0.38f + 0.025f * F(k)) * s, ry = (0.3f + 0.02f * F(k)) * s;
  // Spines along the upper jaw first, so the jaw covers their roots.
  if (k >= 3) {
    // Five to eight spines from rank 3 on, so n - 1 is never zero below. They run from 0.25 to pi
    // - 0.25 and leave the corners of the mouth free.
    const int n = 2 + k;
    for (int i = 0; i < n; ++i) {
      const float a = 0.25f + (Mathf::PI - 0.5f) * F(i) / F(n - 1);
      const Vector2 root = Polar(c, a, rx * 0.9f, ry * 0.9f);
      const Vector2 tip = Polar(c, a, rx * 1.28f, ry * 1.32f);
      const Vector2 side = Polar(c, a + 0.14f, rx * 0.9f, ry * 0.9f);
      const std::array<Vector2, 3> spike{root, tip, side};
      pen.Polygon(spike, k == 6 ? kGold : lip);
    }
  }
  // Each jaw is a half-ellipse fan: the middle of its flat edge, then 15 points over half a turn.
  std::array<Vector2, 16> upper{}, lower{};
  upper[0] = {c.x, c.y - 0.02f * s};
  lower[0] = {c.x, c.y - 0.06f * s};
  for (size_t i = 1; i < upper.size(); ++i) {
    const float a = Mathf::PI * static_cast<float>(i - 1) / 14;
    upper[i] = Polar({c.x, c.y - 0.02f * s}, a, rx, ry);
    // The negated angle sends this half downwards, and 0.62 makes the lower jaw flatter than the
    // upper. Its flat edge lies 0.04 below the other, which leaves the mouth open by that much.
    lower[i] = Polar({c.x, c.y - 0.06f * s}, -a, rx * 0.9f, ry * 0.62f);
  }
  // Drawn before the jaws, which cover all of it but the strip in the gap between them.
  pen.Ellipse({c.x, c.y - 0.05f * s}, rx * 0.86f, 0.1f * s, Color::FromRgb(0x7A1830));  // the mouth
  Shape(pen, lower, skin, 0.03f);
  Shape(pen, upper, skin, 0.03f);
  // Teeth along both jaws.
  const int teeth = 3 + (k + 1) / 2;
  for (int i = 0; i < teeth; ++i) {
    // Centred on the mouth, with spacing that shrinks as teeth are added: three teeth stand at
    // -0.5, 0 and 0.5 of rx.
    const float x = (F(i) - F(teeth - 1) / 2) * (1.5f * rx / F(teeth));
    const std::array<Vector2, 3> tooth{
        Vector2{x - 0.04f * s, c.y - 0.02f * s}, {x + 0.04f * s, c.y - 0.02f * s}, {x, c.y - 0.1f * s}};
    pen.Polygon(tooth, kWhite);
  }
  if (k >= 4)
    for (int i = 0; i < teeth - 1; ++i) {
      // One tooth fewer than above and pointing up, centred by its own count, so the lower teeth
      // fall roughly between the upper ones. At rank 4 the upper teeth are at 0, 0.3 and 0.6 of rx
      // to each side, the lower at 0.13 and 0.39.
      const float x = (F(i) - F(teeth - 2) / 2) * (1.3f * rx / F(teeth));
      const std::array<Vector2, 3> tooth{
          Vector2{x - 0.035f * s, c.y - 0.09f * s}, {x + 0.035f * s, c.y - 0.09f * s}, {x, c.y - 0.02f * s}};
      pen.Polygon(tooth, kWhite);
    }
  for (int i = 0; i < 1 + k / 2; ++i)
    pen.Circle(Polar({c.x, c.y + 0.02f * s}, 0.5f + 0.7f * F(i), rx * 0.7f, ry * 0.6f), 0.04f * s,
               Lighter(skin, 0.45f));
  // One eye, then two, then three, each with a fierce lid.
  const int eyes = k < 2 ? 1 : k < 5 ? 2 : 3;
  for (int i = 0; i < eyes; ++i) {
    const float x = eyes == 1 ? 0 : (F(i) - F(eyes - 1) / 2) * 0.2f * s;
    // With three eyes the middle one is raised to 0.62 of the jaw's height, so the eyes form an
    // arch.
    const float y = c.y + ry * (eyes == 3 && i == 1 ? 0.62f : 0.45f);
    const float r = (eyes == 1 ? 0.1f : 0.075f) * s;
    pen.Circle({x, y}, r, kWhite);
    pen.Circle({x + 0.2f * r, y - 0.1f * r}, r * 0.55f, kInk);
    pen.Line({x - r * 1.1f, y + r * 1.15f}, {x + r * 1.1f, y + r * 0.8f}, 0.035f * s, kInk);
  }
}

// ---- 43-49: a faceted gem on a rock, shards and sparkles gathering ----
void Crystal(Pen& pen, const PlantLook& l) {
  const float s = l.size;
  const int k = l.rank;
  const Color gem = Mix(Color::FromRgb(0x4F86F0), l.accent, 0.15f);
  if (k >= 3)
    Glow(pen, {0, 0.6f * s}, (0.54f + 0.03f * F(k)) * s, Lighter(gem, 0.4f), 0.6f + 0.2f * F(k - 3));
  const Color rock = Color::FromRgb(0x8A8496);
  pen.Ellipse({0, 0.06f * s}, 0.4f * s, 0.12f * s, Darker(rock, 0.3f));
  pen.Ellipse({0, 0.08f * s}, 0.36f * s, 0.1f * s, rock);
  // `x` and `h` arrive already scaled by size, while `lean` is a ratio: the top moves sideways by
  // lean * h.
  auto shard = [&pen, s, gem](float x, float lean, float h) {
    const std::array<Vector2, 4> p{Vector2{x - 0.07f * s, 0.06f * s},
                                   {x + 0.07f * s, 0.06f * s},
                                   {x + lean * h + 0.05f * s, h},
                                   {x + lean * h - 0.04f * s, h + 0.08f * s}};
    Shape(pen, p, Darker(gem, 0.1f), 0.025f);
  };
  // The limit matches the four entries of `xs`; a higher count would index past its end.
  const int shards = std::min(k, 4);
  const std::array<float, 4> xs{-0.3f, 0.3f, -0.46f, 0.46f};
  for (int i = 0; i < shards; ++i) {
    const float x = xs[static_cast<size_t>(i)] * s;
    // The sign of x picks the lean, so shards tilt away from the gem. The first two are the tall
    // ones, and the outer pair is shorter.
    shard(x, x > 0 ? 0.35f : -0.35f, (i < 2 ? 0.42f : 0.28f) * s);
  }
  const float h = (0.95f + 0.06f * F(k)) * s, w = 0.34f * s;
  // Corners run counter-clockwise from the bottom point, with both sides mirrored about x = 0.
  const std::array<Vector2, 6> body{Vector2{0, 0.04f * s},      {w, 0.3f * s},
                                    {w * 0.8f, h - 0.18f * s},  {0, h},
                                    {-w * 0.8f, h - 0.18f * s}, {-w, 0.3f * s}};
  Shape(pen, body, gem, 0.035f);
  // The gem's left half, rebuilt from the same corner values. A change to the body's outline has
  // to be repeated here and in `edge`, or the highlights stick out.
  const std::array<Vector2, 4> facet{
      Vector2{0, 0.04f * s}, {-w, 0.3f * s}, {-w * 0.8f, h - 0.18f * s}, {0, h}};
  pen.Polygon(facet, Lighter(gem, 0.3f));
  const std::array<Vector2, 3> edge{Vector2{0, h}, {w * 0.8f, h - 0.18f * s}, {0.05f * s, h - 0.3f * s}};
  pen.Polygon(edge, Lighter(gem, 0.6f));
  Face(pen, {0, 0.5f * s}, s);
  for (int i = 0; i < 1 + k / 2; ++i) {
    // Neighbours are 2.1 radians apart, about a third of a turn, and all of them circle the gem at
    // 1.5 radians per unit of time.
    const float a = l.time * 1.5f + F(i) * 2.1f;
    Sparkle(pen, Polar({0, 0.65f * s}, a, 0.52f * s, 0.45f * s), 0.08f * s, Lighter(gem, 0.85f));
  }
  if (k == 6)
    for (int i = 0; i < 3; ++i) {
      const Vector2 at{(F(i) - 1) * 0.24f * s, h + (i == 1 ? 0.16f : 0.08f) * s};
      const std::array<Vector2, 4> small{Vector2{at.x, at.y - 0.07f * s},
                                         {at.x + 0.05f * s, at.y},
                                         {at.x, at.y + 0.07f * s},
                                         {at.x - 0.05f * s, at.y}};
      pen.Polygon(small, i == 1 ? kGold : Lighter(gem, 0.5f));
    }
}

// ---- 50-56: a flame on embers, more tongues and sparks, a white-hot heart at the top ----
// A teardrop tongue of flame from `base`, `h` tall, leaning by `lean` (x per unit of height).
void Tongue(Pen& pen, Vector2 base, float r, float h, float lean, Color col, float grow = 0) {
  std::array<Vector2, 20> pts{};
  // The fan's centre is slightly above the base, inside the wide part of the drop. The rim then
  // goes once around from the bottom in 18 steps, and its last point repeats the first.
  pts[0] = {base.x, base.y + r * 0.2f};
  for (size_t i = 1; i < pts.size(); ++i) {
    const float a = kTau * static_cast<float>(i - 1) / 18 - Mathf::PI / 2;
    const float up = std::max(0.0f, std::sin(a));
    // At the top the sum is r + grow + (h - r), which is h + grow, so `h` is measured from the
    // base to the tip. At the bottom it is -(r + grow). For r = 0.34 and h = 0.85 the drop spans
    // -0.34 to 0.85.
    const float y = std::sin(a) * (r + grow) + up * up * (h - r);
    // The width narrows with height to form the point. Lean acts on positive y alone, so a
    // flickering flame sways at the tip while its round foot stays in place.
    pts[i] = {base.x + std::cos(a) * (r + grow) * (1 - 0.7f * up * up) + lean * std::max(0.0f, y),
              base.y + y};
  }
  pen.Polygon(pts, col);
}

void Fire(Pen& pen, const PlantLook& l) {
  const float s = l.size;
  const int k = l.rank;
  const Color red = Mix(Color::FromRgb(0xE8402A), l.accent, 0.12f);
  const Color dark = Darker(red, 0.35f), orange = Color::FromRgb(0xFF9A2E);
  if (k >= 2) Glow(pen, {0, 0.6f * s}, (0.62f + 0.03f * F(k)) * s, Color::FromRgb(0xFF9A3A), 0.8f);
  const Color wood = Color::FromRgb(0x6E4326);
  RimmedCapsule(pen, {-0.3f * s, 0.05f * s}, {0.3f * s, 0.12f * s}, 0.06f * s, wood, 0.02f);
  if (k >= 3)
    RimmedCapsule(pen, {-0.28f * s, 0.14f * s}, {0.3f * s, 0.04f * s}, 0.06f * s, Lighter(wood, 0.1f), 0.02f);
  // One sway value for all tongues, so they move as one fire; the inner flames take 0.7 and 0.5 of
  // it and move less.
  const float flick = 0.04f * std::sin(l.time * 9);
  // Side tongues, one more each rank up to four, behind the main flame.
  const int sides = std::min(k, 4);
  for (int i = 0; i < sides; ++i) {
    // Tongues alternate right and left; i / 2 is 0 for the inner pair and 1 for the outer, which
    // stands farther out, is lower and leans more.
    const float side = i % 2 == 0 ? 1.0f : -1.0f, outerPair = F(i / 2);
    const Vector2 base{side * (0.2f + 0.1f * outerPair) * s, 0.3f * s};
    const float h = (0.45f - 0.1f * outerPair + 0.03f * F(k)) * s;
    const float lean = side * (0.25f + 0.2f * outerPair) + flick;
    // The dark copy, grown by 0.03, goes first and shows as a rim around the coloured one.
    Tongue(pen, base, 0.14f * s, h, lean, dark, 0.03f * s);
    Tongue(pen, base, 0.14f * s, h, lean, i < 2 ? red : orange);
  }
  const float h = (0.85f + 0.04f * F(k)) * s;
  const Vector2 c{0, 0.36f * s};
  // The main flame is nested: each next tongue is narrower, shorter and starts a little lower, and
  // must be drawn after the one around it.
  Tongue(pen, c, 0.34f * s, h, flick, dark, 0.03f * s);
  Tongue(pen, c, 0.34f * s, h, flick, red);
  Tongue(pen, {0, 0.3f * s}, 0.25f * s, h * 0.72f, flick * 0.7f, orange);
  Tongue(pen, {0, 0.26f * s}, 0.15f * s, h * 0.45f, flick * 0.5f,
         k >= 5 ? Color::FromRgb(0xE8F6FF) : Color::FromRgb(0xFFE45A));
  Face(pen, {0, 0.42f * s}, s, 1);
  for (int i = 0; i < k; ++i) {
    // Each spark loops from 0 to 1 in 1.25 units of time. The offset of 0.37 per spark keeps them
    // from rising in step.
    const float phase = std::fmod(l.time * 0.8f + F(i) * 0.37f, 1.0f);
    const float x = (F(i % 3) - 1) * 0.3f * s + 0.05f * s * std::sin(F(i) * 1.7f + l.time * 3);
    // Over one loop the spark climbs the height of the main flame and its radius shrinks from
    // 0.035 to 0.015.
    pen.Circle({x, 0.5f * s + phase * h}, (0.035f - 0.02f * phase) * s, Color::FromRgb(0xFFD23A));
  }
  if (k == 6) Sparkle(pen, {0.22f * s, 0.3f * s + h}, 0.1f * s, Color::FromRgb(0xFFF6C0));
}

// ---- 57-63: an ice bell with icicles and snowflakes, crowned in frost ----
void Snowflake(Pen& pen, Vector2 c, float r, Color col) {
  // Three full diameters 60 degrees apart give six arms, the first one vertical.
  for (int i = 0; i < 3; ++i) {
    const float a = Mathf::PI / 3 * F(i) + Mathf::PI / 2;
    // The width follows the radius: 0.028 at r = 0.1, about 0.02 at 0.07.
    pen.Line(Polar(c, a, r, r), Polar(c, a + Mathf::PI, r, r), 0.028f * r / 0.1f, col);
  }
}

void Frost(Pen& pen, const PlantLook& l) {
  const float s = l.size;
  const int k = l.rank;
  const Color ice = Mix(Color::FromRgb(0xBFEAFF), l.accent, 0.15f);
  const Color deep = Color::FromRgb(0x5AA8E0);
  if (k >= 5) Glow(pen, {0, 0.7f * s}, 0.8f * s, Color::FromRgb(0xCFF4FF), k == 6 ? 1.2f : 0.7f);
  pen.Ellipse({0, 0.04f * s}, 0.44f * s, 0.1f * s, Color::FromRgb(0xF4FBFF));
  // The second pair comes at rank 3, set 0.2 higher, with a shorter reach and a lighter tone.
  for (int pair = 0; pair < (k >= 3 ? 2 : 1); ++pair)
    for (float side : {-1.0f, 1.0f}) {
      const float y = 0.2f * F(pair) * s, reach = (0.5f - 0.08f * F(pair)) * s;
      const std::array<Vector2, 3> leaf{Vector2{side * 0.05f * s, 0.06f * s + y},
                                        {side * reach, 0.3f * s + y},
                                        {side * 0.12f * s, 0.22f * s + y}};
      Shape(pen, leaf, Lighter(Color::FromRgb(0x7FD0C8), 0.15f * F(pair)), 0.02f);
    }
  const Vector2 c{0, 0.58f * s};
  const float rx = (0.32f + 0.015f * F(k)) * s, ry = (0.38f + 0.02f * F(k)) * s;
  // An ellipse above, flared below: straight down the width radius is 1.15 times larger and the
  // height radius 0.75 of its value, which gives a wide, flat bottom.
  auto bell = [rx, ry](float a) {
    const float down = std::max(0.0f, -std::sin(a));
    return Vector2{rx * (1 + 0.15f * down), ry * (1 - 0.25f * down)};
  };
  Blob(pen, c, bell, Darker(deep, 0.2f), 0.035f, 30);
  Blob(pen, c, bell, ice, 0, 30);
  pen.Ellipse({-0.12f * s, c.y + 0.16f * s}, 0.08f * s, 0.12f * s, Lighter(ice, 0.7f));
  if (k >= 1) pen.Ellipse({0, c.y + ry * 0.82f}, rx * 0.7f, ry * 0.24f, kWhite);  // a cap of snow
  // A brim with icicles under the face.
  const float brim = c.y - ry * 0.62f;
  pen.Ellipse({0, brim}, rx * 1.2f, 0.05f * s, deep);
  const int icicles = 2 + k;
  for (int i = 0; i < icicles; ++i) {
    // Centred on the brim. The spacing uses icicles + 1, so the outermost stay within 1.05 rx
    // while the brim reaches 1.2 rx; two icicles hang at 0.35 rx to each side.
    const float x = (F(i) - F(icicles - 1) / 2) * (2.1f * rx / F(icicles + 1));
    // (i * 5) % 3 repeats 0, 2, 1, so lengths run 0.1, 0.2, 0.15 and the row looks uneven yet is
    // the same in every frame.
    const float len = (0.1f + 0.05f * F((i * 5) % 3)) * s;
    const std::array<Vector2, 3> icicle{
        Vector2{x - 0.035f * s, brim}, {x + 0.035f * s, brim}, {x, brim - len}};
    pen.Polygon(icicle, Lighter(deep, 0.55f));
  }
  Face(pen, {0, c.y + 0.04f * s}, s, -0.6f);
  const Color flake = Color::FromRgb(0xFFFFFF);
  // Stops before rank 6, when the frost crown takes this place on top of the bell.
  if (k >= 2 && k < 6) Snowflake(pen, {0, c.y + ry + 0.1f * s}, 0.09f * s, flake);
  if (k >= 4)
    for (float side : {-1.0f, 1.0f}) Snowflake(pen, {side * 0.42f * s, c.y + ry * 0.6f}, 0.07f * s, flake);
  if (k == 6) {
    for (int i = -1; i <= 1; ++i) {
      const float x = F(i) * 0.15f * s, tall = (i == 0 ? 0.3f : 0.2f) * s;
      // The spikes are rooted 0.04 below the top of the bell, so they leave no gap against its
      // curved edge.
      const std::array<Vector2, 3> spike{Vector2{x - 0.07f * s, c.y + ry - 0.04f * s},
                                         {x + 0.07f * s, c.y + ry - 0.04f * s},
                                         {x, c.y + ry + tall}};
      Shape(pen, spike, Color::FromRgb(0xDFF6FF), 0.02f);
    }
  }
}

// ---- 64-70: a royal rose in a golden crown, haloed, caped and jewelled ----
void Royal(Pen& pen, const PlantLook& l) {
  const float s = l.size;
  const int k = l.rank;
  const Color rose = Mix(Color::FromRgb(0xE23A78), l.accent, 0.15f);
  const Vector2 c{0, 0.72f * s};
  // Everything behind the flower comes first: rays, rings, then the cape. The rays go from 12 at
  // rank 3 to 18 at rank 6 and turn with time.
  if (k >= 3)
    Rosette(pen, c, 12 + 2 * (k - 3), 0.3f * s, (0.6f + 0.02f * F(k)) * s, l.time * 0.3f,
            WithAlpha(Color::FromRgb(0xFFE27A), 0.55f));
  if (k >= 1) Ring(pen, c, (0.5f + 0.02f * F(k)) * s, 0.05f * s, WithAlpha(kGold, 0.85f));
  if (k == 6) Ring(pen, c, 0.6f * s, 0.03f * s, WithAlpha(kWhite, 0.8f));
  if (k >= 4) {  // a cape with an ermine hem
    // The cape's upper edge is at the flower's centre, so the petals drawn later hide it.
    const std::array<Vector2, 4> cape{
        Vector2{-0.18f * s, c.y}, {0.18f * s, c.y}, {0.48f * s, 0.08f * s}, {-0.48f * s, 0.08f * s}};
    Shape(pen, cape, Color::FromRgb(0x6A2FA0), 0.03f);
    pen.RoundRect({0, 0.09f * s}, {0.98f * s, 0.08f * s}, 0.04f * s, kWhite);
  }
  pen.Line({0, 0}, {0, c.y}, 0.08f * s, Color::FromRgb(0x3E8A35));
  Leaf(pen, {0, 0.1f * s}, 0.4f * s, -0.9f, k >= 2 ? Color::FromRgb(0xE0B43A) : kLeaf);
  Leaf(pen, {0, 0.1f * s}, 0.4f * s, 0.9f, k >= 2 ? Color::FromRgb(0xE0B43A) : kLeaf);
  // The rim rosette shares the count and turn of the one that follows, and is larger by a fixed
  // 0.03.
  Rosette(pen, c, 7, 0.22f * s, 0.36f * s + 0.03f, 0.1f, Ink(rose));
  Rosette(pen, c, 7, 0.22f * s, 0.36f * s, 0.1f, rose);
  Rosette(pen, c, 5, 0.14f * s, 0.27f * s, 0.5f, Lighter(rose, 0.25f));
  Face(pen, {0, c.y - 0.02f * s}, 0.95f * s);
  // The crown: more points and jewels with every rank.
  const int points = 3 + k / 2;
  // The crown's base is 0.2 above the flower's centre, over the petals; its height and half-width
  // grow with rank.
  const float base = c.y + 0.2f * s, top = base + (0.18f + 0.025f * F(k)) * s,
              half = (0.2f + 0.02f * F(k)) * s;
  for (int i = 0; i < points; ++i) {
    // Splits the width into equal cells and puts a spike in the middle of each: with three spikes
    // x is -2/3, 0 and 2/3 of `half`.
    const float x = -half + 2 * half * (F(i) + 0.5f) / F(points);
    // Half a cell would be half / points; the extra 15 percent makes neighbouring spikes overlap
    // at the foot.
    const float w = half / F(points) * 1.15f;
    // Just an odd count has a true middle spike to raise; with an even count all stay level.
    const float lift = i == points / 2 && points % 2 == 1 ? 0.05f * s : 0;
    const std::array<Vector2, 3> spike{
        Vector2{x - w, base + 0.04f * s}, {x + w, base + 0.04f * s}, {x, top + lift}};
    Shape(pen, spike, kGold, 0.022f);
    pen.Circle({x, top + lift}, 0.028f * s, Lighter(kGold, 0.5f));
  }
  // Drawn after the spikes to cover their feet, which begin 0.04 above the base, inside this
  // band's 0.1 of height.
  Box(pen, {0, base + 0.05f * s}, {2.1f * half, 0.1f * s}, 0.03f * s, kGold, 0.022f);
  for (int i = 0; i < 1 + k / 2; ++i) {
    const int n = 1 + k / 2;
    // One to four jewels, centred on the band and spaced closer as their number grows.
    const float x = (F(i) - F(n - 1) / 2) * (1.6f * half / F(n));
    pen.Circle({x, base + 0.05f * s}, 0.035f * s, i % 2 == 0 ? Color::FromRgb(0x3AC8F0) : l.accent);
  }
  if (k >= 5)
    for (int i = 0; i < k - 3; ++i)
      Sparkle(pen, Polar(c, l.time * 0.8f + F(i) * 2.1f, 0.6f * s, 0.55f * s), 0.08f * s, kWhite);
}

}  // namespace

// The order is the contract: DrawPlant uses the level's band as the index, modulo the size, so
// moving an entry changes the look of existing levels, and a band past the last starts again at
// Sprout. The table is static, so the returned reference stays valid.
const std::array<PlantFamilyPainter, 10>& PlantFamilies() {
  static constexpr std::array<PlantFamilyPainter, 10> kFamilies{
      &Sprout, &Bulb, &Cactus, &Mushroom, &Sunflower, &Snapper, &Crystal, &Fire, &Frost, &Royal};
  return kFamilies;
}

}  // namespace Art
