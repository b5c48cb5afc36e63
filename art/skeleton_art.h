// What each skeleton looks like: painters keyed by skeleton name, drawing a view's skin, animation and time.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/render/renderer.h"

// One view as the art sees it. Placement in screen units; `unit` is screen units per world unit.
struct SkeletonPose {
  std::string_view skin;
  std::string_view animation;  // "" when nothing plays
  float time = 0;              // seconds into the animation
  Vector2 origin;
  float unit = 100;
  bool flipX = false;  // a negative x scale mirrors the figure
  float alpha = 1;
};

using SkeletonPainter = void (*)(Renderer& renderer, const SkeletonPose& pose);

// How a renderer that keeps pictures may keep a skeleton's views: everything the painter draws lies in
// `bounds` (figure units around the origin, y up, unmirrored), and each animation is kept as the clip
// the painter draws for it (animations that look alike share one) at a time step (seconds; 0 paints that
// animation live every frame). Without a clip function nothing is kept.
struct SkeletonPictures {
  struct Clip {
    std::string_view look;  // the animation name the painter is handed
    float step = 0;
  };
  Rect bounds;
  Clip (*clip)(std::string_view animation) = nullptr;
};

// Per engine context. Starts with the game's painters; skeletons without one draw a soft marker.
class SkeletonArt : public EngineService {
 public:
  explicit SkeletonArt(Engine& engine);

  // Replaces any painter of that name.
  void Register(std::string skeleton, SkeletonPainter painter, int layer = 0, SkeletonPictures pictures = {});
  // Null for skeletons without a painter.
  const SkeletonPictures* PicturesOf(std::string_view skeleton) const;
  bool Has(std::string_view skeleton) const { return painters_.find(skeleton) != painters_.end(); }
  // Lower layers draw first (slot tiles under pots under plants).
  int LayerOf(std::string_view skeleton) const;
  // Through a kept picture of the pose where the renderer keeps pictures and the animation has a step:
  // the time falls to the start of its step, the size to a quarter of a screen unit per figure unit.
  void Draw(Renderer& renderer, std::string_view skeleton, const SkeletonPose& pose) const;

 private:
  struct Entry {
    SkeletonPainter painter;
    int layer;
    SkeletonPictures pictures;
  };
  std::map<std::string, Entry, std::less<>> painters_;
};

namespace Art {
// The painters of the built-in skeletons.
void DrawPlant(Renderer& renderer, const SkeletonPose& pose);
void DrawPot(Renderer& renderer, const SkeletonPose& pose);
void DrawSlotGround(Renderer& renderer, const SkeletonPose& pose);
void DrawSlotEffect(Renderer& renderer, const SkeletonPose& pose);
void DrawMergeEffect(Renderer& renderer, const SkeletonPose& pose);
// Skins "enemy_0".."enemy_40" and "boss_0".."boss_19"; bosses draw half as large again.
void DrawZombie(Renderer& renderer, const SkeletonPose& pose);
void DrawTrash(Renderer& renderer, const SkeletonPose& pose);
void DrawGenerator(Renderer& renderer, const SkeletonPose& pose);
void DrawCritEffect(Renderer& renderer, const SkeletonPose& pose);
// The plant level a skin names (0-based), clamped to the game's levels; 0 for names that are no number.
int PlantLevelOfSkin(std::string_view skin);
}  // namespace Art
