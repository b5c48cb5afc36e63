// The shortcuts over the engine's skeleton view and object activation.
#include "player/constants_shortcuts.h"

#include "engine/animation/skeleton_animation.h"
#include "engine/component.h"
#include "engine/ui/scroll_rect.h"

namespace Constants {

// Forwards to engine objects and does nothing when handed a null pointer, so callers need no check
// of their own. SetAnim clears and resets before it starts the new animation, as doing so
// afterwards would undo it.
void SetAnim(SkeletonAnimation* ske, std::string_view name, bool loop, bool cleartrack, bool resetslot) {
  if (!ske) return;
  if (cleartrack) ske->ClearTracks();
  if (resetslot) ske->SetToSetupPose();
  ske->SetAnimation(0, name, loop);
}

void SetSkin(SkeletonAnimation* ske, std::string_view skinName) {
  if (ske) ske->SetSkin(skinName);
}

void SetActive(Component* component, bool active) {
  // Switches the whole game object, so its other components are affected too.
  if (component) component->gameObject().SetActive(active);
}

void SnapTo(ScrollRect* scrollRect, RectTransform* target) {
  if (scrollRect && target) scrollRect->SnapTo(*target);
}

}  // namespace Constants
