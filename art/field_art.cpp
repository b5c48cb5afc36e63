// Mown stripes, tufts and flowers, the path laid along the waypoints, and bullet trails that taper.
#include "art/field_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "art/pen.h"
#include "battlefield/bullet.h"
#include "battlefield/gameplay_controller.h"
#include "engine/game_object.h"
#include "ui/ui_controller.h"

namespace {

// Fixed scatter so the lawn is the same every frame.
float Hash(int i, int salt) {
  uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
  h ^= h >> 13, h *= 0x5bd1e995u, h ^= h >> 15;
  return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

void PathStroke(Renderer& r, const std::vector<Vector2>& pts, float width, Color c) {
  for (size_t i = 0; i + 1 < pts.size(); ++i) r.DrawLine(pts[i], pts[i + 1], c, width);
  for (Vector2 p : pts) r.FillCircle(p, width / 2, c);
}

}  // namespace

void GardenBackdrop::Draw(Renderer& r, const DrawContext& context) {
  // Drawn only where a battlefield is on show.
  GameplayController* field = GameplayController::Find();
  if (!field || !field->gameObject().activeInHierarchy()) return;
  // A chapter's own ground, when one is laid, replaces the plain lawn; the path always goes on top.
  const UIController* ui = UIController::Find();
  const bool lawn = !ui || !ui->BGGO || !ui->BGGO->activeInHierarchy();
  if (!r.KeepsPictures()) {
    if (lawn) DrawLawn(r, context);
    DrawPath(r, context, *field);
    return;
  }
  // Both are still pictures whose keys hold all they depend on: the screen, the camera's hold on the
  // stripes, the waypoints. A camera on the move changes them every frame; the renderer then paints live.
  const Vector2 screen = context.view.screenSize;
  const Rect all{0, 0, screen.x, screen.y};
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float v) { h = (h ^ static_cast<uint64_t>(std::llround(v * 8))) * 1099511628211ull; };
  mix(screen.x), mix(screen.y), mix(context.view.ScreenPerWorld());
  struct Job {
    const DrawContext* context;
    const GameplayController* field;
  } job{&context, field};
  char key[48];
  if (lawn) {
    const uint64_t screenOnly = h;
    mix(context.ToScreen({0, 0, 0}).y);
    std::snprintf(key, sizeof key, "lawn|%016llx", static_cast<unsigned long long>(h));
    r.DrawPicture(key, {0, 0}, all, context.alpha, [&job](Renderer& target, Vector2, float alpha) {
      DrawContext c = *job.context;
      c.alpha = alpha;
      DrawLawn(target, c);
    });
    h = screenOnly;
  }
  for (const Transform* t : field->Path)
    if (t) {
      const Vector2 p = context.ToScreen(t->position());
      mix(p.x), mix(p.y);
    }
  std::snprintf(key, sizeof key, "path|%016llx", static_cast<unsigned long long>(h));
  r.DrawPicture(key, {0, 0}, all, context.alpha, [&job](Renderer& target, Vector2, float alpha) {
    DrawContext c = *job.context;
    c.alpha = alpha;
    DrawPath(target, c, *job.field);
  });
}

void GardenBackdrop::DrawLawn(Renderer& r, const DrawContext& context) {
  const Vector2 screen = context.view.screenSize;
  const float unit = context.view.ScreenPerWorld();
  const float a = context.alpha;
  r.FillRect({0, 0, screen.x, screen.y}, Art::WithAlpha(Color::FromRgb(0x86BC4E), a));
  // Mowing stripes a world unit and a half high, fixed to the world so they scroll with the camera.
  const Vector2 origin = context.ToScreen({0, 0, 0});
  const float band = 1.5f * unit;
  for (float y = std::fmod(origin.y, 2 * band) - 2 * band; y < screen.y; y += 2 * band)
    r.FillRect({0, y, screen.x, band}, Art::WithAlpha(Color::FromRgb(0x92C658), a));

  for (int i = 0; i < 70; ++i) {
    const Vector2 p{Hash(i, 1) * screen.x, Hash(i, 2) * screen.y};
    const float s = unit * (0.06f + 0.05f * Hash(i, 3));
    if (i % 5 == 0) {
      // A daisy.
      const Color petal = Color::FromRgb(i % 10 == 0 ? 0xFFF6E8 : 0xFFD6E0);
      for (int k = 0; k < 5; ++k) {
        const float ang = static_cast<float>(k) * 1.2566f;
        r.FillCircle({p.x + std::cos(ang) * s, p.y + std::sin(ang) * s}, s * 0.7f, Art::WithAlpha(petal, a));
      }
      r.FillCircle(p, s * 0.6f, Art::WithAlpha(Color::FromRgb(0xF5C232), a));
    } else {
      // A grass tuft of three blades.
      const Color blade = Color::FromRgb(i % 2 ? 0x6FA83C : 0x5E9A34);
      for (int k = -1; k <= 1; ++k) {
        std::array<Vector2, 3> tri{
            Vector2{p.x + k * s * 0.6f - s * 0.25f, p.y},
            {p.x + k * s * 0.6f + s * 0.25f, p.y},
            {p.x + k * s * 1.1f, p.y + s * (2.2f - std::fabs(static_cast<float>(k)) * 0.6f)}};
        r.FillPolygon(tri, Art::WithAlpha(blade, a));
      }
    }
  }
}

