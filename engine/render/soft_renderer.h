// A Renderer that draws the virtual screen letterboxed into pixels in memory, keeping pictures and texts
// it has drawn once as images. A window backend shows the pixels and supplies the font.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/picture_cache.h"
#include "engine/render/renderer.h"
#include "engine/render/soft_canvas.h"

class SoftRenderer : public Renderer {
 public:
  // Bytes of kept pictures at most for an output of 540 x 960 pixels, more in proportion for larger
  // ones; the least recently drawn go first.
  static constexpr size_t kPictureBudget = size_t{12} << 20;
  // Pictures and texts not drawn for this many frames are let go.
  static constexpr uint64_t kIdleFrames = 120;

  explicit SoftRenderer(Vector2 virtualSize = {1080, 1920});
  ~SoftRenderer() override;
  SoftRenderer(const SoftRenderer&) = delete;
  SoftRenderer& operator=(const SoftRenderer&) = delete;

  void Clear(Color color) override;
  void FillRect(const Rect& rect, Color color) override;
  void StrokeRect(const Rect& rect, Color color, float width) override;
  void FillRoundedRect(const Rect& rect, float radius, Color color) override;
  void StrokeRoundedRect(const Rect& rect, float radius, Color color, float width) override;
  void FillCircle(Vector2 centre, float radius, Color color) override;
  void StrokeCircle(Vector2 centre, float radius, Color color, float width) override;
  void FillPolygon(std::span<const Vector2> points, Color color) override;
  void DrawLine(Vector2 from, Vector2 to, Color color, float width) override;
  // One outline for the whole strip, its colour stepping along the trail from end to end.
  void FillTrail(std::span<const Vector2> spine, std::span<const float> halfWidths,
                 std::span<const Color> colours) override;
  void DrawTexture(std::string_view textureId, const TextureDraw& turned) override;
  void DrawText(std::string_view text, const Rect& box, const TextStyle& style) override;
  // Without a font: each code point half the size wide (0.55 bold), like the null backend.
  Vector2 MeasureText(std::string_view text, float size, bool bold) override;
  void PushClip(const Rect& rect) override;
  void PopClip() override;
  // Ends the frame's bookkeeping; backends show the pixels first.
  void Present() override;
  bool KeepsPictures() const override { return true; }
  void DrawPicture(std::string_view key, Vector2 origin, const Rect& bounds, float alpha,
                   const Paint& paint) override;

  // The output in pixels (1 x 1 at least), drawn into pixels of the renderer's own. A new scale lets every
  // kept picture go. Until an output is given, drawing lands nowhere.
  void SetOutputSize(int width, int height);
  // Draws into pixels owned elsewhere (a window's surface) instead, at their size; they must stay valid
  // until the next call, and start a frame with Clear.
  void UseFrame(const Soft::PixelView& pixels);
  // The pixels of the last frame drawn (alpha 255 everywhere).
  const Soft::PixelView& frame() const { return frame_; }

  // Textures are drawn by this painter when set (it returns false for ids it does not know); otherwise,
  // and for unknown ids, a tinted rounded placeholder stands in. Painted textures stand upright (the
  // painter is handed no rotation) and are kept as pictures by all the painter is handed but their place
  // and the tint's alpha, which fades the whole picture.
  using TexturePainter = std::function<bool(Renderer&, std::string_view id, const TextureDraw&)>;
  void SetTexturePainter(TexturePainter painter) { painter_ = std::move(painter); }
  // Moves the whole picture, screen units (the desktop's vibration).
  void SetShake(Vector2 offset);
  // Output pixel -> screen units (origin bottom-left), for the pointer.
  Vector2 PixelToScreen(Vector2 pixel) const;

  struct Stats {
    size_t pictures = 0, pictureBytes = 0, texts = 0, textBytes = 0;
    uint64_t painted = 0;       // pictures painted to be kept, since the start
    uint64_t reused = 0;        // draws served by a kept picture
    uint64_t clearsHidden = 0;  // frames whose clear an opaque backdrop made needless
    uint64_t layersCopied = 0;  // frames whose still layer was copied whole
  };
  Stats stats() const;

