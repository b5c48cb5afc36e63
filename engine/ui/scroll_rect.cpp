// Scroll view dragging, clamping, glide and snapping.
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

RectTransform* ScrollRect::View() const {
  return viewport ? viewport : RectTransform::Of(gameObject());
}

Rect ScrollRect::ViewRect() const {
  RectTransform* v = View();
  return v ? v->rect() : Rect{};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  // Starts inverted, so the first corner sets both limits.
  Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  RectTransform* v = View();
  if (!content || !v) return {};
  for (Vector3 w : content->GetWorldCorners()) {
    // Going through world space takes the content's own scale and rotation into account; the
    // result is the axis-aligned box around its corners in view units.
    Vector2 p = v->transform().InverseTransformPoint(w).xy();
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

// The move that brings the content back in bounds, zero where it already fits the rule. With the
// view's top at 400 and the top of taller content at 350, y is 50. Content larger than the view
// can leave a gap at only one end of an axis, so one branch is enough.
Vector2 ScrollRect::ClampOffset() const {
  if (!content || !View()) return {};
  Rect view = ViewRect();
  Bounds c = ContentBounds();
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
  // Subtracting two transformed points cancels the translation and leaves only the scale and
  // rotation between the two spaces.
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
  return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

float ScrollRect::verticalNormalizedPosition() const {
  if (!content || !View()) return 1;
  Rect view = ViewRect();
  Bounds c = ContentBounds();
  // The range is how far the content can travel. A view from -400 to 400 over content from -1000
  // to 600 has range 800 and position (-400 + 1000) / 800 = 0.75. A range near zero returns early
  // to avoid the division.
  float range = (c.max.y - c.min.y) - view.height;
  if (range <= 1e-4f) return 1;
  return (view.y - c.min.y) / range;
}

float ScrollRect::horizontalNormalizedPosition() const {
  if (!content || !View()) return 0;
  Rect view = ViewRect();
  Bounds c = ContentBounds();
  float range = (c.max.x - c.min.x) - view.width;
  if (range <= 1e-4f) return 0;
  return (view.x - c.min.x) / range;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  if (!content || !View()) return;
  Rect view = ViewRect();
  Bounds c = ContentBounds();
  float range = std::max(0.0f, (c.max.y - c.min.y) - view.height);
  // The reading formula solved for the content's bottom edge: with view bottom -400, range 800 and
  // value 1 it is -1200, which lines up the tops.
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
  // The target's position is read from its Transform, so the layout must run first or newly added
  // rows would still be at their old places.
  Canvas::ForceUpdateCanvases();
  content->SetAnchoredPosition(SnapPosition(target));
  StopMovement();
  // A target near the end cannot reach the top without leaving a gap below, so the view stops at
  // the limit.
  Clamp();
  NotifyIfMoved();
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  if (!content) return;
  dragging_ = true;
  // Grabbing the content halts a running glide.
  velocity_ = {};
  // Kept in the view's units, which stay put while the content moves under the pointer.
  dragStartPointer_ = ScreenToView(data.position);
  dragStartContent_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  if (!dragging_ || !content) return;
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
  dragging_ = false;
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  float dt = Time::unscaledDeltaTime();
  Vector2 now = content->anchoredPosition();
  if (dragging_) {
    if (dt > 0 && haveLast_) {
      // Skipped until a last position exists, since the jump from zero would count as speed.
      Vector2 v = (now - lastContent_) / dt;
      // Smooths the speed over several frames, so one jerky frame does not decide the glide: at
      // 0.02 s a frame takes over a fifth of the new speed. The cap at 1 prevents overshooting on
      // long frames.
      velocity_ = Vector2::Lerp(velocity_, v, std::min(1.0f, dt * 10));
    }
  } else if (inertia && dt > 0 && velocity_.magnitude() > 1) {
    content->SetAnchoredPosition(now + velocity_ * dt);
    // The power of dt makes the slowdown independent of frame rate: at 0.135, a speed of 1000 is
    // 135 after one second, however many frames that took.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    // Must be measured before the Clamp below removes it; an offset means an edge was passed,
    // which ends the glide on that axis only.
    Vector2 off = ClampOffset();
    if (off.x != 0) velocity_.x = 0;
    if (off.y != 0) velocity_.y = 0;
  } else {
    velocity_ = {};
  }
  // Runs even without a glide, so content that changed size is pulled back too; during a drag
  // OnDrag does the clamping.
  if (!dragging_) Clamp();
  // Read after clamping, so the next speed measurement counts only movement that really happened.
  lastContent_ = content->anchoredPosition();
  haveLast_ = true;
  NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
  Vector2 n = NormalizedPosition();
  if (n == lastNormalized_) return;
  // Stored before the listeners run, so a listener that sets the same position again does not set
  // off another round.
  lastNormalized_ = n;
  onValueChanged.Invoke(n);
}
