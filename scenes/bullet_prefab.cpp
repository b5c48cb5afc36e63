// Bullet builder.
#include "scenes/bullet_prefab.h"

#include "art/field_art.h"
#include "battlefield/bullet.h"
#include "engine/prefab.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_table.h"
#include "scenes/scene_kit.h"

namespace BulletPrefab {

namespace {

// Bullets grow a little with the plant's level band, so high levels read as heavier shots.
void RegisterSprites() {
  SpriteTable& sprites = SpriteTable::Get();
  // The sprite for level 0 stands for the whole set: once it is found, later bullets skip the
  // loop.
  if (sprites.Find(::Bullet::SpriteName(0))) return;
  for (int level = 0; level < 70; ++level) {
    // Integer division makes the size step every ten levels: level 9 gives 36, level 10 gives 40,
    // and level 69 gives 36 + 6 * 4 = 60.
    const float size = 36 + static_cast<float>(level / 10) * 4;
    sprites.Register(::Bullet::SpriteName(level), {size, size});
  }
}

void BuildBullet(GameObject& root) {
  // Comes first so that the sprite named for the picture below is already registered.
  RegisterSprites();
  auto* bullet = root.AddComponent<::Bullet>();
  root.AddComponent<BulletTrailArt>();
  GameObject* canvas = &SceneKit::WorldCanvas(&root, "BulletCanvas", {0.8f, 0.8f}, 6)->gameObject();
  bullet->ImgBullet = SceneKit::Picture(canvas, "ImgBullet", ::Bullet::SpriteName(0), {0, 0}, {36, 36});
  bullet->ImgBullet->raycastTarget = false;
}

}  // namespace

const Prefab& Bullet() {
  static const Prefab prefab("Bullet", BuildBullet);
  return prefab;
}

}  // namespace BulletPrefab
