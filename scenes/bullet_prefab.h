// The bullet's prefab, with the sprite sizes of every plant level's bullet.
#pragma once

class Prefab;

namespace BulletPrefab {
const Prefab& Bullet();
}  // namespace BulletPrefab
