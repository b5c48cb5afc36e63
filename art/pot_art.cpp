// Pots in four glazes that drop onto a slot with a squash and burst into shards when opened.
#include <array>
#include <cmath>

#include "art/pen.h"
#include "art/skeleton_art.h"

namespace Art {

// Draws a pot purely from the pose's clip name and time, keeping nothing between frames. The
// explode clip paints a flash and flying shards and returns before the pot itself. Otherwise the
// fall clip, or an idle sway for other names, sets a height and two stretch factors, which the
// shared code below turns into a shadow and then the pot from back to front.
void DrawPot(Renderer& renderer, const SkeletonPose& pose) {
  static constexpr std::array<uint32_t, 4> kGlaze{0xC8683A, 0x4E8FD0, 0xE8B830, 0x9B5CC8};
  const int skin = std::clamp(PlantLevelOfSkin(pose.skin), 0, 3);
  const Color glaze = Color::FromRgb(kGlaze[static_cast<size_t>(skin)]);
  const float t = pose.time;

  if (pose.animation == "explode") {
    const float p = Mathf::Clamp01(t / 0.4f);
    Pen pen(renderer, pose.origin, pose.unit, pose.alpha * (1 - p));
    pen.Circle({0, -0.2f}, 0.3f + 0.9f * p, WithAlpha(Color::FromRgb(0xFFF6C8), 0.7f));
    for (int i = 0; i < 8; ++i) {
      float a = static_cast<float>(i) * Mathf::PI / 4 + 0.3f;
      Vector2 c{std::cos(a) * 1.1f * p, -0.25f + std::sin(a) * 1.1f * p - 0.8f * p * p};
      std::array<Vector2, 3> shard{
          Vector2{c.x - 0.1f, c.y - 0.06f}, {c.x + 0.1f, c.y - 0.04f}, {c.x, c.y + 0.12f}};
      pen.Polygon(shard, i % 2 == 0 ? glaze : Darker(glaze, 0.3f));
    }
    return;
  }

  float drop = 0, squashX = 1, squashY = 1;
  if (pose.animation == "fall") {
    // Falls with gravity for most of the clip, then squashes on landing.
    float f = Mathf::Clamp01(t / 0.35f);
    // Height above the rest position: 3 at the start, 2.25 at half time (f = 0.5), and 0 from 0.35
    // s on because f is clamped.
    drop = 3.0f * (1 - f * f);
    float land = Pulse(t, 0.42f, 0.08f);
    squashX = 1 + 0.18f * land, squashY = 1 - 0.2f * land;
  } else {
    float w = Wave(t, 1.0f);
    squashX = 1 + 0.015f * w, squashY = 1 - 0.02f * w;
  }
  // The shadow has its own pen, so it stays on the ground while the pot drops. At drop = 3 it has
  // a quarter of its alpha and a half-width of 0.26.
  Pen shadow(renderer, pose.origin, pose.unit, pose.alpha * (1 - drop / 4));
  shadow.Ellipse({0, -0.58f}, 0.5f - 0.08f * drop, 0.13f, Color{0.1f, 0.1f, 0.05f, 0.3f});

  Pen pen(renderer, pose.origin, pose.unit, pose.alpha, pose.flipX);
  pen.Shift({0, -0.58f + drop});
  pen.Squash(squashX, squashY);
  const Color dark = Darker(glaze, 0.5f);
  // Slightly larger than the body painted over it, so a dark edge is left showing.
  std::array<Vector2, 4> outline{Vector2{-0.42f, 0.76f}, {-0.33f, -0.03f}, {0.33f, -0.03f}, {0.42f, 0.76f}};
  pen.Polygon(outline, dark);
  std::array<Vector2, 4> body{Vector2{-0.38f, 0.74f}, {-0.3f, 0.0f}, {0.3f, 0.0f}, {0.38f, 0.74f}};
  pen.Polygon(body, glaze);
  std::array<Vector2, 4> gloss{Vector2{-0.28f, 0.68f}, {-0.22f, 0.1f}, {-0.14f, 0.1f}, {-0.17f, 0.68f}};
  pen.Polygon(gloss, Lighter(glaze, 0.4f));
  pen.RoundRect({0, 0.78f}, {1.0f, 0.26f}, 0.1f, dark);
  pen.RoundRect({0, 0.79f}, {0.94f, 0.2f}, 0.08f, Lighter(glaze, 0.15f));
  pen.Ellipse({0, 0.86f}, 0.38f, 0.05f, Color::FromRgb(0x5A3A22));  // the soil
  if (skin >= 2) {
    // Better pots wear a band of studs.
    for (int i = -1; i <= 1; ++i)
      pen.Circle({0.2f * static_cast<float>(i), 0.38f}, 0.06f, Lighter(glaze, 0.6f));
  }
  // Covers the middle stud, which is smaller at 0.06.
  if (skin == 3) pen.Circle({0, 0.38f}, 0.09f, Color::FromRgb(0xFFF1A8));
}

}  // namespace Art
