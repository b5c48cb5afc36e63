// Colour composition of interface graphics.
#include "engine/ui/graphic.h"

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

// Works out the colour a graphic is drawn with. The tint is asked of the button being followed, or
// is the last one stored when none is; greying comes last, so it also takes the colour out of the
// tint.
RectTransform* Graphic::rectTransform() const {
  return RectTransform::Of(gameObject());
}

Color Greyed(Color c) {
  // The weights add up to 1, so white stays white, while pure red becomes a grey of 0.299.
  float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  return {l, l, l, c.a};
}

Color Graphic::stateTint() const {
  return tintOwner_ ? tintOwner_->LookTint() : stateTint_;
}

namespace {
Color Composed(Color color, Color tint, const DrawContext& context, bool grey) {
  Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * context.alpha};
  return grey ? Greyed(c) : c;
}
// Kept out of DrawColor, whose usual path then needs no frame for the call.
[[gnu::noinline]] Color FollowedColor(const Graphic& g, const Button& owner, const DrawContext& context) {
  return Composed(g.color, owner.LookTint(), context, g.IsGrey());
}
}  // namespace

Color Graphic::DrawColor(const DrawContext& context) const {
  if (tintOwner_) return FollowedColor(*this, *tintOwner_, context);
  return Composed(color, stateTint_, context, IsGrey());
}

void Graphic::OnBeforeAwake() {
  if (!RectTransform::Of(gameObject())) gameObject().AddComponent<RectTransform>();
}
