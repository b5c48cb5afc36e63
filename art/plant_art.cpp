// Plants: a new silhouette every ten levels, the level's trail colour, more size and ornaments within a band.
#include <array>
#include <cmath>
#include <cstdio>

#include "art/pen.h"
#include "art/skeleton_art.h"
#include "player/format_constants.h"

namespace Art {
namespace {

const Color kLeaf = Color::FromRgb(0x5DAA3C);
const Color kStem = Color::FromRgb(0x3E8A35);
const Color kInk = Color::FromRgb(0x2B2118);

void Face(Pen& pen, Vector2 centre, float size) {
  const float dx = 0.11f * size;
  for (float side : {-1.0f, 1.0f}) {
    pen.Circle({centre.x + side * dx, centre.y}, 0.07f * size, Color::white());
    pen.Circle({centre.x + side * dx + 0.015f * size, centre.y - 0.01f * size}, 0.04f * size, kInk);
  }
  pen.Ellipse({centre.x, centre.y - 0.11f * size}, 0.05f * size, 0.025f * size, Darker(kInk, 0));
}

void Leaf(Pen& pen, Vector2 base, float length, float lean, Color c) {
  // A pointed leaf: a fan from its base through a rounded tip.
  std::array<Vector2, 7> pts{};
  pts[0] = base;
  for (int i = 1; i < 7; ++i) {
    float t = static_cast<float>(i) / 6.0f;
    float w = std::sin(t * Mathf::PI) * 0.35f * length;
    pts[static_cast<size_t>(i)] = {base.x + lean * length * t + w * 0.4f,
                                   base.y + length * (0.3f + 0.5f * t) - w};
  }
  pen.Polygon(pts, c);
  pen.Line(base, {base.x + lean * length * 0.8f, base.y + length * 0.55f}, 0.02f, Darker(c, 0.3f));
}

void Sparkle(Pen& pen, Vector2 at, float r, Color c) {
  std::array<Vector2, 8> star{};
  for (size_t i = 0; i < star.size(); ++i) {
    float a = Mathf::PI / 4 * static_cast<float>(i);
    float rr = i % 2 == 0 ? r : r * 0.3f;
    star[i] = {at.x + std::cos(a) * rr, at.y + std::sin(a) * rr};
  }
  pen.Polygon(star, c);
}

// Each band's silhouette; `k` is 0..9 within the band, `s` the size factor.
void Sprout(Pen& pen, Color c, int k, float s, float time) {
  pen.Line({0, 0}, {0, 0.55f * s}, 0.08f * s, kStem);
  const int leaves = 2 + k / 3;
  for (int i = 0; i < leaves; ++i) {
    float side = i % 2 == 0 ? -1.0f : 1.0f;
    Leaf(pen, {0, 0.12f * s + 0.08f * s * static_cast<float>(i / 2)}, 0.42f * s, side * 0.9f, kLeaf);
  }
  pen.Outlined({0, 0.68f * s}, 0.3f * s, 0.28f * s, c);
  pen.Ellipse({-0.08f * s, 0.78f * s}, 0.1f * s, 0.06f * s, Lighter(c, 0.5f));
  Face(pen, {0, 0.66f * s}, s);
  (void)time;
}

void Tulip(Pen& pen, Color c, int k, float s, float /*time*/) {
  pen.Line({0, 0}, {0, 0.5f * s}, 0.08f * s, kStem);
  Leaf(pen, {0, 0.05f * s}, 0.5f * s, -0.8f, kLeaf);
  Leaf(pen, {0, 0.05f * s}, 0.5f * s, 0.8f, kLeaf);
  const int petals = 3 + k / 4;
  Color dark = Darker(c, 0.2f);
  for (int i = 0; i < petals; ++i) {
    float t = petals == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(petals - 1);
    float x = (t - 0.5f) * 0.44f * s;
    std::array<Vector2, 4> petal{
        Vector2{x, 0.45f * s}, {x + 0.17f * s, 0.65f * s}, {x, 1.05f * s}, {x - 0.17f * s, 0.65f * s}};
    pen.Polygon(petal, i % 2 == 0 ? dark : c);
  }
  pen.Outlined({0, 0.62f * s}, 0.27f * s, 0.22f * s, c, 0.035f);
  Face(pen, {0, 0.62f * s}, 0.9f * s);
}

void Cactus(Pen& pen, Color c, int k, float s, float /*time*/) {
  Color body = Mix(kLeaf, c, 0.55f);
  pen.RoundRect({0, 0.5f * s}, {0.56f * s + 0.04f, 1.0f * s + 0.04f}, 0.28f * s, Darker(body, 0.55f));
  pen.RoundRect({-0.36f * s, 0.55f * s}, {0.2f * s, 0.42f * s}, 0.1f * s, Darker(body, 0.15f));
  pen.RoundRect({0.36f * s, 0.68f * s}, {0.2f * s, 0.42f * s}, 0.1f * s, Darker(body, 0.15f));
  pen.RoundRect({0, 0.5f * s}, {0.56f * s, 1.0f * s}, 0.28f * s, body);
  pen.RoundRect({-0.1f * s, 0.55f * s}, {0.1f * s, 0.75f * s}, 0.05f * s, Lighter(body, 0.3f));
  for (int i = 0; i < 2 + k / 2; ++i) {
    float y = 0.2f * s + 0.13f * s * static_cast<float>(i % 6);
    float x = (i % 2 == 0 ? -0.2f : 0.2f) * s;
    pen.Circle({x, y}, 0.025f * s, Lighter(c, 0.6f));
  }
  pen.Circle({0, 1.02f * s}, 0.1f * s, c);  // the flower on top
  Face(pen, {0, 0.72f * s}, s);
}

void Sunflower(Pen& pen, Color c, int k, float s, float time) {
  pen.Line({0, 0}, {0, 0.55f * s}, 0.09f * s, kStem);
  Leaf(pen, {0, 0.1f * s}, 0.45f * s, -0.9f, kLeaf);
  Leaf(pen, {0, 0.1f * s}, 0.45f * s, 0.9f, kLeaf);
  const Vector2 centre{0, 0.72f * s};
  const int petals = 8 + k;
  const float spin = time * 0.4f;
  for (int i = 0; i < petals; ++i) {
    float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(petals) + spin;
    Vector2 tip{centre.x + std::cos(a) * 0.48f * s, centre.y + std::sin(a) * 0.48f * s};
    Vector2 l{centre.x + std::cos(a + 0.3f) * 0.24f * s, centre.y + std::sin(a + 0.3f) * 0.24f * s};
    Vector2 r{centre.x + std::cos(a - 0.3f) * 0.24f * s, centre.y + std::sin(a - 0.3f) * 0.24f * s};
    std::array<Vector2, 4> petal{centre, l, tip, r};
    pen.Polygon(petal, i % 2 == 0 ? c : Lighter(c, 0.25f));
  }
  pen.Outlined(centre, 0.25f * s, 0.25f * s, Color::FromRgb(0x7A4A26), 0.03f);
  Face(pen, centre, s);
}

void Mushroom(Pen& pen, Color c, int k, float s, float /*time*/) {
  pen.RoundRect({0, 0.28f * s}, {0.32f * s, 0.56f * s}, 0.12f * s, Color::FromRgb(0xF2E6CF));
  std::array<Vector2, 18> cap{};
  cap[0] = {0, 0.5f * s};
  for (size_t i = 1; i < cap.size(); ++i) {
    float a = Mathf::PI * static_cast<float>(i - 1) / static_cast<float>(cap.size() - 2);
    cap[i] = {std::cos(a) * 0.55f * s, 0.5f * s + std::sin(a) * 0.5f * s};
  }
  std::array<Vector2, 18> rim = cap;
  for (Vector2& p : rim) p = {p.x * 1.08f, (p.y - 0.5f * s) * 1.08f + 0.47f * s};
  pen.Polygon(rim, Darker(c, 0.55f));
  pen.Polygon(cap, c);
  for (int i = 0; i < 2 + k / 2; ++i) {
    float a = 0.5f + static_cast<float>(i) * 2.3f;
    float rr = 0.15f + 0.12f * static_cast<float>(i % 3);
    pen.Circle({std::cos(a) * rr * s * 1.6f, 0.72f * s + std::sin(a) * rr * s * 0.5f}, 0.06f * s,
               Lighter(c, 0.75f));
  }
  Face(pen, {0, 0.3f * s}, 0.85f * s);
}

void Crystal(Pen& pen, Color c, int k, float s, float time) {
  Leaf(pen, {0, 0.02f}, 0.4f * s, -1.0f, kLeaf);
  Leaf(pen, {0, 0.02f}, 0.4f * s, 1.0f, kLeaf);
  const Vector2 centre{0, 0.62f * s};
  std::array<Vector2, 7> gem{centre,
                             {0, 0.1f * s},
                             {0.38f * s, 0.5f * s},
                             {0.26f * s, 1.0f * s},
                             {-0.26f * s, 1.0f * s},
                             {-0.38f * s, 0.5f * s},
                             {0, 0.1f * s}};
  std::array<Vector2, 6> outline{};
  for (size_t i = 0; i < outline.size(); ++i)
    outline[i] = {gem[i + 1].x * 1.12f, (gem[i + 1].y - centre.y) * 1.1f + centre.y};
  pen.Polygon(outline, Darker(c, 0.55f));
  pen.Polygon(std::span<const Vector2>(gem.data() + 1, 5), c);
  std::array<Vector2, 3> facet{Vector2{0, 0.1f * s}, {-0.38f * s, 0.5f * s}, {-0.26f * s, 1.0f * s}};
  pen.Polygon(facet, Lighter(c, 0.35f));
  for (int i = 0; i < 1 + k / 3; ++i) {
    float a = time * 1.5f + static_cast<float>(i) * 2.1f;
    Sparkle(pen, {std::cos(a) * 0.55f * s, 0.65f * s + std::sin(a) * 0.45f * s}, 0.09f * s, Lighter(c, 0.8f));
  }
  Face(pen, {0, 0.55f * s}, s);
}

void Tree(Pen& pen, Color c, int k, float s, float /*time*/) {
  pen.RoundRect({0, 0.3f * s}, {0.24f * s, 0.62f * s}, 0.08f * s, Color::FromRgb(0x8A5A32));
  Color crown = Mix(kLeaf, c, 0.35f);
  const std::array<Vector2, 3> blobs{Vector2{-0.3f * s, 0.72f * s}, {0.3f * s, 0.72f * s}, {0, 0.95f * s}};
  for (Vector2 b : blobs) pen.Circle(b, 0.36f * s, Darker(crown, 0.55f));
  for (Vector2 b : blobs) pen.Circle(b, 0.32f * s, crown);
  pen.Circle({-0.12f * s, 1.05f * s}, 0.14f * s, Lighter(crown, 0.3f));
  for (int i = 0; i < 2 + k / 2; ++i) {
    float a = static_cast<float>(i) * 2.4f;
    pen.Outlined({std::cos(a) * 0.38f * s, 0.82f * s + std::sin(a) * 0.22f * s}, 0.07f * s, 0.07f * s, c,
                 0.02f);
  }
  Face(pen, {0, 0.78f * s}, s);
}

using Family = void (*)(Pen&, Color, int, float, float);
constexpr std::array<Family, 7> kFamilies{&Sprout, &Tulip, &Cactus, &Sunflower, &Mushroom, &Crystal, &Tree};

}  // namespace

void DrawPlant(Renderer& renderer, const SkeletonPose& pose) {
  const int level = PlantLevelOfSkin(pose.skin);
  const int band = level / 10, k = level % 10;
  const float s = 0.82f + 0.035f * static_cast<float>(k);
  const Color colour = Constants::TrailColorOf(level);
  const std::string_view anim = pose.animation;
  const float t = pose.time;

  Pen shadow(renderer, pose.origin, pose.unit, pose.alpha);
  shadow.Ellipse({0, -0.55f}, 0.5f * s, 0.13f * s, Color{0.1f, 0.15f, 0.05f, 0.28f});

  Pen pen(renderer, pose.origin, pose.unit, pose.alpha, pose.flipX);
  pen.Shift({0, -0.55f});
  if (anim.starts_with("atk")) {
    // Recoil on the shot (the event sits mid-way): squash, then spring back.
    float r = Pulse(t, 0.27f, 0.16f);
    float away = anim.starts_with("atkL") ? 1.0f : -1.0f;
    pen.Shift({away * 0.07f * r, 0});
    pen.Squash(1 + 0.12f * r, 1 - 0.14f * r);
  } else if (anim == "income") {
    float hop = std::sin(Mathf::Clamp01(t / 0.5f) * Mathf::PI);
    pen.Shift({0, 0.18f * hop});
    pen.Squash(1 - 0.05f * hop, 1 + 0.08f * hop);
  } else {
    float w = Wave(t, 1.2f);  // breathing
    pen.Squash(1 - 0.02f * w, 1 + 0.035f * w);
  }
  kFamilies[static_cast<size_t>(band) % kFamilies.size()](pen, colour, k, s, t);
  if (band >= 6 && k >= 5) Sparkle(pen, {0.32f * s, 1.2f * s}, 0.1f, Color::FromRgb(0xFFF3A0));

  // The level, always readable: a dark badge with the number in bold.
  char text[16];
  std::snprintf(text, sizeof text, "%d", level + 1);
  Pen badge(renderer, pose.origin, pose.unit, pose.alpha);
  badge.Circle({0.62f, -0.62f}, 0.27f, Color{1, 1, 1, 0.9f});
  badge.Circle({0.62f, -0.62f}, 0.23f, Darker(colour, 0.55f));
  badge.Text(text, {0.62f, -0.61f}, 0.28f, Color::white());
}

}  // namespace Art
