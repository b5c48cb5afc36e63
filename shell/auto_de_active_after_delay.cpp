// Waits, then despawns through the pool.
#include "shell/auto_de_active_after_delay.h"

#include "shell/smart_pool.h"

namespace Quorvane::Tools {

void AutoDeActiveAfterDelay::OnEnable() {
  StartCoroutine(IDespawnLater(), "IDespawnLater");
}

Routine AutoDeActiveAfterDelay::IDespawnLater() {
  co_await Seconds(delay);
  SmartPool::Instance()->Despawn(&gameObject());
}

}  // namespace Quorvane::Tools
