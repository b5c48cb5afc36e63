// Canvas scaling, placement in front of the camera, and the layout pass.
#include "engine/ui/canvas.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/engine.h"
#include "engine/render/component_kinds.h"
#include "engine/render/component_list.h"
#include "engine/render/screen_info.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/vertical_layout_group.h"

namespace {
// Places canvases before the camera and lays out the interface trees below them. A frame's pass
// aligns the root screen canvases first, since the size given to a root is what its children are
// measured against, then walks each active root's tree downward. Scale comes from the scaler on
// the root canvas, and canvases nested below take the root's. Canvases are found through an
// engine-wide list they join in OnEnable and leave in OnDisable, so a pass does nothing until that
// list exists.
bool SameBits(float a, float b) {
  // Exact bits rather than ==, so a NaN input still matches itself and does not defeat the memo.
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
bool SameBits(Vector2 a, Vector2 b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y);
}

// The walks up to a canvas pass every kind of interface component, more kinds than the default memo holds,
// and each one it forgets costs a full cast.
constexpr size_t kCanvasWalkTypes = 64;
}  // namespace

float CanvasScaler::ScaleFactor(Vector2 screen) const {
  // A ratio with a zero or negative side has no usable logarithm.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  if (memo_.valid && SameBits(memo_.screen, screen) && SameBits(memo_.reference, referenceResolution) &&
      SameBits(memo_.match, matchWidthOrHeight))
    return memo_.factor;
  float w = std::log2(screen.x / referenceResolution.x);
  float h = std::log2(screen.y / referenceResolution.y);
  float m = Mathf::Clamp01(matchWidthOrHeight);
  // Blending logarithms blends the ratios geometrically: a 2160 x 1920 screen against 1080 x 1920
  // has ratios 2 and 1, so a match of 0.5 gives 2^0.5, about 1.41, not 1.5.
  const float factor = std::exp2(w + (h - w) * m);
  // The match is stored unclamped, because the test above compares it with the raw field.
  memo_ = {screen, referenceResolution, matchWidthOrHeight, factor, true};
  return factor;
}

Canvas* Canvas::Create(std::string name, int order) {
  GameObject* object = GameObject::Create(std::move(name));
  object->AddComponent<RectTransform>();
  object->AddComponent<CanvasScaler>();
  Canvas* canvas = object->AddComponent<Canvas>();
  canvas->sortingOrder = order;
  return canvas;
}

Canvas* Canvas::Of(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas, kCanvasWalkTypes>()) return c;
  return nullptr;
}

Canvas* Canvas::RootOf(const GameObject& object) {
  Canvas* found = nullptr;
  // The climb goes on to the top, each canvas found replacing the one before, so the last is the
  // outermost.
  for (const GameObject* o = &object; o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas, kCanvasWalkTypes>()) found = c;
  return found;
}

bool Canvas::isRootCanvas() const {
  GameObject* p = gameObject().parent();
  // Starts at the parent: from its own object, Of would find this canvas itself.
  return !p || !Of(*p);
}

float Canvas::scaleFactor() const {
  return (isRootCanvas() ? this : RootOf(gameObject()))->RootScale();
}

float Canvas::RootScale() const {
  auto* scaler = gameObject().GetComponent<CanvasScaler, kCanvasWalkTypes>();
  float s = scaler ? scaler->ScaleFactor(ScreenInfo::Size()) : 1.0f;
  // Align and size() divide by this, so a vanishing or NaN scale becomes 1.
  return s > 1e-6f ? s : 1.0f;
}

Vector2 Canvas::size() const {
  // Worked out from the screen, so it is right even before Align has sized the rectangle.
  if (renderMode == CanvasRenderMode::ScreenSpaceCamera && isRootCanvas())
    return ScreenInfo::Size() / scaleFactor();
  RectTransform* rt = RectTransform::Of(gameObject());
  return rt ? rt->size() : Vector2{};
}

Vector2 Canvas::WorldToCanvas(Vector3 world) const {
  return transform().InverseTransformPoint(world).xy();
}

Vector3 Canvas::CanvasToWorld(Vector2 canvas) const {
  return transform().TransformPoint(canvas);
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
  // The depth is planeDistance because Align puts the canvas plane that far in front of the
  // camera.
  return WorldToCanvas(Camera::MainView().ScreenToWorld({screen.x, screen.y, planeDistance}));
}

Vector2 Canvas::CanvasToScreen(Vector2 canvas) const {
  return Camera::MainView().WorldToScreen(CanvasToWorld(canvas)).xy();
}

void Canvas::Awake() {
  if (!RectTransform::Of(gameObject())) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  ComponentList<Canvas>::Of(Engine::Current()).Add(this);
}
void Canvas::OnDisable() {
  ComponentList<Canvas>::RemoveFrom(Engine::TryCurrent(), this);
}