void GardenBackdrop::DrawPath(Renderer& r, const DrawContext& context, const GameplayController& field) {
  const float unit = context.view.ScreenPerWorld();
  const float a = context.alpha;
  if (field.Path.size() < 2) return;
  std::vector<Vector2> pts;
  pts.reserve(field.Path.size() + 2);
  for (Transform* t : field.Path)
    if (t) pts.push_back(context.ToScreen(t->position()));
  if (pts.size() < 2) return;
  // Run both ends off the bottom of the screen so the path comes from and goes somewhere.
  pts.insert(pts.begin(), Vector2{pts.front().x, pts.front().y - 4 * unit});
  pts.push_back({pts.back().x, pts.back().y - 4 * unit});
  const float w = 1.15f * unit;
  std::vector<Vector2> shadow(pts);
  for (Vector2& p : shadow) p.y -= 0.08f * unit;
  PathStroke(r, shadow, w + 0.16f * unit, Art::WithAlpha(Color::FromRgb(0x4E7A2C), 0.5f * a));
  PathStroke(r, pts, w + 0.12f * unit, Art::WithAlpha(Color::FromRgb(0x9C7448), a));
  PathStroke(r, pts, w, Art::WithAlpha(Color::FromRgb(0xD8B482), a));
  PathStroke(r, pts, w * 0.55f, Art::WithAlpha(Color::FromRgb(0xE2C394), a));
  // Pebbles along the way.
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    for (int k = 0; k < 3; ++k) {
      const float f = (static_cast<float>(k) + Hash(static_cast<int>(i), k)) / 3;
      const Vector2 dir{pts[i + 1].x - pts[i].x, pts[i + 1].y - pts[i].y};
      const float len = std::max(1.0f, std::hypot(dir.x, dir.y));
      const float side = (Hash(static_cast<int>(i), k + 7) - 0.5f) * w * 0.7f;
      const Vector2 p{pts[i].x + dir.x * f - dir.y / len * side, pts[i].y + dir.y * f + dir.x / len * side};
      const float s = unit * (0.04f + 0.04f * Hash(static_cast<int>(i), k + 3));
      r.FillCircle({p.x, p.y - s * 0.3f}, s, Art::WithAlpha(Color::FromRgb(0xA88558), a));
      r.FillCircle(p, s * 0.8f, Art::WithAlpha(Color::FromRgb(0xC9A676), a));
    }
  }
}

void BulletTrailArt::Awake() {
  gameObject().overrideSorting = true;
  gameObject().sortingOrder = kSortingOrder;
}

namespace {
// hypot(dx, dy) > limit without the call when the squared length is clearly on one side of it: bullets
// move by far more than the limit almost every frame.
bool FartherThan(float dx, float dy, float limit) {
  const double d2 = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
  const double l2 = static_cast<double>(limit) * limit;
  if (d2 > l2 * 1.05) return true;
  if (d2 < l2 * 0.95) return false;
  return std::hypot(dx, dy) > limit;
}
}  // namespace

const Bullet* BulletTrailArt::OwnBullet() {
  if (!bulletLife_.IsValid()) {
    Bullet* bullet = GetComponent<Bullet>();
    bullet_ = bullet;
    bulletLife_ = bullet ? bullet->handle() : Handle<Component>();
  }
  return bullet_;
}

void BulletTrailArt::LateUpdate() {
  const Bullet* bullet = OwnBullet();
  if (!bullet) return;
  const Vector3 at = transform().position();
  if (bullet->Trail.clearCount != clearCount_) clearCount_ = bullet->Trail.clearCount, count_ = 0;
  // Newest first; a point is only added once the bullet has moved a little. A ring: the oldest point is
  // overwritten in place.
  if (count_ == 0 || FartherThan(at.x - Point(0).x, at.y - Point(0).y, 0.05f)) {
    newest_ = (newest_ + kPoints - 1) % kPoints;
    points_[static_cast<size_t>(newest_)] = at;
    count_ = std::min(count_ + 1, kPoints);
  }
}

void BulletTrailArt::Draw(Renderer& r, const DrawContext& context) {
  const Bullet* bullet = OwnBullet();
  if (!bullet || bullet->Trail.clearCount != clearCount_) return;
  const BulletTrail& trail = bullet->Trail;
  if (count_ < 2 || trail.startWidth <= 0) return;
  const float unit = context.view.ScreenPerWorld();
  const float width = 0.09f * trail.startWidth * unit;
  std::array<Vector2, kPoints> spine;
  std::array<float, kPoints> halfWidths;
  std::array<Color, kPoints> colours;
  for (int i = 0; i < count_; ++i) {
    const size_t k = static_cast<size_t>(i);
    const float f = static_cast<float>(i) / static_cast<float>(count_ - 1);
    spine[k] = context.ToScreen(Point(i));
    halfWidths[k] = width * 0.5f * (1 - f);
    colours[k] =
        Art::WithAlpha(Art::Mix(trail.startColor, trail.endColor, f), context.alpha * 0.75f * (1 - f));
  }
  const size_t n = static_cast<size_t>(count_);
  r.FillTrail(std::span(spine.data(), n), std::span(halfWidths.data(), n), std::span(colours.data(), n - 1));
}
