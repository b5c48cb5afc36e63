// The scene draw: collect the visible renderables, order them, draw them with their clips.
#include "engine/render/render_system.h"

#include <algorithm>
#include <vector>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
#include "engine/render/renderable.h"
#include "engine/render/scene_walk.h"
#include "engine/type_name.h"

namespace {
// Drawing takes two passes: a walk over the scenes gathers a DrawItem for each renderable to be
// shown, then the sorted list is drawn. An item copies the alpha and clip its object inherited,
// because the walk's state has moved on by the time the item is drawn. RenderSystem owns the
// backend and runs RenderScene from a callback registered with the engine.
struct DrawItem {
  Renderable* renderable;
  DrawKey key;
  float alpha;
  bool clipped;
  Rect clip;
};
}  // namespace

void RenderScene(Renderer& renderer, Engine& engine) {
  CameraView view = Camera::MainView();
  Camera* camera = Camera::main();
  renderer.Clear(camera ? camera->backgroundColor : Color::black());

  std::vector<DrawItem> items;
  SceneWalk walk(engine, view);
  walk.Run([&](GameObject&, const WalkState& state, uint32_t index) {
    if (state.alpha <= 0 || !(state.kinds & kKindRenderable)) return;
    for (const KindedComponent& kc : walk.components()) {
      if (!(kc.kinds & kKindRenderable)) continue;
      auto* r = static_cast<Renderable*>(kc.component);
      if (r->visible && r->isActiveAndEnabled())
        items.push_back({r, DrawKey::Of(state, index), state.alpha, state.clipped, state.clip});
    }
  });
  // The walk index counts objects, so renderables on one object have equal keys; the stable sort
  // keeps them in component order.
  std::stable_sort(items.begin(), items.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });

  bool clipped = false;
  Rect clip;
  for (const DrawItem& item : items) {
    // The old clip is popped before the next is pushed, because a push intersects with the clip in
    // force, while item.clip already combines all masks above the item.
    if (item.clipped != clipped || (clipped && !(item.clip == clip))) {
      if (clipped) renderer.PopClip();
      if (item.clipped) renderer.PushClip(item.clip);
      clipped = item.clipped;
      clip = item.clip;
    }
    DrawContext context{view, item.alpha};
    try {
      item.renderable->Draw(renderer, context);
    } catch (const std::exception& e) {
      const Renderable& r = *item.renderable;
      Debug::LogError("Draw of " + TypeNameOf(typeid(r), true) + " on " + r.gameObject().name() +
                      " threw: " + e.what());
    }
  }
  if (clipped) renderer.PopClip();
  renderer.Present();
}

RenderSystem::RenderSystem(Engine& engine) : engine_(engine), renderer_(std::make_unique<NullRenderer>()) {
  systemId_ = engine_.AddSystem(FramePhase::Render, [this] {
    if (enabled) RenderScene(*renderer_, engine_);
  });
}

// The callback captures this, so it is removed before renderer_ goes away.
RenderSystem::~RenderSystem() {
  engine_.RemoveSystem(systemId_);
}

void RenderSystem::SetRenderer(std::unique_ptr<Renderer> renderer) {
  // Null falls back to the null backend, so renderer_ can be dereferenced at any time.
  renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

NullRenderer* RenderSystem::nullRenderer() {
  return dynamic_cast<NullRenderer*>(renderer_.get());
}
