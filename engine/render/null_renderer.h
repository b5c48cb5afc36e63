// The headless backend: draws nothing and records every call of the current frame for tests to read.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

enum class DrawKind {
  Clear,
  FillRect,
  StrokeRect,
  FillRoundedRect,
  StrokeRoundedRect,
  FillCircle,
  StrokeCircle,
  FillPolygon,
  Line,
  Texture,
  Text,
  PushClip,
  PopClip,
  Present
};

struct DrawCall {
  DrawKind kind = DrawKind::Clear;
  Rect rect;         // rectangles, texture destination, text box, clip; circles: their bounding box
  Color color;       // fill, stroke, tint or text colour
  std::string text;  // the text, or the texture id
  float width = 0;   // strokes and lines
  float radius = 0;  // rounded corners and circles
  std::vector<Vector2> points;  // polygons; lines: both ends
  TextStyle style;
  TextureDraw texture;
};

class NullRenderer : public Renderer {
 public:
  // Clear starts a new frame: the previous frame's records are dropped.
  void Clear(Color color) override;
  void FillRect(const Rect& rect, Color color) override;
  void StrokeRect(const Rect& rect, Color color, float width) override;
  void FillRoundedRect(const Rect& rect, float radius, Color color) override;
  void StrokeRoundedRect(const Rect& rect, float radius, Color color, float width) override;
  void FillCircle(Vector2 centre, float radius, Color color) override;
  void StrokeCircle(Vector2 centre, float radius, Color color, float width) override;
  void FillPolygon(std::span<const Vector2> points, Color color) override;
  void DrawLine(Vector2 from, Vector2 to, Color color, float width) override;
  void DrawTexture(std::string_view textureId, const TextureDraw& draw) override;
  void DrawText(std::string_view text, const Rect& box, const TextStyle& style) override;
  // A fixed-pitch estimate: each code point is half the size wide (0.55 when bold), one size high.
  Vector2 MeasureText(std::string_view text, float size, bool bold) override;
  void PushClip(const Rect& rect) override;
  void PopClip() override;
  void Present() override;

  const std::vector<DrawCall>& calls() const { return calls_; }
  size_t Count(DrawKind kind) const;
  std::vector<std::string> Texts() const;     // text draws of this frame, in order
  std::vector<std::string> Textures() const;  // texture ids of this frame, in order
  int frames() const { return frames_; }      // presents so far
  int clipDepth() const { return clipDepth_; }
  void Reset();

 private:
  DrawCall& Add(DrawKind kind);

  std::vector<DrawCall> calls_;
  int frames_ = 0;
  int clipDepth_ = 0;
};
