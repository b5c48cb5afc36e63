// The trash can and its lid, the plant generator, and the burst over a critical hit.
#include <array>
#include <cmath>

#include "art/pen.h"
#include "art/skeleton_art.h"

namespace Art {

namespace {

// Draws three props, each from its clip name and the time within it, with no state kept between
// calls. The can and the generator first turn the clip into a few numbers, such as lid opening,
// squash, shake or seed progress, and then run one drawing sequence for every clip. The critical
// hit burst works from its progress alone. Turn rotates a point about a pivot, anticlockwise for
// positive angles with y up, and Ease smooths a progress value.
Vector2 Turn(Vector2 p, Vector2 pivot, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  const Vector2 d{p.x - pivot.x, p.y - pivot.y};
  return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
}

// Clamps first, so callers may pass times before the start or past the end of a movement. The
// curve is flat at both ends and passes 0.5 at the middle.
float Ease(float p) {
  p = Mathf::Clamp01(p);
  return p * p * (3 - 2 * p);
}

}  // namespace

void DrawTrash(Renderer& renderer, const SkeletonPose& pose) {
  // Origin at the centre of the can's drop area; the lid hinges at the back of the rim.
  const std::string_view a = pose.animation;
  const float t = pose.time;
  float open = 0, squashX = 1, squashY = 1;
  if (a == "start") {
    // open runs from 0, lid shut, to 1, lid fully raised. An unlisted clip name leaves it at 0.
    open = Ease(t / 0.3f);
  } else if (a == "none") {
    // Begins fully open at t = 0 and closes over 0.3 s, so this clip is both the closing move and
    // the resting state after it.
    open = 1 - Ease(t / 0.3f);
  } else if (a == "end") {
    // Swallows: gapes, then slams shut with a squash.
    open = t < 0.15f ? 1 : 1 - Ease((t - 0.15f) / 0.1f);
    const float slam = Pulse(t, 0.28f, 0.1f);
    squashX = 1 + 0.12f * slam, squashY = 1 - 0.12f * slam;
  } else if (a == "click") {
    const float hop = Pulse(t, 0.12f, 0.12f);
    open = 0.35f * hop;
    const float land = Pulse(t, 0.28f, 0.1f);
    squashX = 1 - 0.06f * hop + 0.1f * land, squashY = 1 + 0.08f * hop - 0.1f * land;
  }

  Pen shadow(renderer, pose.origin, pose.unit, pose.alpha);
  shadow.Ellipse({0.04f, -0.66f}, 0.62f, 0.14f, Color{0.08f, 0.1f, 0.04f, 0.3f});

  // The shadow above uses a separate pen, so neither the shift nor the squash here reaches it.
  Pen pen(renderer, pose.origin, pose.unit, pose.alpha, pose.flipX);
  pen.Shift({0, -0.66f});
  pen.Squash(squashX, squashY);
  const Color body = Color::FromRgb(0x5E8F9E), dark = Darker(body, 0.5f);
  std::array<Vector2, 4> rim{Vector2{-0.56f, 1.06f}, {-0.44f, -0.02f}, {0.44f, -0.02f}, {0.56f, 1.06f}};
  pen.Polygon(rim, dark);
  std::array<Vector2, 4> can{Vector2{-0.52f, 1.02f}, {-0.41f, 0.02f}, {0.41f, 0.02f}, {0.52f, 1.02f}};
  pen.Polygon(can, body);
  for (float x : {-0.24f, 0.0f, 0.24f}) pen.RoundRect({x, 0.5f}, {0.08f, 0.74f}, 0.04f, Darker(body, 0.18f));
  pen.RoundRect({-0.34f, 0.55f}, {0.06f, 0.7f}, 0.03f, Lighter(body, 0.3f));
  // The can's mouth shows when the lid lifts.
  pen.Ellipse({0, 1.06f}, 0.54f, 0.1f + 0.04f * open, Color::FromRgb(0x2A3236));

  const Vector2 hinge{-0.58f, 1.08f};
  // At most 1.25 radians, about 72 degrees. The hinge is at the left end of the rim, so a positive
  // angle lifts the right side: fully open, the corner at (0.62, 1.02) lands near (-0.15, 2.20).
  const float angle = 1.25f * open;
  // Takes the corners by value and turns that copy. Each lid part must go through here with the
  // same hinge and angle, or the pieces would come apart as the lid opens.
  auto lid = [&](std::array<Vector2, 4> q, Color c) {
    for (Vector2& p : q) p = Turn(p, hinge, angle);
    pen.Polygon(q, c);
  };
  lid({Vector2{-0.62f, 1.02f}, {0.62f, 1.02f}, {0.54f, 1.2f}, {-0.54f, 1.2f}}, dark);
  lid({Vector2{-0.58f, 1.06f}, {0.58f, 1.06f}, {0.5f, 1.17f}, {-0.5f, 1.17f}}, Lighter(body, 0.12f));
  lid({Vector2{-0.12f, 1.17f}, {0.12f, 1.17f}, {0.1f, 1.27f}, {-0.1f, 1.27f}}, dark);  // the handle
  // A little recycle leaf on the front.
  pen.Ellipse({0, 0.52f}, 0.13f, 0.13f, Lighter(body, 0.55f));
  pen.Ellipse({0.02f, 0.54f}, 0.07f, 0.1f, Color::FromRgb(0x6FBF4A));
}

void DrawGenerator(Renderer& renderer, const SkeletonPose& pose) {
  // A seed machine: a hopper on a chunky box with a chute; it shakes and spits a seed on a birth.
  const std::string_view a = pose.animation;
  // True for both the boosted idle clip and active_born, so the colour, dial and lamps stay
  // boosted during a birth.
  const bool active = a.starts_with("active");
  const float t = pose.time;
  // A seed of -1 means that none is in flight; only the birth clips replace it with a progress
  // from 0 to 1.
  float squashX = 1, squashY = 1, shake = 0, seed = -1;
  if (a == "born" || a == "active_born") {
    const float length = a == "born" ? 0.6f : 0.4f;
    const float p = Mathf::Clamp01(t / length);
    // Pulse is given progress rather than seconds, so the pop keeps its place in both clip
    // lengths: 0.25 is 0.15 s into the 0.6 s clip and 0.1 s into the 0.4 s one.
    const float pop = Pulse(p, 0.25f, 0.25f);
    squashX = 1 + 0.14f * pop, squashY = 1 - 0.16f * pop;
    seed = p;
  } else {
    const float period = active ? 0.3f : 1.0f;
    const float w = Wave(t, period);
    squashX = 1 + 0.02f * w, squashY = 1 - 0.025f * w;
    if (active) shake = 0.03f * Wave(t, 0.1f);
  }

  Pen shadow(renderer, pose.origin, pose.unit, pose.alpha);
  shadow.Ellipse({0.04f, -0.66f}, 0.66f, 0.15f, Color{0.08f, 0.1f, 0.04f, 0.3f});

  Pen pen(renderer, pose.origin, pose.unit, pose.alpha, pose.flipX);
  pen.Shift({shake, -0.66f});
  pen.Squash(squashX, squashY);
  const Color body = Color::FromRgb(active ? 0xE8903A : 0xD9B24A), dark = Darker(body, 0.5f);
  const Color hopper = Color::FromRgb(0x7AB84E);
  pen.RoundRect({0, 0.38f}, {1.2f, 0.82f}, 0.18f, dark);
  pen.RoundRect({0, 0.4f}, {1.12f, 0.74f}, 0.15f, body);
  pen.RoundRect({0, 0.62f}, {1.0f, 0.14f}, 0.07f, Lighter(body, 0.3f));
  std::array<Vector2, 4> funnelRim{Vector2{-0.3f, 0.76f}, {0.3f, 0.76f}, {0.5f, 1.22f}, {-0.5f, 1.22f}};
  pen.Polygon(funnelRim, Darker(hopper, 0.5f));
  std::array<Vector2, 4> funnel{Vector2{-0.27f, 0.78f}, {0.27f, 0.78f}, {0.46f, 1.18f}, {-0.46f, 1.18f}};
  pen.Polygon(funnel, hopper);
  for (int i = 0; i < 5; ++i)
    pen.Ellipse({-0.28f + 0.14f * static_cast<float>(i), 1.16f}, 0.07f, 0.05f, Color::FromRgb(0x8A5A30));
  // The dial's needle spins faster while the generator is boosted.
  const Vector2 dial{-0.26f, 0.36f};
  pen.Outlined(dial, 0.17f, 0.17f, Color::FromRgb(0xFFF6E0), 0.04f);
  // In radians: a full turn takes about 3.1 s when idle and about 0.5 s when boosted.
  const float turn = t * (active ? 12.0f : 2.0f);
  pen.Line(dial, {dial.x + 0.13f * std::cos(turn), dial.y + 0.13f * std::sin(turn)}, 0.04f,
           Color::FromRgb(0xC8402E));
  // The chute and two lamps.
  pen.RoundRect({0.3f, 0.28f}, {0.32f, 0.3f}, 0.06f, Color::FromRgb(0x3A2E28));
  for (int i = 0; i < 2; ++i) {
    // When boosted, the second lamp runs 0.15 s ahead, half the 0.3 s period, so the two take
    // turns. When idle, only the first is lit.
    const bool lit = active ? Wave(t + 0.15f * static_cast<float>(i), 0.3f) > 0 : i == 0;
    const Color lamp = Color::FromRgb(lit ? 0x9CFF6A : 0x4E6A44);
    if (lit) pen.Circle({0.2f + 0.2f * static_cast<float>(i), 0.62f}, 0.1f, WithAlpha(lamp, 0.35f));
    pen.Circle({0.2f + 0.2f * static_cast<float>(i), 0.62f}, 0.055f, lamp);
  }
  // Progress is clamped to 1, so the strict upper test removes the seed once the clip has run out.
  // The arc starts at (0.3, 0.3), reaches (0.55, 0.7) halfway and returns to its starting height
  // at x = 0.8.
  if (seed >= 0 && seed < 1) {
    // The seed arcs out of the chute.
    const Vector2 at{0.3f + 0.5f * seed, 0.3f + 1.6f * seed - 1.6f * seed * seed};
    pen.Outlined(at, 0.1f, 0.13f, Color::FromRgb(0xB07A3A), 0.03f);
    pen.Ellipse({at.x + 0.02f, at.y + 0.16f}, 0.05f, 0.08f, Color::FromRgb(0x6FBF4A));
  }
}

void DrawCritEffect(Renderer& renderer, const SkeletonPose& pose) {
  const float p = Mathf::Clamp01(pose.time / 0.5f);
  // An empty clip name means no burst. At p = 1 the alpha would be zero anyway, so the finished
  // effect skips its drawing.
  if (pose.animation.empty() || p >= 1) return;
  // A jagged star at the hit point that swells and fades.
  Pen pen(renderer, pose.origin, pose.unit, pose.alpha * (1 - p * p));
  pen.Shift({0, 0.8f});
  // Reaches full size at p = 0.4, which is 0.2 s in, and then holds it while the fade continues.
  const float grow = 0.45f + 0.55f * Ease(p * 2.5f);
  std::array<Vector2, 18> star;  // the centre, then sixteen tips and notches and back
  star[0] = {0, 0};
  for (size_t i = 1; i < star.size(); ++i) {
    const float ang = 2 * Mathf::PI * static_cast<float>(i - 1) / 16.0f + 0.2f;
    // Odd indices are tips and even ones notches. Index 17 lies a full turn after index 1 and is
    // odd too, so it repeats the first tip and closes the outline.
    const float r = (i % 2 == 1 ? 0.75f : 0.36f) * grow;
    star[i] = {std::cos(ang) * r, std::sin(ang) * r};
  }
  pen.Polygon(star, Color::FromRgb(0xC8281E));
  // Shrinks the points in place, which is fine only because the red star is already painted. The
  // smaller orange one leaves a red border; tips go from 0.75 to 0.54 at full size.
  for (size_t i = 1; i < star.size(); ++i) star[i] = {star[i].x * 0.72f, star[i].y * 0.72f};
  pen.Polygon(star, Color::FromRgb(0xFF9A1E));
  pen.Circle({0, 0}, 0.2f * grow, Color::FromRgb(0xFFF0A0));
  for (int i = 0; i < 6; ++i) {
    const float ang = static_cast<float>(i) * Mathf::PI / 3 + 0.5f;
    // The sparks travel from 0.5 out to 1.2 while their radius shrinks towards zero.
    const float r = 0.5f + 0.7f * p;
    pen.Circle({std::cos(ang) * r, std::sin(ang) * r}, 0.06f * (1 - p), Color::FromRgb(0xFFE066));
  }
}

}  // namespace Art
