// Scroll view dragging, clamping, glide and snapping.
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/affine.h"
#include "engine/render/camera.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

// Moves a content rectangle inside a view through drags, glides and direct calls, and reports its
// normalized position. Bounds and clamp offsets are worked out in the view's local space, and
// MoveContentBy converts them to the content's anchored position. The pointer handlers keep the
// start of a drag, while LateUpdate measures its speed, runs the glide after release and clamps.
// NotifyIfMoved compares with the last reported position, so the paths that end in it can call it
// freely.
RectTransform* ScrollRect::View() const {
  return viewport ? viewport : RectTransform::Of(gameObject());
}

Rect ScrollRect::ViewRect() const {
  RectTransform* v = View();
  return v ? v->rect() : Rect{};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  // Starts inside out so that the first corner sets both ends. Taking all four corners gives an
  // upright box even when the content is rotated against the view.
  Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  RectTransform* v = View();
  if (!content || !v) return {};
  const std::array<Vector3, 4> corners = content->GetWorldCorners();
  // The view's placement is worked out once for the four corners, as InverseTransformPoint would each time.
  const Affine2D toWorld = Affine2D::World(v->transform());
  for (Vector3 w : corners) {
    Vector2 p;
    // A view transform that can't be inverted (a zero scale, say) counts the corner as the view's
    // origin.
    if (!toWorld.ApplyInverse(w.xy(), p)) p = {};
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

Vector2 ScrollRect::ClampOffset() const {
  if (!content || !View()) return {};
  Rect view = ViewRect();
  return ClampOffsetFor(view, ContentBounds());
}

// Returns the move that closes a gap between content and view edges, zero on an axis that is
// switched off. With a view from -50 to 50 and content from -80 to 30, the content is taller but
// its top is 20 short, so off.y is 20. Taller content can't then open a gap at the bottom, so one
// correction per axis is enough.
Vector2 ScrollRect::ClampOffsetFor(const Rect& view, const Bounds& c) const {
  Vector2 off;
  if (vertical) {
    float vMin = view.y, vMax = view.y + view.height;
    if (c.max.y - c.min.y <= view.height)
      off.y = vMax - c.max.y;
    else if (c.max.y < vMax)
      off.y = vMax - c.max.y;
    else if (c.min.y > vMin)
      off.y = vMin - c.min.y;
  }
  if (horizontal) {
    float vMin = view.x, vMax = view.x + view.width;
    if (c.max.x - c.min.x <= view.width)
      off.x = vMin - c.min.x;
    else if (c.min.x > vMin)
      off.x = vMin - c.min.x;
    else if (c.max.x < vMax)
      off.x = vMax - c.max.x;
  }
  return off;
}

void ScrollRect::MoveContentBy(Vector2 viewDelta) {
  RectTransform* v = View();
  if (!content || !v || (viewDelta.x == 0 && viewDelta.y == 0)) return;
  // View units to the units of the content's parent, which are those of its anchored position.
  Vector3 a = v->transform().TransformPoint({0, 0});
  // Converting two points and subtracting them cancels the translation, leaving only the rotation
  // and scale between the two spaces.
  Vector3 b = v->transform().TransformPoint(viewDelta);
  Transform* parent = content->transform().parent();
  Vector2 d =
      parent ? (parent->InverseTransformPoint(b) - parent->InverseTransformPoint(a)).xy() : (b - a).xy();
  content->SetAnchoredPosition(content->anchoredPosition() + d);
}

void ScrollRect::Clamp() {
  MoveContentBy(ClampOffset());
}

Vector2 ScrollRect::ScreenToView(Vector2 screen) const {
  RectTransform* v = View();
  if (!v) return {};
  Vector3 world = Camera::MainView().ScreenToWorld({screen.x, screen.y, 0});
  return v->transform().InverseTransformPoint(world).xy();
}

Vector2 ScrollRect::NormalizedPosition() const {
  if (!content || !View()) return {0, 1};
  Rect view = ViewRect();
  return NormalizedFor(view, ContentBounds());
}

// With a view from -50 to 50 and content from -125 to 125, yRange is 150 and y is 75 / 150 = 0.5.
// The 1e-4 limit keeps content that just fits from dividing by almost zero.
Vector2 ScrollRect::NormalizedFor(const Rect& view, const Bounds& c) {
  float xRange = (c.max.x - c.min.x) - view.width;
  float yRange = (c.max.y - c.min.y) - view.height;
  return {xRange <= 1e-4f ? 0 : (view.x - c.min.x) / xRange,
          yRange <= 1e-4f ? 1 : (view.y - c.min.y) / yRange};
}

float ScrollRect::verticalNormalizedPosition() const {
  return NormalizedPosition().y;
}

float ScrollRect::horizontalNormalizedPosition() const {
  return NormalizedPosition().x;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  if (!content || !View()) return;
  Rect view = ViewRect();
  Bounds c = ContentBounds();
  float range = std::max(0.0f, (c.max.y - c.min.y) - view.height);
  // Inverts NormalizedFor: for a view bottom at -50 and a range of 150, value 0.5 wants the
  // content's bottom at -125.
  float wantedMin = view.y - Mathf::Clamp01(value) * range;
  MoveContentBy({0, wantedMin - c.min.y});
  StopMovement();
  NotifyIfMoved();
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  if (!content || !View()) return;
  Rect view = ViewRect();
  Bounds c = ContentBounds();
  float range = std::max(0.0f, (c.max.x - c.min.x) - view.width);
  float wantedMin = view.x - Mathf::Clamp01(value) * range;
  MoveContentBy({wantedMin - c.min.x, 0});
  StopMovement();
  NotifyIfMoved();
}

Vector2 ScrollRect::SnapPosition(const RectTransform& target) const {
  if (!content) return {};
  const Transform& self = transform();
  Vector3 c = self.InverseTransformPoint(content->transform().position());
  Vector3 t = self.InverseTransformPoint(target.transform().position());
  return {content->anchoredPosition().x, c.y - t.y};
}

void ScrollRect::SnapTo(const RectTransform& target) {
  if (!content) return;
  // Only the list's own interface tree holds the rectangles read here.
  Canvas::ForceUpdateCanvasOf(content->gameObject());
  // SnapPosition gives a position to set, not a distance to add. A target near the end of the list
  // may ask for more than the content can scroll, which the Clamp below takes back.
  content->SetAnchoredPosition(SnapPosition(target));
  StopMovement();
  Clamp();
  NotifyIfMoved();
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  if (!content) return;
  dragging_ = true;
  // Taking hold of the content stops a glide that is still running.
  velocity_ = {};
  dragStartPointer_ = ScreenToView(data.position);
  dragStartContent_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  if (!dragging_ || !content) return;
  // This is the whole distance since the drag began, not the step since the last event. A pointer
  // 50 units past the limit must therefore come back those 50 before the content moves again.
  Vector2 delta = ScreenToView(data.position) - dragStartPointer_;
  if (!vertical) delta.y = 0;
  if (!horizontal) delta.x = 0;
  // Restart from where the drag began so clamping never accumulates drift.
  content->SetAnchoredPosition(dragStartContent_);
  MoveContentBy(delta);
  Clamp();
  NotifyIfMoved();
}

void ScrollRect::OnEndDrag(const PointerEventData& /*data*/) {
  // The velocity stays as it is, for LateUpdate to glide on.
  dragging_ = false;
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  float dt = Time::unscaledDeltaTime();
  Vector2 now = content->anchoredPosition();
  bool gliding = false;
  if (dragging_) {
    if (dt > 0 && haveLast_) {
      Vector2 v = (now - lastContent_) / dt;
      // Smooths the speed over several frames: at dt 0.02 a new sample weighs 0.2, and from 0.1 s
      // on it replaces the old speed.
      velocity_ = Vector2::Lerp(velocity_, v, std::min(1.0f, dt * 10));
    }
  } else if (inertia && dt > 0 && velocity_.magnitude() > 1) {
    content->SetAnchoredPosition(now + velocity_ * dt);
    // The power of dt makes the slowdown independent of the frame rate: two half-second steps keep
    // 0.135 of the speed, just as one full second does.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    gliding = true;
  } else {
    velocity_ = {};
  }
  // Every list shown runs this each frame, mostly standing still: the bounds found for the clamp also give
  // the position to report unless the clamp moved the content.
  bool settled = false;
  Rect view;
  Bounds c;
  if (!dragging_ && View()) {
    view = ViewRect();
    c = ContentBounds();
    Vector2 off = ClampOffsetFor(view, c);
    if (gliding) {
      // Only the axis that met its limit loses its speed; the other glides on.
      if (off.x != 0) velocity_.x = 0;
      if (off.y != 0) velocity_.y = 0;
    }
    MoveContentBy(off);
    // With a zero offset MoveContentBy has written nothing, so view and c still describe the
    // content and can be reused below.
    settled = off.x == 0 && off.y == 0;
  }
  // Taken after the clamp and also outside drags, so the first frame of a drag has a position to
  // measure its speed from.
  lastContent_ = content->anchoredPosition();
  haveLast_ = true;
  NotifyIfMoved(settled ? NormalizedFor(view, c) : NormalizedPosition());
}

void ScrollRect::NotifyIfMoved() {
  NotifyIfMoved(NormalizedPosition());
}

void ScrollRect::NotifyIfMoved(Vector2 n) {
  if (n == lastNormalized_) return;
  // Stored before the event, so a handler that moves the content again is compared with the value
  // it was just given.
  lastNormalized_ = n;
  onValueChanged.Invoke(n);
}
