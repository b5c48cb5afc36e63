// The orthographic camera: which part of the world the screen shows, and screen/world/canvas conversions.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

// World units, y up. The view is centred on the camera's position and shows 2 * orthographicSize world
// units of height; screen units (origin bottom-left, y up) follow ScreenInfo. Camera rotation is ignored.
// Depth: a screen point's z is the distance in front of the camera, so WorldToScreen and ScreenToWorld
// round-trip z as well. Canvas coordinates are canvas units with the origin at the screen centre; one
// canvas unit is `canvasScale` screen units (a canvas's scale factor, 1 at the reference resolution).
struct CameraView {
  Vector3 position{0, 0, -10};
  float orthographicSize = 9.6f;
  Vector2 screenSize{1080, 1920};

  float ScreenPerWorld() const { return screenSize.y / (2 * orthographicSize); }
  Vector3 WorldToScreen(Vector3 world) const;
  Vector3 ScreenToWorld(Vector3 screen) const;
  Vector2 WorldToCanvas(Vector3 world, float canvasScale = 1) const;
  Vector3 CanvasToWorld(Vector2 canvas, float depth = 10, float canvasScale = 1) const;
  Vector2 ScreenToCanvas(Vector2 screen, float canvasScale = 1) const;
  Vector2 CanvasToScreen(Vector2 canvas, float canvasScale = 1) const;
};

class Camera : public Component {
 public:
  float orthographicSize = 9.6f;  // half the world height shown; 100 screen units per world unit by default
  Color backgroundColor = Color::FromRgb(0x7FB24A);

  // The first enabled camera in an active object (enable order), or null.
  static Camera* main();
  // The main camera's view, or the default view (origin, size 9.6) when the scene has no camera.
  static CameraView MainView();

  CameraView View() const;
  Vector3 WorldToScreenPoint(Vector3 world) const { return View().WorldToScreen(world); }
  Vector3 ScreenToWorldPoint(Vector3 screen) const { return View().ScreenToWorld(screen); }

  void OnEnable() override;
  void OnDisable() override;
};
