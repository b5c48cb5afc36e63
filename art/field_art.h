// The lawn under the battlefield with the zombies' dirt path, and the tapered trail behind a bullet.
#pragma once

#include <array>

#include "engine/render/renderable.h"

class Bullet;
class GameplayController;

// Drawn first in the world layer while a battlefield is loaded; draws nothing elsewhere. The lawn gives way
// to the chapter's background once the main screen has laid one.
class GardenBackdrop : public Renderable {
 public:
  static constexpr int kSortingOrder = -1000;
  void Draw(Renderer& renderer, const DrawContext& context) override;

 private:
  static void DrawLawn(Renderer& renderer, const DrawContext& context);
  static void DrawPath(Renderer& renderer, const DrawContext& context, const GameplayController& field);
};

// Sits on a bullet's object and remembers where the bullet has been since its trail was last cleared.
// It lifts its object's world drawing over the slots and figures the bullet flies across.
class BulletTrailArt : public Renderable {
 public:
  static constexpr int kPoints = 10;
  static constexpr int kSortingOrder = 30;
  void Awake() override;
  // Sampled every frame, drawn or not, so the trail does not depend on the frame rate of the screen.
  void LateUpdate() override;
  void Draw(Renderer& renderer, const DrawContext& context) override;

 private:
  // The bullet beside it, looked up once per pooled life (a new life leaves the handle stale).
  const Bullet* OwnBullet();
  // The i-th newest point.
  const Vector3& Point(int i) const { return points_[static_cast<size_t>((newest_ + i) % kPoints)]; }

  std::array<Vector3, kPoints> points_{};
  int newest_ = 0;
  int count_ = 0;
  int clearCount_ = -1;
  const Bullet* bullet_ = nullptr;
  Handle<Component> bulletLife_;
};