 protected:
  // Font pixels for a line `linePixels` high, and the line drawn as coverage; false when it cannot be.
  virtual int TextPixelSize(float linePixels) const;
  virtual bool RasterizeText(std::string_view text, int pixelSize, bool bold, Soft::Mask& out);
  float scale() const { return scale_; }
  // Lays the colour Clear asked for, unless it is still pending: Clear waits for the first drawing, and
  // when that is an opaque kept picture covering the whole screen, the colour is never laid at all.
  // Backends call it before they read the frame.
  void ResolveClear();

 private:
  using Picture = PictureCache::Picture;
  struct TextEntry {
    Soft::Mask mask;
    uint64_t lastFrame = 0;
  };
  class CaptureScope;

  void Adopt(const Soft::PixelView& pixels);
  void UpdateMapping();
  Soft::Point ToPixel(Vector2 p) const { return {originX_ + p.x * scale_, originY_ - p.y * scale_}; }
  void ApplyClip();
  // A filled outline (pixels, either winding) with a one-pixel soft edge outside it.
  void FillOutline(std::span<const Soft::Point> outline, Color color);
  // The band between two outlines of the same winding (strokes).
  void FillBand(std::span<const Soft::Point> outer, std::vector<Soft::Point>& inner, Color color);
  void RoundedOutline(const Rect& rect, float radius, float grow, std::vector<Soft::Point>& out) const;
  void CircleOutline(Vector2 centre, float radius, float grow, std::vector<Soft::Point>& out) const;
  void PaintTexture(Renderer& target, std::string_view id, const TextureDraw& draw);
  // Paints the picture into pixels of its own and keeps it.
  Picture* Capture(std::string_view key, Vector2 origin, const Rect& bounds, const Paint& paint);
  const Soft::Mask* TextFor(std::string_view text, int pixelSize, bool bold);
  void Evict();

  Vector2 virtual_;
  float scale_ = 1, offsetX_ = 0, offsetY_ = 0;
  float originX_ = 0, originY_ = 0;  // where screen (0, 0) lands, shake included
  int outputW_ = 0, outputH_ = 0;
  Vector2 shake_;
  std::vector<Soft::Pixel> framePixels_;
  Soft::PixelView frame_;
  Soft::PixelView target_;  // the frame, or a picture being painted
  Soft::Box screenBox_, clipBox_;
  std::vector<Rect> clips_;
  Soft::Rasterizer raster_;
  std::vector<Soft::Point> scratchA_, scratchB_, grown_;
  std::vector<Soft::Pixel> capture_;
  bool capturing_ = false;
  // The still layer: an opaque backdrop and the kept pictures laid straight after it, drawn when the
  // first other drawing comes; the same layer two frames running is kept as whole-frame pixels.
  struct LaidPicture {
    std::string key;
    int x = 0, y = 0;
    uint32_t strength = 255;
    Soft::Box clip;
    Picture* picture = nullptr;  // valid until the layer is laid
  };
  void LayStillLayer();
  bool layerOpen_ = false;
  std::vector<LaidPicture> layer_, lastLayer_, still_;
  std::vector<Soft::Pixel> stillPixels_;
  int stillW_ = 0, stillH_ = 0;
  uint64_t layersCopied_ = 0;
  bool clearPending_ = false, clearLetterbox_ = false;
  Soft::Box clearBox_;
  Soft::Pixel clearColour_ = 0;
  bool painting_ = false;
  TexturePainter painter_;
  PictureCache pictures_;
  Soft::KeyMap<TextEntry> texts_;
  std::string key_, textKey_;  // scratch for building keys
  uint64_t frameNumber_ = 0, painted_ = 0, reused_ = 0, clearsHidden_ = 0;
};
