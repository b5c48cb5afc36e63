// A Renderer that draws the virtual screen letterboxed into pixels in memory, keeping pictures and texts
// it has drawn once as images. A window backend shows the pixels and supplies the font.
// A frame's drawings are recorded and laid when it ends: only where they differ from the last frame's
// (the pixels there are kept between frames), with the same pixels as drawing it all again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
  // This often the room kept for recording frames is cut to twice what the busiest of them needed.
  static constexpr uint64_t kTrimFrames = 600;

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
  // Ends the frame: lays what changed. Backends show the pixels first.
  void Present() override;
  bool KeepsPictures() const override { return true; }
  void DrawPicture(std::string_view key, Vector2 origin, const Rect& bounds, float alpha,
                   const Paint& paint) override;

  // The output in pixels (1 x 1 at least), drawn into pixels of the renderer's own. A new scale lets every
  // kept picture go. Until an output is given, drawing lands nowhere.
  void SetOutputSize(int width, int height);
  // Draws into pixels owned elsewhere (a window's surface) instead, at their size; they must stay valid
  // until the next call, and start a frame with Clear. Other pixels than last time are drawn whole.
  void UseFrame(const Soft::PixelView& pixels);
  // The pixels of the frame drawn so far (alpha 255 everywhere); what is recorded is laid first.
  const Soft::PixelView& frame() {
    FinishFrame();
    return frame_;
  }
  // The next frame is drawn whole, as when the pixels may no longer be the last frame's.
  void RepaintAll() { repaintAll_ = true; }
  // The boxes of pixels the last frame ended changed, apart and in no order; none when it looked the same.
  const std::vector<Soft::Box>& changed() const { return changed_; }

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
    uint64_t painted = 0;          // pictures painted to be kept, since the start
    uint64_t reused = 0;           // draws served by a kept picture
    uint64_t framesDrawn = 0;      // frames ended
    uint64_t framesUnchanged = 0;  // of which nothing changed
    uint64_t pixelsRepainted = 0;  // laid again, since the start
    size_t scratchBytes = 0;       // room for recording and filling frames
  };
  Stats stats() const;

 protected:
  // Font pixels for a line `linePixels` high, and the line drawn as coverage; false when it cannot be.
  virtual int TextPixelSize(float linePixels) const;
  virtual bool RasterizeText(std::string_view text, int pixelSize, bool bold, Soft::Mask& out);
  float scale() const { return scale_; }
  // Lays what the frame recorded where it differs from the last frame's, and sets changed(); drawing
  // after it before the next Clear is laid over the whole frame. Backends call it before they read.
  void FinishFrame();

 private:
  using Picture = PictureCache::Picture;
  struct TextEntry {
    Soft::Mask mask;
    uint64_t lastFrame = 0;
  };
  class CaptureScope;

  // One drawing in pixels, as recorded: what it lays, the clip in force and the pixels it may change.
  struct Op {
    enum Kind : uint8_t { kBox, kFill, kSteps, kSprite, kMask } kind = kBox;
    bool covers = false;                       // lays an opaque colour on every pixel of `bounds`
    uint32_t first = 0, count = 0, inner = 0;  // the outline's points (and a hole's) in the list
    uint32_t stepsAt = 0;                      // a strip's colours (and ends) in the list
    Soft::Box clip, bounds;
    Soft::Pixel colour = 0;
    int x = 0, y = 0;
    uint32_t alpha = 255;  // a strip's count of colours
    uint64_t hash = 0;     // of all the rest but `sprite` and `mask`
    std::shared_ptr<const Soft::Sprite> sprite;
    const Soft::Mask* mask = nullptr;  // valid until texts are let go after the frame
    Soft::Point from{0, 0}, axis{0, 0};
  };
  struct OpList {
    std::vector<Op> ops;
    std::vector<Soft::Point> points;
    std::vector<float> ends;
    std::vector<Soft::Pixel> colours;
    void Clear();
  };
  // Sizes only: the most a frame's list held since the last trim.
  struct ListSizes {
    size_t ops = 0, points = 0, ends = 0, colours = 0;
  };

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
  void TrimScratch();

  // Drawn at once into a picture being painted, otherwise recorded for the frame.
  void AddBox(const Soft::Box& box, Soft::Pixel colour);
  void AddFill(std::span<const Soft::Point> outline, std::span<const Soft::Point> hole, Soft::Pixel colour);
  void AddSteps(std::span<const Soft::Point> outline, const Soft::Rasterizer::Steps& steps);
  void AddSprite(const std::shared_ptr<const Soft::Sprite>& sprite, int x, int y, uint32_t alpha);
  void AddMask(const Soft::Mask& mask, uint64_t key, int x, int y, Soft::Pixel colour);
  void Record(Op& op);
  // Lays `op` of `list` onto the frame, changing only pixels inside `write`.
  void Lay(const OpList& list, const Op& op, const Soft::Box& write);
  static bool SameOp(const OpList& a, const Op& p, const OpList& b, const Op& q);
  // The boxes of pixels whose drawings differ between the last frame and this one.
  void FindChanges(std::vector<Soft::Box>& boxes);
  static void MergeBoxes(std::vector<Soft::Box>& boxes, const Soft::Box& bounds);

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
  OpList list_, last_;  // this frame's drawings and those the pixels hold
  ListSizes listPeak_;
  bool cleared_ = false;    // the frame began with Clear and is not laid yet
  bool repaintAll_ = true;  // the pixels may not be the last frame's
  std::vector<Soft::Box> changed_;
  std::vector<int> matched_, chain_, chainAt_;  // scratch for finding changes
  std::vector<char> kept_, keptOld_;
  std::vector<std::pair<uint64_t, int>> byHash_;
  uint64_t framesDrawn_ = 0, framesUnchanged_ = 0, pixelsRepainted_ = 0;
  bool painting_ = false;
  TexturePainter painter_;
  PictureCache pictures_;
  Soft::KeyMap<TextEntry> texts_;
  std::string key_, textKey_;  // scratch for building keys
  uint64_t frameNumber_ = 0, painted_ = 0, reused_ = 0;
};
