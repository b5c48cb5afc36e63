// The world's figures: one renderable that draws every skeleton view through its art, in depth order.
#pragma once

#include <vector>

#include "art/skeleton_art.h"
#include "engine/render/renderable.h"

class Engine;
class SkeletonAnimation;

// Draws in the world layer: by the skeleton's art layer (slot tiles first), then higher on screen
// first so that figures lower down overlap them. Interface canvases draw over it.
class SkeletonArtLayer : public Renderable {
 public:
  void Draw(Renderer& renderer, const DrawContext& context) override;

 private:
  struct Item {
    const SkeletonAnimation* view;
    int layer;
    float y;
  };
  std::vector<Item> items_;  // reused every frame
};

// Where and how large a world view shows on screen.
SkeletonPose WorldPoseOf(const SkeletonAnimation& view, const DrawContext& context);

// Adds the layer and the lawn under it to the persistent scene once per context (the first scene must be
// loaded).
void InstallSkeletonArt(Engine& engine);
