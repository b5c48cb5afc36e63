// The drawing interface every backend implements: shapes, textures, text and clipping on the screen.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "engine/math.h"

// Every call works in screen units of the virtual screen (1080 x 1920 portrait unless the platform sets
// another size, see ScreenInfo): origin at the bottom-left corner, y pointing up. A Rect's (x, y) is its
// bottom-left corner. The window backend letterboxes the virtual screen and flips y itself.

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// 0 left / lower, 1 centre, 2 right / upper.
inline int HorizontalOf(TextAnchor a) {
  return static_cast<int>(a) % 3;
}
inline int VerticalOf(TextAnchor a) {
  return 2 - static_cast<int>(a) / 3;
}

struct TextStyle {
  float size = 40;  // line height, screen units
  Color color;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
};

struct TextureDraw {
  Rect dest;            // placement before rotation
  Rect uv{0, 0, 1, 1};  // the part of the texture shown, normalised, origin bottom-left
  Color tint;
  float rotation = 0;  // degrees counter-clockwise about the centre of dest
  bool flipX = false;
  bool flipY = false;
  bool grey = false;  // desaturated (the grey material)
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Starts a frame.
  virtual void Clear(Color color) = 0;
  virtual void FillRect(const Rect& rect, Color color) = 0;
  virtual void StrokeRect(const Rect& rect, Color color, float width) = 0;
  virtual void FillRoundedRect(const Rect& rect, float radius, Color color) = 0;
  virtual void StrokeRoundedRect(const Rect& rect, float radius, Color color, float width) = 0;
  virtual void FillCircle(Vector2 centre, float radius, Color color) = 0;
  virtual void StrokeCircle(Vector2 centre, float radius, Color color, float width) = 0;
  // A simple polygon drawn as a fan from its first point (convex, or star-shaped around that point).
  virtual void FillPolygon(std::span<const Vector2> points, Color color) = 0;
  virtual void DrawLine(Vector2 from, Vector2 to, Color color, float width) = 0;
  // A tapering trail along `spine` (at least two points): half its width at each point in `halfWidths`,
  // the segment from point i to i + 1 in `colours[i]`; segments shorter than half a unit are left out.
  // By default each segment is its own quad; a backend may fill the whole strip at once.
  virtual void FillTrail(std::span<const Vector2> spine, std::span<const float> halfWidths,
                         std::span<const Color> colours);
  // Unknown ids draw a placeholder; they are never an error.
  virtual void DrawTexture(std::string_view textureId, const TextureDraw& draw) = 0;
  // One line of UTF-8 text placed inside `box` by the style's alignment; no wrapping.
  virtual void DrawText(std::string_view text, const Rect& box, const TextStyle& style) = 0;
  // Width and height of one line at `size`, screen units.
  virtual Vector2 MeasureText(std::string_view text, float size, bool bold) = 0;
  // The new clip is intersected with the one in force; pops must match pushes within a frame.
  virtual void PushClip(const Rect& rect) = 0;
  virtual void PopClip() = 0;
  // Ends a frame.
  virtual void Present() = 0;

  // A picture that looks the same wherever it is placed: `paint` draws it with its origin at the point
  // and with the alpha it is handed, inside `bounds` (screen units around that origin). A backend that
  // keeps pictures may paint it once under `key`, which must name everything the picture depends on but
  // the screen's scale, and from then on lay the kept image at `origin` with `alpha` (as one layer).
  // The others just paint.
  using Paint = std::function<void(Renderer& renderer, Vector2 origin, float alpha)>;
  virtual bool KeepsPictures() const { return false; }
  virtual void DrawPicture(std::string_view key, Vector2 origin, const Rect& bounds, float alpha,
                           const Paint& paint) {
    (void)key, (void)bounds;
    paint(*this, origin, alpha);
  }
};