void Canvas::Align(const CameraView& view) {
  RectTransform* rt = RectTransform::Of(gameObject());
  if (!rt) return;
  float s = RootScale();
  Vector2 half{0.5f, 0.5f};
  // Both anchors at one point make the size equal to the size delta, whatever the parent's size.
  if (rt->anchorMin() != half || rt->anchorMax() != half) rt->SetAnchors(half, half);
  if (rt->pivot() != half) rt->SetPivot(half);
  Vector2 wanted = view.screenSize / s;
  if (rt->sizeDelta() != wanted) rt->SetSizeDelta(wanted);
  // World units per canvas unit. On a 2160-wide screen with s = 2 and 200 screen units per world
  // unit, the canvas is 1080 wide and k is 0.01: 10.8 world units, which is the full 2160.
  float k = s / view.ScreenPerWorld();
  Transform& t = transform();
  Vector3 at{view.position.x, view.position.y, view.position.z + planeDistance};
  // After the rectangle's setters, which write the Transform's position themselves and would undo
  // this one.
  if (t.position() != at) t.SetPosition(at);
  if (t.localScale() != Vector3{k, k, 1}) t.SetLocalScale({k, k, 1});
  if (t.localRotation() != 0) t.SetLocalRotation(0);
}

namespace {
// Top-down: each rectangle is synced against its parent's, then sized by its fitter, then its layout group
// places the children, which are visited next.
void LayoutTree(GameObject& object, ComponentKinds& kinds, const Rect& parentRect) {
  if (!object.activeInHierarchy()) return;
  RectTransform* rt = nullptr;
  ContentSizeFitter* fitter = nullptr;
  VerticalLayoutGroup* group = nullptr;
  for (auto& owned : object.components()) {
    uint32_t k = kinds.Of(*owned);
    if (k & kKindRectTransform) rt = static_cast<RectTransform*>(owned.get());
    // The rectangle counts even on a disabled component; a fitter or layout group must be enabled,
    // and the first of each is used.
    if (!owned->enabled()) continue;
    if ((k & kKindSizeFitter) && !fitter) fitter = static_cast<ContentSizeFitter*>(owned.get());
    if ((k & kKindLayoutGroup) && !group) group = static_cast<VerticalLayoutGroup*>(owned.get());
  }
  Rect own;
  if (rt) {
    rt->SyncIn(parentRect);
    if (fitter) fitter->FitIn(parentRect);
    // Read after the fitter, which may have changed the height the group and the children depend
    // on.
    own = rt->RectIn({parentRect.width, parentRect.height});
    if (group) group->LayoutIn(own);
  }
  // By index with the size read afresh, so a child list that changes during layout leaves no stale
  // iterator. Without a RectTransform here, children get an empty parent rectangle.
  for (size_t i = 0; i < object.children().size(); ++i) LayoutTree(*object.children()[i], kinds, own);
}
}  // namespace

void Canvas::ForceUpdateCanvases() {
  UpdateCanvases(Engine::Current());
}

void Canvas::AlignCanvases(Engine& engine, const CameraView& view) {
  auto* list = engine.FindService<ComponentList<Canvas>>();
  if (!list) return;
  for (Canvas* c : list->items())
    if (c->renderMode == CanvasRenderMode::ScreenSpaceCamera && c->isActiveAndEnabled() && c->isRootCanvas())
      c->Align(view);
}

void Canvas::UpdateCanvases(Engine& engine) {
  auto* list = engine.FindService<ComponentList<Canvas>>();
  if (!list) return;
  AlignCanvases(engine, Camera::MainView());
  ComponentKinds& kinds = engine.GetService<ComponentKinds>();
  // A copy: a layout step may enable or disable canvases.
  std::vector<Canvas*> canvases = list->items();
  for (Canvas* c : canvases) {
    // Checked just before its turn, since the layout of an earlier canvas may have destroyed,
    // disabled or reparented this one.
    if (c->IsDestroyed() || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    c->LayOut(kinds);
  }
}

void Canvas::LayOut(ComponentKinds& kinds) {
  GameObject* parent = gameObject().parent();
  RectTransform* pr = parent ? RectTransform::Of(*parent) : nullptr;
  // A root canvas may still sit under an ordinary object; without a rectangle there, stretched
  // anchors get nothing from the parent.
  LayoutTree(gameObject(), kinds, pr ? pr->rect() : Rect{});
}

void Canvas::ForceUpdateCanvasOf(const GameObject& object) {
  Engine& engine = Engine::Current();
  if (!engine.FindService<ComponentList<Canvas>>()) return;
  AlignCanvases(engine, Camera::MainView());
  // A tree's rectangles hang on its root canvas alone, so the other trees can wait for their own pass.
  Canvas* root = RootOf(object);
  // An object with no canvas above it gets no layout.
  if (root && !root->IsDestroyed() && root->isActiveAndEnabled())
    root->LayOut(engine.GetService<ComponentKinds>());
}
