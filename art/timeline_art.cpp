// Stage nodes are coins on a track: passed ones green, the current one gold and sparkling, the boss red.
#include "art/timeline_art.h"

#include <array>
#include <cmath>

#include "art/pen.h"

namespace Art {

namespace {
// The tips lie at distance size from the centre and the notches a quarter of size out on both
// axes, which gives a four-pointed star.
void Sparkle(Pen& pen, Vector2 at, float size, Color c) {
  const std::array<Vector2, 8> star{Vector2{at.x, at.y + size}, {at.x + size * 0.25f, at.y + size * 0.25f},
                                    {at.x + size, at.y},        {at.x + size * 0.25f, at.y - size * 0.25f},
                                    {at.x, at.y - size},        {at.x - size * 0.25f, at.y - size * 0.25f},
                                    {at.x - size, at.y},        {at.x - size * 0.25f, at.y + size * 0.25f}};
  // Drawn as a fan from its centre so the concave star fills correctly.
  std::array<Vector2, 10> fan{};
  // Slot 0 holds the centre, slots 1 to 8 the outline, and slot 9 repeats the top tip. Without
  // that repeat the wedge between the last notch and the top tip would stay open.
  fan[0] = at;
  for (size_t i = 0; i < star.size(); ++i) fan[i + 1] = star[i];
  fan[9] = star[0];
  pen.Polygon(fan, c);
}
}  // namespace

void DrawStageNode(Renderer& renderer, const SkeletonPose& pose) {
  Pen pen(renderer, pose.origin, pose.unit, pose.alpha);
  const bool star = pose.animation == "star";
  const float t = pose.time;
  Color face = Color::FromRgb(0x6CC04A);
  float radius = 0.36f;
  // "passed" and any unknown skin keep the green face and the 0.36 radius set above.
  if (pose.skin == "current") {
    face = Color::FromRgb(0xFFC83D);
    radius = 0.42f;
  } else if (pose.skin == "boss") {
    face = Color::FromRgb(0xE8553E);
    radius = 0.46f;
  }
  if (star) {
    // Scaling by 0.5 and adding 0.5 turns a wave of -1..1 into 0..1, so the halo of a current node
    // grows from 0.50 to 0.56 while its opacity goes from 0.35 to 0.60.
    const float glow = 0.5f + 0.5f * Wave(t, 1.0f);
    pen.Circle({0, 0}, radius + 0.08f + 0.06f * glow, WithAlpha(Lighter(face, 0.6f), 0.35f + 0.25f * glow));
  }
  pen.Circle({0, -0.03f}, radius + 0.04f, Color{0, 0, 0, 0.25f});
  pen.Outlined({0, 0}, radius, radius, face, 0.05f);
  pen.Circle({0, 0}, radius * 0.72f, Darker(face, 0.12f));
  pen.Circle({-radius * 0.35f, radius * 0.4f}, radius * 0.18f, WithAlpha(Color::white(), 0.55f));
  if (star) {
    // Two sparkles circling the node.
    for (int i = 0; i < 2; ++i) {
      // One lap takes 1.6 s and the second sparkle runs half a lap behind. At t = 0.4 the first is
      // straight above the node and the second straight below.
      const float a = 2 * Mathf::PI * (t / 1.6f + static_cast<float>(i) * 0.5f);
      const float size = 0.09f + 0.04f * (0.5f + 0.5f * Wave(t + static_cast<float>(i) * 0.3f, 0.5f));
      Sparkle(pen, {std::cos(a) * (radius + 0.1f), std::sin(a) * (radius + 0.1f)}, size,
              Color::FromRgb(0xFFF6C8));
    }
  }
}

void DrawBossLabel(Renderer& renderer, const SkeletonPose& pose) {
  Pen pen(renderer, pose.origin, pose.unit, pose.alpha);
  if (pose.animation == "star") {
    const float beat = 1 + 0.08f * (0.5f + 0.5f * Wave(pose.time, 0.6f));
    // The squash has to come before the drawing calls, so that ribbon, shadow and text throb as
    // one.
    pen.Squash(beat, beat);
  }
  const Color red = Color::FromRgb(0xB8322A);
  pen.RoundRect({0, -0.04f}, {1.9f, 0.86f}, 0.3f, Color{0, 0, 0, 0.25f});
  pen.RoundRect({0, 0}, {1.9f, 0.86f}, 0.3f, Darker(red, 0.3f));
  // The red face is smaller than the dark plate and raised by 0.04, so the rim shows 0.11 below it
  // but only 0.03 above, which reads as thickness.
  pen.RoundRect({0, 0.04f}, {1.78f, 0.72f}, 0.26f, red);
  pen.Text("BOSS", {0, 0.02f}, 0.6f, Color::white());
}

void DrawSlotBackdrop(Renderer& renderer, const SkeletonPose& pose) {
  if (pose.skin != "chapter23") {
    DrawSlotGround(renderer, pose);
    return;
  }
  // A planter of grey-brown flagstones around a square of dark soil.
  Pen pen(renderer, pose.origin, pose.unit, pose.alpha);
  pen.RoundRect({0.04f, -0.08f}, {1.96f, 1.96f}, 0.2f, Color{0.08f, 0.08f, 0.06f, 0.28f});
  pen.RoundRect({0, 0}, {1.92f, 1.92f}, 0.18f, Color::FromRgb(0x7D7468));
  pen.RoundRect({0, 0.02f}, {1.84f, 1.84f}, 0.16f, Color::FromRgb(0xA39A8C));
  // The joints fall at x = -0.46, 0, 0.46 and 0.92, the last on the right edge of the stone.
  for (int i = 0; i < 4; ++i) {
    const float x = -0.69f + 0.46f * static_cast<float>(i);
    pen.Line({x + 0.23f, 0.92f}, {x + 0.23f, 0.72f}, 0.025f, Color::FromRgb(0x7D7468));
    pen.Line({x + 0.23f, -0.9f}, {x + 0.23f, -0.7f}, 0.025f, Color::FromRgb(0x7D7468));
  }
  pen.RoundRect({0, -0.02f}, {1.5f, 1.46f}, 0.1f, Color::FromRgb(0x6A5240));
  pen.RoundRect({0, -0.04f}, {1.42f, 1.36f}, 0.08f, Color::FromRgb(0x7E6149));
  // Multiplying by 3 modulo 5 visits the rows 0, 3, 1, 4, 2, so the clods look scattered yet stay
  // put from frame to frame.
  for (int i = 0; i < 5; ++i) {
    const float x = -0.5f + 0.25f * static_cast<float>(i),
                y = -0.45f + 0.22f * static_cast<float>((i * 3) % 5);
    pen.Ellipse({x, y}, 0.07f, 0.04f, Color::FromRgb(0x654B37));
  }
}

}  // namespace Art
