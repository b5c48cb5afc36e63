// The slot's ground tile and its buy / unlock effects, and the flash of a merge.
#include <array>
#include <cmath>

#include "art/pen.h"
#include "art/skeleton_art.h"

namespace Art {

// The pose's animation and time are not read here: the bed is a still stack of rounded boxes, each
// smaller than the one before, so the paint order is what leaves a border of every layer showing.
void DrawSlotGround(Renderer& renderer, const SkeletonPose& pose) {
  // A raised bed of soil the size of the slot, with a soft drop shadow and a grassy lip.
  Pen pen(renderer, pose.origin, pose.unit, pose.alpha);
  pen.RoundRect({0.04f, -0.08f}, {1.96f, 1.96f}, 0.32f, Color{0.1f, 0.14f, 0.05f, 0.25f});
  pen.RoundRect({0, 0}, {1.92f, 1.92f}, 0.3f, Color::FromRgb(0x6FA23E));
  pen.RoundRect({0, -0.04f}, {1.76f, 1.72f}, 0.26f, Color::FromRgb(0x9A6B43));
  pen.RoundRect({0, -0.06f}, {1.62f, 1.56f}, 0.22f, Color::FromRgb(0xA97A4E));
  for (int i = 0; i < 5; ++i) {
    // (i * 3) % 5 gives 0, 3, 1, 4, 2, so the five clods lie at different heights without a random
    // source and stay put from frame to frame.
    float x = -0.55f + 0.27f * static_cast<float>(i), y = -0.5f + 0.23f * static_cast<float>((i * 3) % 5);
    pen.Ellipse({x, y}, 0.07f, 0.04f, Color::FromRgb(0x8C5F3B));
  }
}

void DrawSlotEffect(Renderer& renderer, const SkeletonPose& pose) {
  const std::string_view a = pose.animation;
  const float t = pose.time;
  Pen pen(renderer, pose.origin, pose.unit, pose.alpha);
  const Color gold = Color::FromRgb(0xFFD54A);
  if (a == "buy" || a == "open" || a == "unlock_now") {
    const float length = a == "unlock_now" ? 0.7f : 0.6f;
    // p stops at 1, where both alphas below are 0, so a pose whose time runs on past the effect
    // leaves nothing on screen.
    const float p = Mathf::Clamp01(t / length);
    pen.Circle({0, 0}, 0.4f + 0.9f * p, WithAlpha(Color::FromRgb(0xFFF8D0), 0.55f * (1 - p)));
    for (int i = 0; i < 8; ++i) {
      float ang = static_cast<float>(i) * Mathf::PI / 4 + p;
      Vector2 at{std::cos(ang) * (0.3f + 0.7f * p), std::sin(ang) * (0.3f + 0.7f * p)};
      pen.Circle(at, 0.1f * (1 - p), WithAlpha(gold, 1 - p));
    }
  } else if (a == "cooldown") {
    float w = 0.5f + 0.5f * Wave(t, 1.0f);
    pen.RoundRect({0, 0}, {1.8f, 1.8f}, 0.28f, WithAlpha(Color::FromRgb(0x5BB8FF), 0.12f + 0.1f * w));
  } else if (a == "done" || a == "done_idle") {
    float w = 0.5f + 0.5f * Wave(t, a == "done" ? 0.6f : 1.0f);
    pen.RoundRect({0, 0}, {1.86f + 0.06f * w, 1.86f + 0.06f * w}, 0.3f, WithAlpha(gold, 0.25f + 0.2f * w));
  }
}

void DrawMergeEffect(Renderer& renderer, const SkeletonPose& pose) {
  const float p = Mathf::Clamp01(pose.time / 0.8f);
  // The empty check matters at time 0, when p is 0 and a pose with no animation would otherwise
  // show the flash at its strongest.
  if (pose.animation.empty() || p >= 1) return;
  Pen pen(renderer, pose.origin, pose.unit, pose.alpha * (1 - p));
  pen.Circle({0, 0}, 0.3f + 1.0f * p, WithAlpha(Color::white(), 0.5f));
  for (int i = 0; i < 10; ++i) {
    float ang = static_cast<float>(i) * Mathf::PI / 5;
    float r = 0.2f + 1.1f * p;
    // A kite around radius r: at p = 0.5, r is 0.75 and the ray reaches from 0.45 to 0.9, widest
    // near 0.75.
    std::array<Vector2, 4> ray{Vector2{std::cos(ang) * r * 0.6f, std::sin(ang) * r * 0.6f},
                               {std::cos(ang + 0.08f) * r, std::sin(ang + 0.08f) * r},
                               {std::cos(ang) * r * 1.2f, std::sin(ang) * r * 1.2f},
                               {std::cos(ang - 0.08f) * r, std::sin(ang - 0.08f) * r}};
    pen.Polygon(ray, Color::FromRgb(0xFFE680));
  }
}

}  // namespace Art
