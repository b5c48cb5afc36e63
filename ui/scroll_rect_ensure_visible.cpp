// Centring by the items' and the viewport's corners, so scaled items and any layout work alike.
#include "ui/scroll_rect_ensure_visible.h"

#include <algorithm>
#include <cmath>

#include "engine/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace {

// Corners 0 and 2 are diagonal opposites, so their average is the middle whatever the item's
// pivot.
float CentreX(RectTransform* rect) {
  const auto corners = rect->GetWorldCorners();
  return (corners[0].x + corners[2].x) / 2;
}

// World units per viewport unit across.
float WorldPerUnit(RectTransform* viewport) {
  const auto corners = viewport->GetWorldCorners();
  const float width = viewport->size().x;
  return width > 0 ? (corners[2].x - corners[0].x) / width : 1;
}

}  // namespace

// Turns the world distance between the centres into viewport units and adds it to the content's
// position. With centres at 500 and 800 and two world units per viewport unit, the shift is -150:
// content at 0 goes to -150, bringing the item left.
float ScrollRectEnsureVisible::CentredX(RectTransform* item) const {
  const float perUnit = WorldPerUnit(viewport);
  const float shift = perUnit != 0 ? (CentreX(viewport) - CentreX(item)) / perUnit : 0;
  return content->anchoredPosition().x + shift;
}

float ScrollRectEnsureVisible::GetDistanceToCenter(RectTransform* item) const {
  if (!item || !viewport) return 0;
  const float perUnit = WorldPerUnit(viewport);
  return perUnit != 0 ? std::fabs(CentreX(item) - CentreX(viewport)) / perUnit : 0;
}

void ScrollRectEnsureVisible::CenterOnItem(RectTransform* item) {
  if (!item || !content || !viewport) return;
  CScroll.Stop();
  if (scrollRect) scrollRect->StopMovement();
  content->SetAnchoredPosition({CentredX(item), content->anchoredPosition().y});
}

void ScrollRectEnsureVisible::ScrollToItem(RectTransform* item) {
  if (!item || !content || !viewport) return;
  CScroll.Stop();
  if (scrollRect) scrollRect->StopMovement();
  // A coroutine needs an active object, so a hidden list jumps straight to the item.
  if (!gameObject().activeInHierarchy()) {
    CenterOnItem(item);
    return;
  }
  // The target is worked out once, at the start; layout changes during the glide are not followed.
  CScroll = StartCoroutine(IScrollTo(CentredX(item)), "ScrollRectEnsureVisible.IScrollTo");
}

Routine ScrollRectEnsureVisible::IScrollTo(float x) {
  for (;;) {
    const Vector2 at = content->anchoredPosition();
    if (std::fabs(x - at.x) < 0.5f) {
      content->SetAnchoredPosition({x, at.y});
      co_return;
    }
    // Each frame covers a share of what remains: at speed 10 and 0.02 s the share is 0.2, so 300
    // units shrink to 240, then 192. The cap of 1 prevents overshoot after a long frame, and the
    // floor of 0.05 keeps the glide moving on very short ones. The 0.5 threshold above ends it, as
    // the shares alone would never quite arrive.
    const float step = std::clamp(speed * Time::unscaledDeltaTime(), 0.0f, 1.0f);
    content->SetAnchoredPosition({at.x + (x - at.x) * std::max(step, 0.05f), at.y});
    co_await NextFrame();
  }
}
