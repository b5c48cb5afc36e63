// The battlefield's prefabs: the plant (with its pot), the golden pot's clock and the glow tile of a slot.
#pragma once

#include <string_view>

class Prefab;
class SkeletonAnimation;
class GameObject;

namespace BattlefieldPrefabs {
const Prefab& Plant();
const Prefab& GlowTile();
// The count-down dial on a golden pot.
const Prefab& GoldClock();
// A skeleton view on its own child object, showing the asset at `path` ("animations/plant").
SkeletonAnimation* SkeletonView(GameObject* parent, const char* name, std::string_view path);
}  // namespace BattlefieldPrefabs
