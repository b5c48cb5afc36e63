// A 2D affine placement (the same composition the transforms use), built down the tree once per walk.
#pragma once

#include <cmath>

#include "engine/game_object.h"
#include "engine/math.h"

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2D Local(Vector3 position, float degrees, Vector3 scale) {
    float r = degrees * Mathf::Deg2Rad;
    float cs = degrees == 0 ? 1.0f : std::cos(r), sn = degrees == 0 ? 0.0f : std::sin(r);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
  }
  static Affine2D Of(const Transform& t) {
    return Local(t.localPosition(), t.localRotation(), t.localScale());
  }
  // Local to world of `t`, walking its parents.
  static Affine2D World(const Transform& t) {
    Affine2D m = Of(t);
    for (Transform* p = t.parent(); p; p = p->parent()) m = Of(*p) * m;
    return m;
  }

  Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // False for a degenerate (zero-scale) placement, which covers nothing.
  bool ApplyInverse(Vector2 p, Vector2& out) const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return false;
    float x = p.x - tx, y = p.y - ty;
    out = {(d * x - c * y) / det, (-b * x + a * y) / det};
    return true;
  }
};
