// Renderers that wrap or stand in for another: one tints and greys every colour, one only measures.
#pragma once

#include <span>
#include <string_view>

#include "engine/render/renderer.h"

namespace Art {

// Every colour goes through a tint and, when asked, the grey material, so painters that know nothing of
// tints (plants, zombies) can draw icons as well.
class TintedRenderer final : public Renderer {
 public:
  TintedRenderer(Renderer& inner, Color tint, bool grey) : inner_(inner), tint_(tint), grey_(grey) {}

  Color Apply(Color c) const {
    Color t{c.r * tint_.r, c.g * tint_.g, c.b * tint_.b, c.a * tint_.a};
    if (!grey_) return t;
    float l = 0.3f * t.r + 0.59f * t.g + 0.11f * t.b;
    return Color{l, l, l, t.a};
  }

  void Clear(Color c) override;
  void FillRect(const Rect& rect, Color c) override;
  void StrokeRect(const Rect& rect, Color c, float width) override;
  void FillRoundedRect(const Rect& rect, float radius, Color c) override;
  void StrokeRoundedRect(const Rect& rect, float radius, Color c, float width) override;
  void FillCircle(Vector2 centre, float radius, Color c) override;
  void StrokeCircle(Vector2 centre, float radius, Color c, float width) override;
  void FillPolygon(std::span<const Vector2> points, Color c) override;
  void DrawLine(Vector2 from, Vector2 to, Color c, float width) override;
  void DrawTexture(std::string_view id, const TextureDraw& draw) override;
  void DrawText(std::string_view text, const Rect& box, const TextStyle& style) override;
  Vector2 MeasureText(std::string_view text, float size, bool bold) override;
  void PushClip(const Rect& rect) override;
  void PopClip() override;
  void Present() override;

 private:
  Renderer& inner_;
  Color tint_;
  bool grey_;
};

// Draws nothing and keeps the box round everything drawn: how big a painter's figure really is.
class BoundsRenderer final : public Renderer {
 public:
  float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
  bool empty() const { return left > right; }

  void Clear(Color) override {}
  void FillRect(const Rect& rect, Color) override { Add(rect); }
  void StrokeRect(const Rect& rect, Color, float) override { Add(rect); }
  void FillRoundedRect(const Rect& rect, float, Color) override { Add(rect); }
  void StrokeRoundedRect(const Rect& rect, float, Color, float) override { Add(rect); }
  void FillCircle(Vector2 c, float radius, Color) override;
  void StrokeCircle(Vector2 c, float radius, Color, float) override { FillCircle(c, radius, {}); }
  void FillPolygon(std::span<const Vector2> points, Color) override;
  void DrawLine(Vector2 from, Vector2 to, Color, float width) override;
  void DrawTexture(std::string_view, const TextureDraw& draw) override { Add(draw.dest); }
  // Text boxes are far wider than their text; what they label is drawn round them anyway.
  void DrawText(std::string_view, const Rect&, const TextStyle&) override {}
  Vector2 MeasureText(std::string_view text, float size, bool) override;
  void PushClip(const Rect&) override {}
  void PopClip() override {}
  void Present() override {}

 private:
  void Add(const Rect& r);
};

}  // namespace Art
