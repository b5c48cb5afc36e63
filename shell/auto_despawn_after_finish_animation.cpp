// Plays, waits the state's length, despawns.
#include "shell/auto_despawn_after_finish_animation.h"

#include "shell/smart_pool.h"

namespace Quorvane::Tools {

// Awake finds the animator on the object or its children, inactive ones included. Each enable then
// starts a coroutine that plays the state, waits and despawns the object, unless PlayOnAwake is
// off.
void AutoDespawnAfterFinishAnimation::Awake() {
  Anim = GetComponentInChildren<Animator>(true);
}

void AutoDespawnAfterFinishAnimation::OnEnable() {
  if (PlayOnAwake) StartCoroutine(IPlayThenDespawn(), "IPlayThenDespawn");
}

Routine AutoDespawnAfterFinishAnimation::IPlayThenDespawn() {
  if (Anim) Anim->Play(animationName);
  if (delay == 0 && Anim) delay = Anim->CurrentStateLength();
  co_await Seconds(delay);
  SmartPool::Instance()->Despawn(&gameObject());
}

}  // namespace Quorvane::Tools
