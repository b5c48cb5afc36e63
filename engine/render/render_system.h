// Draws the scenes each frame: every visible renderable, in drawing order, through the main camera.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "engine/render/renderer.h"

class NullRenderer;

// One frame: updates the canvases, clears to the main camera's background, draws world renderables and
// then interface ones (see DrawKey for the order), clipping masked ones, and presents. Renderables that
// throw are logged and skipped.
void RenderScene(Renderer& renderer, Engine& engine);

// Runs RenderScene in FramePhase::Render. Starts with the null backend until a window backend is set.
class RenderSystem : public EngineService {
 public:
  explicit RenderSystem(Engine& engine);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  bool enabled = true;

  void SetRenderer(std::unique_ptr<Renderer> renderer);
  Renderer& renderer() { return *renderer_; }
  // The null backend, while it is the one in use.
  NullRenderer* nullRenderer();

 private:
  Engine& engine_;
  std::unique_ptr<Renderer> renderer_;
  int systemId_ = 0;
};
