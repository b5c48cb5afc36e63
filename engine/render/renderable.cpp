// Placing a transform's local rectangle on the screen.
#include "engine/render/renderable.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/render/affine.h"

// The centre goes through the full world transform, while the size comes from the scale alone and
// the rotation is handed on separately. A 2 x 1 rectangle with scale (-3, 1), at 100 screen units
// per world unit, becomes 600 x 100 with flipX set.
ScreenQuad PlaceOnScreen(const Transform& transform, const Rect& local, const DrawContext& context) {
  Affine2D m = Affine2D::World(transform);
  Vector2 centre = m.Apply({local.x + local.width * 0.5f, local.y + local.height * 0.5f});
  Vector3 s = transform.lossyScale();
  float k = context.view.ScreenPerWorld();
  float w = std::fabs(s.x) * local.width * k, h = std::fabs(s.y) * local.height * k;
  Vector2 c = context.ToScreen({centre.x, centre.y, 0});
  ScreenQuad q;
  q.rect = {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
  q.rotation = transform.rotation();
  q.flipX = s.x < 0;
  q.flipY = s.y < 0;
  return q;
}

float ScreenScaleOf(const Transform& transform, const DrawContext& context) {
  return std::fabs(transform.lossyScale().y) * context.view.ScreenPerWorld();
}
