// Transparency groups: clamped alpha and the combined state of every group above an object.
#include "engine/ui/canvas_group.h"

#include "engine/engine.h"
#include "engine/math.h"

// Keeps count of living groups, so the header's queries can skip the climb while there are none,
// and does the climb otherwise. The count is set back to zero through a hook registered during
// static initialisation. Climbs start at the object itself and pass over disabled groups.
const bool CanvasGroup::kCountReset = (Engine::RegisterContextReset([] { live_ = 0; }), true);

void CanvasGroup::Awake() {
  ++live_;
}
void CanvasGroup::OnDestroy() {
  --live_;
}

void CanvasGroup::SetAlpha(float alpha) {
  alpha_ = Mathf::Clamp01(alpha);
}

float CanvasGroup::AlphaAbove(const GameObject& object) {
  float a = 1;
  // Nested groups at 0.5 and 0.4 give 0.2.
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) a *= g->alpha();
  return a;
}

bool CanvasGroup::InteractableAbove(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
  return true;
}

bool CanvasGroup::BlocksRaycastsAbove(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return false;
  return true;
}
