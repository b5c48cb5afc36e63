// Transparency groups: clamped alpha and the combined state of every group above an object.
#include "engine/ui/canvas_group.h"

#include "engine/engine.h"
#include "engine/math.h"

namespace {
// How many groups have woken in this engine context and not been destroyed.
struct CanvasGroupCensus : EngineService {
  explicit CanvasGroupCensus(Engine&) {}
  int count = 0;
};
bool AnyGroup() {
  auto* census = Engine::Current().FindService<CanvasGroupCensus>();
  return census && census->count > 0;
}
}  // namespace

void CanvasGroup::Awake() {
  ++Engine::Current().GetService<CanvasGroupCensus>().count;
}
void CanvasGroup::OnDestroy() {
  --Engine::Current().GetService<CanvasGroupCensus>().count;
}

void CanvasGroup::SetAlpha(float alpha) {
  alpha_ = Mathf::Clamp01(alpha);
}

float CanvasGroup::AlphaAt(const GameObject& object) {
  if (!AnyGroup()) return 1;
  float a = 1;
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) a *= g->alpha();
  return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
  if (!AnyGroup()) return true;
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
  return true;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
  if (!AnyGroup()) return true;
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return false;
  return true;
}
