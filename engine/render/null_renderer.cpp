// Recording of draw calls for headless runs and tests.
#include "engine/render/null_renderer.h"

#include <cassert>

#include "engine/log.h"

// Turns each drawing call into a DrawCall record appended to one list, which the query methods
// then filter in call order. Add returns a reference into that list, so it must be filled in
// before the next Add, which may move the records. Clear begins a frame by dropping the old
// records, and clip pushes and pops are counted so that an imbalance shows up there.
DrawCall& NullRenderer::Add(DrawKind kind) {
  calls_.emplace_back();
  calls_.back().kind = kind;
  return calls_.back();
}

void NullRenderer::Clear(Color color) {
  calls_.clear();
  // Checked before the reset below, so the error concerns the frame just ended; the count then
  // restarts at zero and one unbalanced frame isn't reported again in the next.
  if (clipDepth_ != 0) Debug::LogError("Renderer: clip pushes left open at the end of a frame");
  clipDepth_ = 0;
  Add(DrawKind::Clear).color = color;
}

void NullRenderer::FillRect(const Rect& rect, Color color) {
  DrawCall& c = Add(DrawKind::FillRect);
  c.rect = rect;
  c.color = color;
}

void NullRenderer::StrokeRect(const Rect& rect, Color color, float width) {
  DrawCall& c = Add(DrawKind::StrokeRect);
  c.rect = rect;
  c.color = color;
  c.width = width;
}

void NullRenderer::FillRoundedRect(const Rect& rect, float radius, Color color) {
  DrawCall& c = Add(DrawKind::FillRoundedRect);
  c.rect = rect;
  c.radius = radius;
  c.color = color;
}

void NullRenderer::StrokeRoundedRect(const Rect& rect, float radius, Color color, float width) {
  DrawCall& c = Add(DrawKind::StrokeRoundedRect);
  c.rect = rect;
  c.radius = radius;
  c.color = color;
  c.width = width;
}

void NullRenderer::FillCircle(Vector2 centre, float radius, Color color) {
  DrawCall& c = Add(DrawKind::FillCircle);
  // The bounding box of the circle: centre (10, 20) with radius 5 records x 5, y 15, width 10,
  // height 10.
  c.rect = {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius};
  c.radius = radius;
  c.color = color;
}

void NullRenderer::StrokeCircle(Vector2 centre, float radius, Color color, float width) {
  DrawCall& c = Add(DrawKind::StrokeCircle);
  c.rect = {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius};
  c.radius = radius;
  c.color = color;
  c.width = width;
}

void NullRenderer::FillPolygon(std::span<const Vector2> points, Color color) {
  DrawCall& c = Add(DrawKind::FillPolygon);
  // Copied because a span doesn't own its points, and the record outlives the call.
  c.points.assign(points.begin(), points.end());
  c.color = color;
}

void NullRenderer::DrawLine(Vector2 from, Vector2 to, Color color, float width) {
  DrawCall& c = Add(DrawKind::Line);
  c.points = {from, to};
  c.color = color;
  c.width = width;
}

void NullRenderer::DrawTexture(std::string_view textureId, const TextureDraw& draw) {
  DrawCall& c = Add(DrawKind::Texture);
  c.text = std::string(textureId);
  c.rect = draw.dest;
  c.color = draw.tint;
  // The whole draw is kept as well, so a test can read settings beyond the destination and tint
  // copied above.
  c.texture = draw;
}

void NullRenderer::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
  DrawCall& c = Add(DrawKind::Text);
  c.text = std::string(text);
  c.rect = box;
  c.color = style.color;
  c.style = style;
}

Vector2 NullRenderer::MeasureText(std::string_view text, float size, bool bold) {
  size_t codePoints = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
  // once. Two letters at size 20 measure 20 wide, or 22 when bold; empty text is 0 wide but still
  // one size high.
  for (unsigned char ch : text)
    if ((ch & 0xC0) != 0x80) ++codePoints;
  return {static_cast<float>(codePoints) * size * (bold ? 0.55f : 0.5f), size};
}

void NullRenderer::PushClip(const Rect& rect) {
  ++clipDepth_;
  // The rectangle is recorded as passed, not intersected with the clips already open.
  Add(DrawKind::PushClip).rect = rect;
}

void NullRenderer::PopClip() {
  assert(clipDepth_ > 0 && "PopClip without PushClip");
  // Where asserts are compiled out, an extra pop leaves the depth at zero but is still recorded.
  if (clipDepth_ > 0) --clipDepth_;
  Add(DrawKind::PopClip);
}

void NullRenderer::Present() {
  ++frames_;
  // The records stay readable after this, until the next Clear or Reset.
  Add(DrawKind::Present);
}

size_t NullRenderer::Count(DrawKind kind) const {
  size_t n = 0;
  for (auto& c : calls_) n += c.kind == kind;
  return n;
}

std::vector<std::string> NullRenderer::Texts() const {
  std::vector<std::string> out;
  for (auto& c : calls_)
    if (c.kind == DrawKind::Text) out.push_back(c.text);
  return out;
}

std::vector<std::string> NullRenderer::Textures() const {
  std::vector<std::string> out;
  for (auto& c : calls_)
    if (c.kind == DrawKind::Texture) out.push_back(c.text);
  return out;
}

void NullRenderer::Reset() {
  // Unlike Clear, this logs nothing about open clips, leaves the list empty and restarts the frame
  // count.
  calls_.clear();
  clipDepth_ = 0;
  frames_ = 0;
}
