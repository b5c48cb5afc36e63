// Rimmed flat shapes shared by the icons and the plants: a fill over a darker outline, capsules, discs.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>

#include "art/pen.h"

namespace Art {

// Icon drawings work in local units: [-1, 1] across the square that fits the destination.
constexpr float kRim = 0.075f;

inline Color Ink(Color c) {
  return Darker(c, 0.55f);
}
inline Color Rgb(uint32_t rgb) {
  return Color::FromRgb(rgb);
}

// Room for 24 corners, of which the first `count` are in use. view() points into this object, so
// it must not outlive it; in Rim the temporary from Grown lives until the Polygon call returns.
struct Outline {
  std::array<Vector2, 24> points{};
  size_t count = 0;
  std::span<const Vector2> view() const { return {points.data(), count}; }
};

// The polygon pushed out by `by` along each corner's mitred normal, whatever its winding.
inline Outline Grown(std::span<const Vector2> pts, float by) {
  Outline out;
  // Corners past the 24th get no place in the outline, so callers keep their polygons within that
  // number.
  const size_t n = std::min(pts.size(), out.points.size());
  float area = 0;
  // Twice the signed area: the unit square (0,0), (1,0), (1,1), (0,1) sums to +2, its reverse to
  // -2. The sign turns the edge normals outward for either winding.
  for (size_t i = 0; i < n; ++i) area += pts[i].x * pts[(i + 1) % n].y - pts[(i + 1) % n].x * pts[i].y;
  const float side = area >= 0 ? 1.0f : -1.0f;
  auto normal = [side](Vector2 a, Vector2 b) {
    const float ex = b.x - a.x, ey = b.y - a.y, len = std::hypot(ex, ey);
    // Two equal corners make an edge without a direction; a zero normal avoids dividing by its
    // length.
    return len > 1e-6f ? Vector2{side * ey / len, -side * ex / len} : Vector2{0, 0};
  };
  for (size_t i = 0; i < n; ++i) {
    const Vector2 cur = pts[i];
    const Vector2 n1 = normal(pts[(i + n - 1) % n], cur), n2 = normal(cur, pts[(i + 1) % n]);
    Vector2 m{n1.x + n2.x, n1.y + n2.y};
    const float len = std::hypot(m.x, m.y);
    if (len > 1e-6f) m = {m.x / len, m.y / len};
    // Dividing by the cosine of half the turn keeps both edges `by` away: at a right angle 0.075 /
    // 0.707 moves the corner 0.106. The floor of 0.5 limits the move to twice `by`, so sharp tips
    // don't grow long spikes.
    const float miter = by / std::max(m.x * n1.x + m.y * n1.y, 0.5f);
    out.points[i] = {cur.x + m.x * miter, cur.y + m.y * miter};
  }
  out.count = n;
  return out;
}

inline void Rim(Pen& pen, std::span<const Vector2> pts, Color fill, float rim = kRim) {
  pen.Polygon(Grown(pts, rim).view(), Ink(fill));
}
inline void Shape(Pen& pen, std::span<const Vector2> pts, Color fill, float rim = kRim) {
  // The darker, larger outline goes down first; the fill then covers all but its edge.
  Rim(pen, pts, fill, rim);
  pen.Polygon(pts, fill);
}
inline void Capsule(Pen& pen, Vector2 a, Vector2 b, float radius, Color c) {
  pen.Line(a, b, 2 * radius, c);
  pen.Circle(a, radius, c);
  pen.Circle(b, radius, c);
}
inline void RimmedCapsule(Pen& pen, Vector2 a, Vector2 b, float radius, Color fill, float rim = kRim) {
  Capsule(pen, a, b, radius + rim, Ink(fill));
  Capsule(pen, a, b, radius, fill);
}
inline void Disc(Pen& pen, Vector2 c, float radius, Color fill, float rim = kRim) {
  pen.Circle(c, radius + rim, Ink(fill));
  pen.Circle(c, radius, fill);
}
inline void Box(Pen& pen, Vector2 c, Vector2 size, float radius, Color fill, float rim = kRim) {
  // The corner radius grows with the size, which keeps the rim equally wide around the corners.
  pen.RoundRect(c, {size.x + 2 * rim, size.y + 2 * rim}, radius + rim, Ink(fill));
  pen.RoundRect(c, size, radius, fill);
}
inline void Ring(Pen& pen, Vector2 c, float radius, float width, Color col) {
  // This bypasses the pen's own shapes, so centre, lengths and colour are converted here.
  pen.renderer().StrokeCircle(pen.At(c), radius * pen.unit(), pen.Tone(col), width * pen.unit());
}
// Degrees counter-clockwise.
inline Vector2 Turn(Vector2 p, float degrees) {
  const float a = degrees * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}
// A small round shine, the same on every icon.
inline void Shine(Pen& pen, Vector2 at, float size) {
  pen.Ellipse(at, size, size * 0.62f, WithAlpha(Color::white(), 0.75f));
}

}  // namespace Art
