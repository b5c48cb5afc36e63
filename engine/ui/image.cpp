// Image drawing: plain, rounded, textured, and the linear and radial fills.
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/render/affine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_table.h"

void Image::SetFillAmount(float amount) {
  // NaN, such as a 0/0 progress ratio, becomes 0: it would pass Draw's `<= 0` test and spoil the
  // fill geometry.
  fillAmount_ = std::isnan(amount) ? 0 : Mathf::Clamp01(amount);
}

void Image::SetNativeSize() {
  if (sprite.empty()) return;
  std::optional<Vector2> size = SpriteTable::Get().Find(sprite);
  if (!size) {
    Debug::LogError("Image " + gameObject().name() + ": no native size for sprite " + sprite);
    return;
  }
  SetNativeSize(*size);
}

void Image::SetNativeSize(Vector2 size) {
  if (RectTransform* rt = rectTransform()) rt->SetSize(size);
}

// Rectangle and texture part are trimmed by the same fraction, so the sprite is revealed and not
// squeezed. With x -50, width 100, origin 1 and amount 0.25, the result is x 25, width 25 and
// texture x 0.75. An origin other than 1 fills from the left or bottom.
Rect Image::LinearFill(const Rect& r, FillMethod method, int origin, float amount, Rect* uv) {
  Rect out = r;
  Rect part{0, 0, 1, 1};
  if (method == FillMethod::Horizontal) {
    out.width = r.width * amount;
    part.width = amount;
    if (origin == 1) {
      out.x = r.x + r.width - out.width;
      part.x = 1 - amount;
    }
  } else {
    out.height = r.height * amount;
    part.height = amount;
    if (origin == 1) {
      out.y = r.y + r.height - out.height;
      part.y = 1 - amount;
    }
  }
  if (uv) *uv = part;
  return out;
}

// Builds the outline as the centre followed by border points in sweep order. A square with origin
// 0, clockwise, amount 0.25 gives the centre, bottom middle, bottom-left corner and left middle:
// one quarter of the area.
std::vector<Vector2> Image::RadialFill(const Rect& r, int origin, bool clockwise, float amount) {
  std::vector<Vector2> points;
  if (amount <= 0) return points;
  Vector2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  // Where a ray from the centre leaves the rectangle.
  auto edge = [&](float degrees) {
    float a = degrees * Mathf::Deg2Rad;
    float dx = std::cos(a), dy = std::sin(a);
    // A ray almost parallel to a side never meets it; the huge distance lets the other axis decide
    // and avoids dividing by zero.
    float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
    float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
    float t = std::min(tx, ty);
    return Vector2{c.x + dx * t, c.y + dy * t};
  };
  // Degrees counterclockwise from +x, in the order bottom, right, top, left; an origin out of
  // range is clamped to the nearest entry.
  static constexpr float kStart[4] = {-90, 0, 90, 180};
  float start = kStart[std::clamp(origin, 0, 3)];
  float sweep = 360 * amount * (clockwise ? -1.0f : 1.0f);
  // The corners between the start and the end keep the outline exact along the straight edges.
  float cornerAngle = std::atan2(hh, hw) * Mathf::Rad2Deg;
  float corners[4] = {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle};
  std::vector<float> angles{0};
  for (float corner : corners)
    for (int turn = -1; turn <= 1; ++turn) {
      // Offsets are measured from the start in the sweep's direction. The extra turns find corners
      // across the 0/360 seam: from -90 clockwise on a square, the corner at 225 is reached as
      // -135, an offset of 45.
      float offset = corner + 360.0f * static_cast<float>(turn) - start;
      if (clockwise) offset = -offset;
      // Strict limits leave out a corner lying exactly on the start or end, which are added on
      // their own.
      if (offset > 0 && offset < std::fabs(sweep)) angles.push_back(offset);
    }
  angles.push_back(std::fabs(sweep));
  // Corners were collected in counterclockwise order from +x, not in sweep order; unsorted, the
  // outline would cross itself.
  std::sort(angles.begin(), angles.end());
  points.push_back(c);
  for (float a : angles) points.push_back(edge(start + (clockwise ? -a : a)));
  return points;
}

void Image::Draw(Renderer& renderer, const DrawContext& context) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect local = rt->rect();
  Color c = DrawColor(context);
  bool filled = type == Type::Filled;
  if (filled && fillAmount_ <= 0) return;

  // Only a partial radial fill needs the polygon. A full one goes on to the quad code below with
  // its whole rectangle and texture.
  if (filled && fillMethod == FillMethod::Radial360 && fillAmount_ < 1) {
    std::vector<Vector2> points = RadialFill(local, fillOrigin, fillClockwise, fillAmount_);
    Affine2D m = Affine2D::World(transform());
    for (Vector2& p : points) {
      Vector2 w = m.Apply(p);
      p = context.ToScreen({w.x, w.y, 0});
    }
    renderer.FillPolygon(points, c);
    return;
  }

  Rect uv{0, 0, 1, 1};
  if (filled && fillMethod != FillMethod::Radial360)
    local = LinearFill(local, fillMethod, fillOrigin, fillAmount_, &uv);
  ScreenQuad q = PlaceOnScreen(transform(), local, context);
  if (!sprite.empty()) {
    TextureDraw draw;
    draw.dest = q.rect;
    draw.uv = uv;
    draw.tint = c;
    draw.rotation = q.rotation;
    draw.flipX = q.flipX;
    draw.flipY = q.flipY;
    // The tint is already grey here, but multiplying by grey would leave the sprite's own colours,
    // so the renderer is told as well.
    draw.grey = IsGrey();
    renderer.DrawTexture(sprite, draw);
  } else if (q.rotation != 0) {
    // A rotated flat rectangle is drawn as a polygon, each corner going from local to world to
    // screen.
    Affine2D m = Affine2D::World(transform());
    Vector2 corners[4] = {{local.x, local.y},
                          {local.x + local.width, local.y},
                          {local.x + local.width, local.y + local.height},
                          {local.x, local.y + local.height}};
    for (Vector2& p : corners) {
      Vector2 w = m.Apply(p);
      p = context.ToScreen({w.x, w.y, 0});
    }
    renderer.FillPolygon(corners, c);
  } else if (cornerRadius > 0) {
    float radius = cornerRadius * ScreenScaleOf(transform(), context);
    renderer.FillRoundedRect(q.rect, radius, c);
  } else {
    renderer.FillRect(q.rect, c);
  }
}
