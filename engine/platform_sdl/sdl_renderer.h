// The window's Renderer: draws the virtual screen letterboxed into an SDL render target, text by SDL_ttf.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
typedef struct _TTF_Font TTF_Font;

// Where the fonts are: the regular and bold faces. Empty paths are looked up among the usual places.
struct SdlFontPaths {
  std::filesystem::path regular;
  std::filesystem::path bold;
};
// SPROUTWALL_FONT (and SPROUTWALL_FONT_BOLD) override the given paths, then the system's DejaVu faces.
SdlFontPaths FindFonts(const SdlFontPaths& requested);

class SdlRenderer : public Renderer {
 public:
  // Draws into `renderer` (not owned). Throws std::runtime_error when no font can be opened.
  SdlRenderer(SDL_Renderer* renderer, const SdlFontPaths& fonts, Vector2 virtualSize = {1080, 1920});
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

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
  Vector2 MeasureText(std::string_view text, float size, bool bold) override;
  void PushClip(const Rect& rect) override;
  void PopClip() override;
  void Present() override;

  // Textures are drawn by this painter when set (it returns false for ids it does not know); otherwise,
  // and for unknown ids, a tinted rounded placeholder stands in.
  using TexturePainter = std::function<bool(Renderer&, std::string_view id, const TextureDraw&)>;
  void SetTexturePainter(TexturePainter painter) { painter_ = std::move(painter); }
  // Moves the whole picture, screen units (the desktop's vibration).
  void SetShake(Vector2 offset) { shake_ = offset; }
  // The next Present writes the frame to this PNG first; the result is reported to `done`.
  void RequestScreenshot(std::filesystem::path path, std::function<void(bool ok)> done = {});

  // Window pixel -> screen units (origin bottom-left), for the pointer.
  Vector2 PixelToScreen(Vector2 pixel) const;

 private:
  struct TextEntry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    uint64_t lastFrame = 0;
  };
  struct Point {
    float x, y;
  };

  void UpdateMapping();
  Point ToPixel(Vector2 p) const;
  float Scale() const { return scale_; }
  // A filled convex outline (pixels, either winding) with a one-pixel soft edge.
  void FillConvex(const std::vector<Point>& outline, Color color);
  // The band between two outlines of the same length (strokes).
  void FillBand(const std::vector<Point>& outer, const std::vector<Point>& inner, Color color);
  void RoundedOutline(const Rect& rect, float radius, float grow, std::vector<Point>& out) const;
  void CircleOutline(Vector2 centre, float radius, float grow, std::vector<Point>& out) const;
  void Submit();
  void ApplyClip();
  TTF_Font* FontFor(bool bold, int pixelSize);
  TextEntry* TextureFor(std::string_view text, int pixelSize, bool bold);
  void Evict();

  SDL_Renderer* renderer_;
  TTF_Font* regular_ = nullptr;
  TTF_Font* bold_ = nullptr;
  float pointsPerLine_ = 0.86f;  // font point size per unit of line height
  Vector2 virtual_;
  float scale_ = 1, offsetX_ = 0, offsetY_ = 0;
  int outputW_ = 0, outputH_ = 0;
  Vector2 shake_;
  std::vector<Rect> clips_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Point> scratchA_, scratchB_;
  std::unordered_map<std::string, TextEntry> texts_;
  uint64_t frame_ = 0;
  TexturePainter painter_;
  bool painting_ = false;
  std::filesystem::path screenshot_;
  std::function<void(bool)> screenshotDone_;
};
