// The folders and copy counts preloaded at start.
#include "shell/resource_preloader.h"

#include "shell/smart_pool.h"

namespace Quorvane::Tools {

void ResourcePreloader::Start() {
  SmartPool* pool = SmartPool::Instance();
  pool->PreloadResource("Bullets/Player/Bullet_Ashe", 5);
  for (const char* folder : {"Effect/DashEnd", "Effect/DashStart", "Effect/DropInWater", "Effect/IngameItem"})
    pool->PreloadResource(folder, 1);
}

}  // namespace Quorvane::Tools
