// The base of everything drawn: a component with a visible flag that draws itself into a Renderer.
#pragma once

#include "engine/component.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

class Transform;

// What a renderable needs to draw: the camera mapping world units to the screen, and the alpha of the
// transparency groups above it (already multiplied together).
struct DrawContext {
  CameraView view;
  float alpha = 1;

  Vector2 ToScreen(Vector3 world) const { return view.WorldToScreen(world).xy(); }
};

// A local rectangle of a transform as the screen sees it: an upright rectangle (before `rotation`, degrees
// counter-clockwise about its centre) and whether the transform mirrors it.
struct ScreenQuad {
  Rect rect;
  float rotation = 0;
  bool flipX = false;
  bool flipY = false;
};
ScreenQuad PlaceOnScreen(const Transform& transform, const Rect& local, const DrawContext& context);
// Screen units per local unit of `transform` along y (text sizes, stroke widths).
float ScreenScaleOf(const Transform& transform, const DrawContext& context);

class Renderable : public Component {
 public:
  // Hides this renderable only; its children draw on. Deactivate the object to hide a subtree.
  bool visible = true;

  // Called by the scene walk in drawing order, only while visible, enabled and active.
  virtual void Draw(Renderer& renderer, const DrawContext& context) = 0;
};
