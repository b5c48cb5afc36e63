// Drawing in a figure's own units: a placement (origin, scale, squash, mirror) over the Renderer.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/math.h"
#include "engine/render/renderer.h"

namespace Art {

inline Color WithAlpha(Color c, float a) {
  return {c.r, c.g, c.b, c.a * a};
}
inline Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Color Darker(Color c, float t = 0.35f) {
  return Mix(c, Color{0.12f, 0.08f, 0.05f, c.a}, t);
}
inline Color Lighter(Color c, float t = 0.35f) {
  return Mix(c, Color{1, 1, 0.95f, c.a}, t);
}

// Local units are world units of the figure, y up, origin at its feet unless said otherwise.
class Pen {
 public:
  Pen(Renderer& r, Vector2 origin, float unit, float alpha = 1, bool flipX = false)
      : r_(r), origin_(origin), sx_(flipX ? -unit : unit), sy_(unit), alpha_(alpha) {}

  // Squash and stretch about the origin.
  void Squash(float x, float y) { sx_ *= x, sy_ *= y; }
  void Shift(Vector2 local) { origin_ = At(local); }
  float unit() const { return std::fabs(sy_); }
  Renderer& renderer() { return r_; }

  Vector2 At(Vector2 p) const { return {origin_.x + p.x * sx_, origin_.y + p.y * sy_}; }
  Color Tone(Color c) const { return WithAlpha(c, alpha_); }

  void Ellipse(Vector2 centre, float rx, float ry, Color c) {
    const float ax = std::fabs(rx * sx_), ay = std::fabs(ry * sy_);
    if (std::fabs(ax - ay) < 0.01f * std::max(ax, ay)) {
      r_.FillCircle(At(centre), ax, Tone(c));
      return;
    }
    std::array<Vector2, 40> pts;
    for (size_t i = 0; i < pts.size(); ++i) {
      float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(pts.size());
      pts[i] = At({centre.x + std::cos(a) * rx, centre.y + std::sin(a) * ry});
    }
    r_.FillPolygon(pts, Tone(c));
  }
  void Circle(Vector2 centre, float radius, Color c) { Ellipse(centre, radius, radius, c); }
  // An outline ring drawn as a slightly larger darker disc behind: call before the fill.
  void Outlined(Vector2 centre, float rx, float ry, Color fill, float outline = 0.05f) {
    Ellipse(centre, rx + outline, ry + outline, Darker(fill, 0.55f));
    Ellipse(centre, rx, ry, fill);
  }
  void Polygon(std::span<const Vector2> local, Color c) {
    std::array<Vector2, 48> pts;
    const size_t n = std::min(local.size(), pts.size());
    for (size_t i = 0; i < n; ++i) pts[i] = At(local[i]);
    r_.FillPolygon(std::span<const Vector2>(pts.data(), n), Tone(c));
  }
  void Line(Vector2 a, Vector2 b, float width, Color c) {
    r_.DrawLine(At(a), At(b), Tone(c), width * unit());
  }
  // Upright boxes: mirrors and squash move them, they do not rotate.
  void RoundRect(Vector2 centre, Vector2 size, float radius, Color c) {
    Vector2 p = At(centre);
    float w = std::fabs(size.x * sx_), h = std::fabs(size.y * sy_);
    r_.FillRoundedRect({p.x - w / 2, p.y - h / 2, w, h}, radius * unit(), Tone(c));
  }
  void Text(const char* text, Vector2 centre, float size, Color c, bool bold = true) {
    Vector2 p = At(centre);
    float s = size * unit();
    TextStyle style{s, Tone(c), TextAnchor::MiddleCenter, bold};
    r_.DrawText(text, {p.x - 4 * s, p.y - s / 2, 8 * s, s}, style);
  }

 private:
  Renderer& r_;
  Vector2 origin_;
  float sx_, sy_;
  float alpha_;
};

// 0 at the start of a loop of `period` seconds, smooth.
inline float Wave(float time, float period) {
  return std::sin(2 * Mathf::PI * time / period);
}
// A bump 0 -> 1 -> 0 centred on `at`, `half` seconds wide on each side.
inline float Pulse(float time, float at, float half) {
  return std::max(0.0f, 1 - std::fabs(time - at) / half);
}

}  // namespace Art
