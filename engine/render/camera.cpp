// Orthographic projection between world, screen and canvas coordinates; the list of live cameras.
#include "engine/render/camera.h"

#include "engine/render/component_list.h"
#include "engine/render/screen_info.h"

// Converts points between world, screen and canvas space around the screen centre, and finds the
// camera whose view applies. Cameras enter a per-engine list when enabled and leave it when
// disabled; main() scans that list, and View() snapshots a camera into a plain CameraView that
// does the arithmetic. At the default size, 1920 / (2 * 9.6) gives 100 screen units per world
// unit, so world x 1 lands at 640.
Vector3 CameraView::WorldToScreen(Vector3 world) const {
  float k = ScreenPerWorld();
  return {(world.x - position.x) * k + screenSize.x * 0.5f, (world.y - position.y) * k + screenSize.y * 0.5f,
          world.z - position.z};
}

Vector3 CameraView::ScreenToWorld(Vector3 screen) const {
  float k = ScreenPerWorld();
  return {(screen.x - screenSize.x * 0.5f) / k + position.x,
          (screen.y - screenSize.y * 0.5f) / k + position.y, position.z + screen.z};
}

Vector2 CameraView::ScreenToCanvas(Vector2 screen, float canvasScale) const {
  return (screen - screenSize * 0.5f) / canvasScale;
}

Vector2 CameraView::CanvasToScreen(Vector2 canvas, float canvasScale) const {
  return canvas * canvasScale + screenSize * 0.5f;
}

Vector2 CameraView::WorldToCanvas(Vector3 world, float canvasScale) const {
  return ScreenToCanvas(WorldToScreen(world).xy(), canvasScale);
}

Vector3 CameraView::CanvasToWorld(Vector2 canvas, float depth, float canvasScale) const {
  Vector2 s = CanvasToScreen(canvas, canvasScale);
  // Depth counts from the camera: the default 10 with a camera at z -10 lands on world z 0.
  return ScreenToWorld({s.x, s.y, depth});
}

Camera* Camera::main() {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return nullptr;
  // FindService rather than GetService, so asking for a camera doesn't create the list.
  auto* list = engine->FindService<ComponentList<Camera>>();
  if (!list) return nullptr;
  for (Camera* c : list->items())
    if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

CameraView Camera::MainView() {
  if (Camera* c = main()) return c->View();
  CameraView view;
  // Without an engine the view keeps its default 1080 by 1920 size.
  if (Engine::TryCurrent()) view.screenSize = ScreenInfo::Size();
  return view;
}

CameraView Camera::View() const {
  CameraView view;
  view.position = transform().position();
  // A zero, negative or NaN size becomes 1e-6, so ScreenPerWorld never divides by zero.
  view.orthographicSize = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  view.screenSize = ScreenInfo::Size();
  return view;
}

void Camera::OnEnable() {
  ComponentList<Camera>::Of(Engine::Current()).Add(this);
}
void Camera::OnDisable() {
  ComponentList<Camera>::RemoveFrom(Engine::TryCurrent(), this);
}
