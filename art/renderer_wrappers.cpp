// Renderers that wrap or stand in for another: the tinting pass-through and the measuring stand-in.
#include "art/renderer_wrappers.h"

#include <algorithm>

namespace Art {

// The tinting renderer forwards each call to the one it wraps, passing colours through Apply and
// leaving geometry, clipping and measuring untouched. The measuring renderer paints nothing: its
// drawing calls, apart from Clear and text, end in Add, which widens one box that a caller reads
// afterwards.
void TintedRenderer::Clear(Color c) {
  inner_.Clear(Apply(c));
}
void TintedRenderer::FillRect(const Rect& rect, Color c) {
  inner_.FillRect(rect, Apply(c));
}
void TintedRenderer::StrokeRect(const Rect& rect, Color c, float width) {
  inner_.StrokeRect(rect, Apply(c), width);
}
void TintedRenderer::FillRoundedRect(const Rect& rect, float radius, Color c) {
  inner_.FillRoundedRect(rect, radius, Apply(c));
}
void TintedRenderer::StrokeRoundedRect(const Rect& rect, float radius, Color c, float width) {
  inner_.StrokeRoundedRect(rect, radius, Apply(c), width);
}
void TintedRenderer::FillCircle(Vector2 centre, float radius, Color c) {
  inner_.FillCircle(centre, radius, Apply(c));
}
void TintedRenderer::StrokeCircle(Vector2 centre, float radius, Color c, float width) {
  inner_.StrokeCircle(centre, radius, Apply(c), width);
}
void TintedRenderer::FillPolygon(std::span<const Vector2> points, Color c) {
  inner_.FillPolygon(points, Apply(c));
}
void TintedRenderer::DrawLine(Vector2 from, Vector2 to, Color c, float width) {
  inner_.DrawLine(from, to, Apply(c), width);
}
void TintedRenderer::DrawTexture(std::string_view id, const TextureDraw& draw) {
  TextureDraw d = draw;
  d.tint = Apply(draw.tint);
  // Apply changes only the tint, so the flag must go along for the texture itself to be greyed. A
  // draw that already asked for grey keeps it.
  d.grey = draw.grey || grey_;
  inner_.DrawTexture(id, d);
}
void TintedRenderer::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
  TextStyle s = style;
  s.color = Apply(style.color);
  inner_.DrawText(text, box, s);
}
Vector2 TintedRenderer::MeasureText(std::string_view text, float size, bool bold) {
  return inner_.MeasureText(text, size, bold);
}
void TintedRenderer::PushClip(const Rect& rect) {
  inner_.PushClip(rect);
}
void TintedRenderer::PopClip() {
  inner_.PopClip();
}
void TintedRenderer::Present() {
  inner_.Present();
}

void BoundsRenderer::FillCircle(Vector2 c, float radius, Color) {
  Add({c.x - radius, c.y - radius, 2 * radius, 2 * radius});
}
void BoundsRenderer::FillPolygon(std::span<const Vector2> points, Color) {
  // The corners are enough, since a polygon never reaches outside the box round them.
  for (Vector2 p : points) Add({p.x, p.y, 0, 0});
}
void BoundsRenderer::DrawLine(Vector2 from, Vector2 to, Color, float width) {
  // Treats both ends as round, so a line from (0, 0) to (4, 0) of width 2 gives x from -1 to 5 and
  // y from -1 to 1.
  FillCircle(from, width / 2, {});
  FillCircle(to, width / 2, {});
}
Vector2 BoundsRenderer::MeasureText(std::string_view text, float size, bool) {
  // A rough estimate without a font, half the size per byte of text: five bytes at size 20 give 50
  // by 20.
  return {0.5f * size * static_cast<float>(text.size()), size};
}
void BoundsRenderer::Add(const Rect& r) {
  // The edges start inverted at plus and minus 1e9, so the first rectangle replaces all four, and
  // empty() holds until then.
  left = std::min(left, r.x), bottom = std::min(bottom, r.y);
  right = std::max(right, r.x + r.width), top = std::max(top, r.y + r.height);
}

}  // namespace Art
