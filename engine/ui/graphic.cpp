// Colour composition of interface graphics.
#include "engine/ui/graphic.h"

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

RectTransform* Graphic::rectTransform() const {
  return RectTransform::Of(gameObject());
}

Color Greyed(Color c) {
  float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  return {l, l, l, c.a};
}

Color Graphic::stateTint() const {
  return tintOwner_ ? tintOwner_->LookTint() : stateTint_;
}

Color Graphic::DrawColor(const DrawContext& context) const {
  const Color t = stateTint();
  Color c{color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a * context.alpha};
  return IsGrey() ? Greyed(c) : c;
}

void Graphic::OnBeforeAwake() {
  if (!RectTransform::Of(gameObject())) gameObject().AddComponent<RectTransform>();
}
