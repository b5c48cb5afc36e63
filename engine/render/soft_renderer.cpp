// Shapes become outlines in pixels, filled with a soft edge; pictures, textures and texts are kept images.
#include "engine/render/soft_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Turns drawing calls in virtual units, y up, into premultiplied pixels of one frame. Clear only
// notes its work; calls that write pixels settle it first through ResolveClear, and Present
// settles whatever is left. Shapes are built as pixel outlines in shared scratch vectors, so one
// must be filled before the next is built. Large rounded cards and painted textures go through
// DrawPicture, which keeps the result as a sprite under a key and, right after a clear, may queue
// it in a still layer. While a sprite is painted, CaptureScope points the same members at its
// canvas.
constexpr float kFringe = 1.0f;                 // pixels of soft edge around every filled shape
constexpr Soft::Pixel kLetterbox = 0xFF1E2418;  // the bands beside the virtual screen

uint32_t AlphaByte(float a) {
  return static_cast<uint32_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// Points the drawing at a picture's own pixels until it ends; the frame's state comes back even when the
// painting throws.
class SoftRenderer::CaptureScope {
 public:
  // The initialiser list saves the frame's state before the body overwrites it. Swapping with the
  // empty clips_ leaves the renderer without clips, so a clip active on screen cannot cut the
  // picture. ApplyClip comes last because it reads both capturing_ and target_.
  CaptureScope(SoftRenderer& r, Soft::PixelView canvas, float originX, float originY)
      : r_(r), target_(r.target_), clipBox_(r.clipBox_), originX_(r.originX_), originY_(r.originY_) {
    clips_.swap(r.clips_);
    r.target_ = canvas;
    r.originX_ = originX, r.originY_ = originY;
    r.capturing_ = true;
    r.ApplyClip();
  }
  // Puts the saved clipBox_ back directly instead of calling ApplyClip, so the frame goes on with
  // exactly the box it had. Clips the painting left pushed go away with the swapped vector.
  ~CaptureScope() {
    r_.capturing_ = false;
    r_.target_ = target_;
    r_.clipBox_ = clipBox_;
    r_.originX_ = originX_, r_.originY_ = originY_;
    r_.clips_.swap(clips_);
  }
  CaptureScope(const CaptureScope&) = delete;
  CaptureScope& operator=(const CaptureScope&) = delete;

 private:
  SoftRenderer& r_;
  Soft::PixelView target_;
  Soft::Box clipBox_;
  float originX_, originY_;
  std::vector<Rect> clips_;
};

// Mapping is set up here so that scale_ is usable as a divisor before an output size is known.
SoftRenderer::SoftRenderer(Vector2 virtualSize) : virtual_(virtualSize) {
  pictures_.SetBudget(kPictureBudget);
  UpdateMapping();
}

SoftRenderer::~SoftRenderer() = default;

// Sizes below 1 become 1, so the buffer is not empty. A repeated call with the same size keeps the
// pixels, but only while the frame is still this object's own buffer.
void SoftRenderer::SetOutputSize(int width, int height) {
  width = std::max(width, 1), height = std::max(height, 1);
  if (!framePixels_.empty() && frame_.pixels == framePixels_.data() && width == outputW_ &&
      height == outputH_)
    return;
  // A fresh buffer: assigning would keep a larger old one's memory after the window shrinks.
  std::vector<Soft::Pixel>(static_cast<size_t>(width) * static_cast<size_t>(height), kLetterbox)
      .swap(framePixels_);
  Adopt({framePixels_.data(), width, height, width});
}

// The pixels stay the caller's, and the own buffer is released. Being empty, it also makes a later
// SetOutputSize allocate again even for an unchanged size.
void SoftRenderer::UseFrame(const Soft::PixelView& pixels) {
  if (!framePixels_.empty()) std::vector<Soft::Pixel>().swap(framePixels_);
  Adopt(pixels);
}

// A new buffer of the same size only swaps the view, so a caller may hand over a different one
// each frame and keep the kept pictures.
void SoftRenderer::Adopt(const Soft::PixelView& pixels) {
  frame_ = pixels;
  if (!capturing_) target_ = frame_;
  if (pixels.width == outputW_ && pixels.height == outputH_) return;
  const float oldScale = scale_;
  outputW_ = pixels.width, outputH_ = pixels.height;
  const double area = static_cast<double>(outputW_) * static_cast<double>(outputH_);
  // The budget grows with the output's area and does not drop below its base: 1080 x 1920 has four
  // times the pixels of 540 x 960 and gets four times the bytes.
  pictures_.SetBudget(std::max(
      kPictureBudget, static_cast<size_t>(static_cast<double>(kPictureBudget) * area / (540.0 * 960.0))));
  UpdateMapping();
  // Texts need no clearing here because their keys hold the pixel size, while picture keys do not
  // hold the scale.
  if (scale_ != oldScale) {
    pictures_.Clear();  // painted at the old scale
  }
}

// Fits the virtual screen into the output at one scale and centres it. A 100 x 200 screen in 300 x
// 400 pixels gets scale min(3, 2) = 2, offsetX_ (300 - 200) / 2 = 50 and offsetY_ 0. Without
// shake, virtual y = 0 then lies at originY_ = 400, the bottom edge.
void SoftRenderer::UpdateMapping() {
  // Before any output is given the virtual screen stands for it.
  const float w = outputW_ > 0 ? static_cast<float>(outputW_) : virtual_.x;
  const float h = outputH_ > 0 ? static_cast<float>(outputH_) : virtual_.y;
  scale_ = std::min(w / virtual_.x, h / virtual_.y);
  // Whole-pixel offsets keep text and rectangle edges crisp.
  offsetX_ = std::floor((w - virtual_.x * scale_) / 2);
  offsetY_ = std::floor((h - virtual_.y * scale_) / 2);
  originX_ = offsetX_ + shake_.x * scale_;
  originY_ = offsetY_ + (virtual_.y - shake_.y) * scale_;
  // Built from the offsets and not the shaken origins: the drawing moves under a shake, but the
  // area it may cover stays put.
  screenBox_ = {static_cast<int>(std::lround(offsetX_)), static_cast<int>(std::lround(offsetY_)),
                static_cast<int>(std::lround(offsetX_ + virtual_.x * scale_)),
                static_cast<int>(std::lround(offsetY_ + virtual_.y * scale_))};
}

// During a capture the offset is only stored, since UpdateMapping would overwrite the origin that
// places the picture in its canvas.
void SoftRenderer::SetShake(Vector2 offset) {
  shake_ = offset;
  if (!capturing_) UpdateMapping();
}

// Uses the offsets without the shake, so a given pixel maps to the same screen point while the
// drawing trembles.
Vector2 SoftRenderer::PixelToScreen(Vector2 pixel) const {
  return {(pixel.x - offsetX_) / scale_, virtual_.y - (pixel.y - offsetY_) / scale_};
}

// Starts a frame: the count used for ages goes up, and clips left from the frame before are
// dropped. No pixel is written yet, because a picture covering everything may make the fill
// needless.
void SoftRenderer::Clear(Color color) {
  ++frameNumber_;
  target_ = frame_;
  clips_.clear();
  Color opaque = color;
  opaque.a = 1;
  // The screen's edges are cut like a filled rectangle's: towards zero.
  const Soft::Box all{static_cast<int>(offsetX_), static_cast<int>(offsetY_),
                      static_cast<int>(offsetX_) + static_cast<int>(virtual_.x * scale_),
                      static_cast<int>(offsetY_) + static_cast<int>(virtual_.y * scale_)};
  // True when any strip of the output lies outside the screen. DrawPicture then may not skip the
  // clear, as the bands have to be filled too.
  clearLetterbox_ = all.x0 > 0 || all.y0 > 0 || all.x1 < outputW_ || all.y1 < outputH_;
  clearBox_ = all;
  clearColour_ = Soft::Premultiply(opaque);
  clearPending_ = true;
  ApplyClip();
}

// Must run before any write to the frame, or the postponed fill or layer would land on top of
// newer drawing. Opening a layer already dropped the clear, so laying one leaves nothing more to
// fill. During a capture it finds nothing to do, because DrawPicture settles everything before
// calling Capture.
void SoftRenderer::ResolveClear() {
  if (layerOpen_) LayStillLayer();
  if (!clearPending_) return;
  clearPending_ = false;
  if (clearLetterbox_) Soft::FillBox(frame_, frame_.Bounds(), kLetterbox);
  Soft::FillBox(frame_, clearBox_, clearColour_);
}

// Recomputes clipBox_ from the innermost clip, so it has to follow each change of clips_ or
// target_. The rectangle's top edge, y + height, becomes the smaller pixel row because y flips.
void SoftRenderer::ApplyClip() {
  Soft::Box box = capturing_ ? target_.Bounds() : screenBox_;
  if (!clips_.empty()) {
    const Rect& c = clips_.back();
    const Soft::Point a = ToPixel({c.x, c.y + c.height}), b = ToPixel({c.x + c.width, c.y});
    auto pixel = [](float v) { return static_cast<int>(std::lround(Soft::TamePixel(v))); };
    box = box.Intersect({pixel(a.x), pixel(a.y), pixel(b.x), pixel(b.y)});
  }
  // The last cut against the target keeps writes inside its rows even when the screen box reaches
  // past them.
  clipBox_ = box.Intersect(target_.Bounds());
}

// Stores the overlap with the clip outside it, so the top entry alone describes the whole nesting.
// Clips over x 0..10 and 20..30 give x0 = 20, x1 = 10 and a width of max(0, -10) = 0, which hides
// everything until the pop.
void SoftRenderer::PushClip(const Rect& rect) {
  Rect next = rect;
  if (!clips_.empty()) {
    const Rect& o = clips_.back();
    const float x0 = std::max(o.x, rect.x), y0 = std::max(o.y, rect.y);
    const float x1 = std::min(o.x + o.width, rect.x + rect.width),
                y1 = std::min(o.y + o.height, rect.y + rect.height);
    next = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  clips_.push_back(next);
  ApplyClip();
}

// A pop without a matching push leaves the screen or canvas bounds in force.
void SoftRenderer::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

// Invisible or degenerate shapes leave before ResolveClear, so they do not close an open still
// layer. The grown copy goes to its own vector because the outline is often scratchA_ itself.
void SoftRenderer::FillOutline(std::span<const Soft::Point> outline, Color color) {
  if (outline.size() < 3 || color.a <= 0) return;
  // Half the fringe outside the outline, and area coverage: solid up to the outline, clear a pixel out.
  Soft::Grow(outline, kFringe / 2, grown_);
  ResolveClear();
  raster_.Fill(target_, clipBox_, grown_, Soft::Premultiply(color));
}

// Fills the ring between two outlines with equally many points, given in the same direction. The
// inner one is reversed in place, so callers get it back turned round: inside the hole the
// windings add to 1 - 1 = 0 and nothing is painted.
void SoftRenderer::FillBand(std::span<const Soft::Point> outer, std::vector<Soft::Point>& inner,
                            Color color) {
  if (outer.size() < 2 || inner.size() != outer.size() || color.a <= 0) return;
  std::reverse(inner.begin(), inner.end());
  const std::span<const Soft::Point> both[2] = {outer, inner};
  ResolveClear();
  raster_.Fill(target_, clipBox_, both, Soft::Premultiply(color));
}

void SoftRenderer::RoundedOutline(const Rect& rect, float radius, float grow,
                                  std::vector<Soft::Point>& out) const {
  out.clear();
  const float r = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) / 2);
  const float rg = std::max(0.0f, r + grow);
  // One step for about three pixels of corner radius: rg = 12 at scale 2 gives 24 / 3 = 8 steps,
  // hence 9 points per corner and 36 in all.
  const int segments = std::clamp(static_cast<int>(rg * scale_ / 3), 2, 16);
  const Vector2 centres[4] = {{rect.x + rect.width - r, rect.y + r},
                              {rect.x + rect.width - r, rect.y + rect.height - r},
                              {rect.x + r, rect.y + rect.height - r},
                              {rect.x + r, rect.y + r}};
  for (int c = 0; c < 4; ++c) {
    // Corner c sweeps a quarter turn from (c - 1) * 90 degrees: the lower right one goes from -90
    // to 0, the upper right one from 0 to 90. Each begins at the angle where the last one ended,
    // so the straight sides need no points of their own.
    const float start = static_cast<float>(c - 1) * Mathf::PI / 2;
    for (int s = 0; s <= segments; ++s) {
      const float a = start + (Mathf::PI / 2) * static_cast<float>(s) / static_cast<float>(segments);
      // Square corners still grow outward along both sides.
      const float g = r > 0 ? rg : grow;
      out.push_back(ToPixel({centres[c].x + std::cos(a) * g, centres[c].y + std::sin(a) * g}));
    }
  }
}

// The number of points follows the radius before growth, which gives the two rings of a stroke
// equal counts, as FillBand demands. Radius 33 at scale 1 gives 23 points; small circles still get
// 12. A shrink beyond the radius puts all points on the centre, turning the ring into a disc.
void SoftRenderer::CircleOutline(Vector2 centre, float radius, float grow,
                                 std::vector<Soft::Point>& out) const {
  out.clear();
  const float r = std::max(0.0f, radius + grow);
  const int segments = std::clamp(static_cast<int>(radius * scale_ * 0.7f), 12, 96);
  for (int s = 0; s < segments; ++s) {
    const float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
    out.push_back(ToPixel({centre.x + std::cos(a) * r, centre.y + std::sin(a) * r}));
  }
}

void SoftRenderer::FillRect(const Rect& rect, Color color) {
  if (color.a <= 0) return;
  // Whole pixels, cut towards zero, at least one wide: thin bars stay visible and edges stay crisp.
  Soft::Point a = ToPixel({rect.x, rect.y + rect.height}), b = ToPixel({rect.x + rect.width, rect.y});
  // Brings huge or NaN corners into a range where the casts and the sums x + w and y + h fit an
  // int.
  a = {Soft::TamePixel(a.x), Soft::TamePixel(a.y)}, b = {Soft::TamePixel(b.x), Soft::TamePixel(b.y)};
  const int x = static_cast<int>(a.x), y = static_cast<int>(a.y);
  // The size is cut from the difference and not from two cut edges, so a bar 3.8 pixels wide is 3
  // wide wherever it starts.
  const int w = std::max(static_cast<int>(b.x - a.x), 1), h = std::max(static_cast<int>(b.y - a.y), 1);
  ResolveClear();
  Soft::FillBox(target_, Soft::Box{x, y, x + w, y + h}.Intersect(clipBox_), Soft::Premultiply(color));
}

// The upright sides leave out the height of the two flat ones, so a see-through colour is not laid
// twice at the corners. The width is raised to at least one output pixel.
void SoftRenderer::StrokeRect(const Rect& rect, Color color, float width) {
  const float w = std::max(width, 1 / scale_);
  FillRect({rect.x, rect.y, rect.width, w}, color);
  FillRect({rect.x, rect.y + rect.height - w, rect.width, w}, color);
  FillRect({rect.x, rect.y + w, w, rect.height - 2 * w}, color);
  FillRect({rect.x + rect.width - w, rect.y + w, w, rect.height - 2 * w}, color);
}

void SoftRenderer::FillRoundedRect(const Rect& rect, float radius, Color color) {
  const float w = rect.width * scale_, h = rect.height * scale_;
  // Small shapes, such as 30 x 40 = 1200 pixels, are filled directly, and so is everything inside
  // a capture. Clear colours also come this way and end in FillOutline.
  if (capturing_ || w * h < 1500 || color.a <= 0) {
    RoundedOutline(rect, radius, 0, scratchA_);
    FillOutline(scratchA_, color);
    return;
  }
  // Interface cards and bars: a blit of copied rows beats filling the outline again every frame.
  char key[64];
  // The key holds size in whole pixels, radius in quarter pixels and the colour with its alpha,
  // but no position, so equal cards share one sprite. As alpha is already in the colour, the
  // picture is laid at strength 1.
  std::snprintf(key, sizeof key, "rrect|%ld|%ld|%ld|%08x", std::lround(w), std::lround(h),
                std::lround(radius * scale_ * 4), Soft::Premultiply(color));
  // Two output pixels around the card, so the soft edge is not cut off by the picture's bounds.
  const float pad = 2 / scale_;
  struct Job {
    SoftRenderer* self;
    Rect rect;
    float radius;
    Color color;
  } job{this, rect, radius, color};
  // DrawPicture runs the painter before it returns and does not keep it, so the reference to the
  // local job holds.
  DrawPicture(key, {rect.x, rect.y}, {-pad, -pad, rect.width + 2 * pad, rect.height + 2 * pad}, 1,
              [&job](Renderer&, Vector2 origin, float) {
                job.self->RoundedOutline({origin.x, origin.y, job.rect.width, job.rect.height}, job.radius, 0,
                                         job.self->scratchA_);
                job.self->FillOutline(job.self->scratchA_, job.color);
              });
}

void SoftRenderer::StrokeRoundedRect(const Rect& rect, float radius, Color color, float width) {
  const float half = std::max(width, 1 / scale_) / 2;
  RoundedOutline(rect, radius, half, scratchA_);
  RoundedOutline(rect, radius, -half, scratchB_);
  FillBand(scratchA_, scratchB_, color);
}

void SoftRenderer::FillCircle(Vector2 centre, float radius, Color color) {
  CircleOutline(centre, radius, 0, scratchA_);
  FillOutline(scratchA_, color);
}

void SoftRenderer::StrokeCircle(Vector2 centre, float radius, Color color, float width) {
  const float half = std::max(width, 1 / scale_) / 2;
  CircleOutline(centre, radius, half, scratchA_);
  CircleOutline(centre, radius, -half, scratchB_);
  FillBand(scratchA_, scratchB_, color);
}

// Copies the points into pixels in the given order; fewer than three draw nothing, as FillOutline
// checks the count.
void SoftRenderer::FillPolygon(std::span<const Vector2> points, Color color) {
  scratchA_.clear();
  for (Vector2 p : points) scratchA_.push_back(ToPixel(p));
  FillOutline(scratchA_, color);
}

void SoftRenderer::DrawLine(Vector2 from, Vector2 to, Color color, float width) {
  const float dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
  if (len <= 0) return;
  const float half = std::max(width, 1 / scale_) / 2;
  // The line's normal at half its width: from (0, 0) to (10, 0) with width 4 it is (0, 2), and the
  // quad runs from y = 2 to y = -2. The length check before it prevents a division by zero.
  const float nx = -dy / len * half, ny = dx / len * half;
  scratchA_ = {ToPixel({from.x + nx, from.y + ny}), ToPixel({to.x + nx, to.y + ny}),
               ToPixel({to.x - nx, to.y - ny}), ToPixel({from.x - nx, from.y - ny})};
  FillOutline(scratchA_, color);
}

// Draws the trail as one outline with a colour per segment, so see-through segments do not overlap
// at the joints. Falls back to the base class when the points are too many, have gaps or turn back
// on themselves.
void SoftRenderer::FillTrail(std::span<const Vector2> spine, std::span<const float> halfWidths,
                             std::span<const Color> colours) {
  constexpr size_t kMost = 32;
  // n points make n - 1 segments, hence one colour fewer than points. With n at most 32, m is at
  // most 31 and the closing entry kept[m] still fits.
  const size_t n = std::min({spine.size(), halfWidths.size(), colours.size() + 1});
  if (n > kMost) return Renderer::FillTrail(spine, halfWidths, colours);
  // The points that start a segment of half a unit or more, and the one that ends the last of them.
  std::array<size_t, kMost> kept;
  size_t m = 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    if (std::hypot(spine[i + 1].x - spine[i].x, spine[i + 1].y - spine[i].y) < 0.5f) continue;
    kept[m++] = i;
  }
  if (m == 0) return;
  // A short segment left out breaks the strip, as it breaks the row of quads: draw those the plain way.
  for (size_t k = 0; k + 1 < m; ++k)
    if (kept[k + 1] != kept[k] + 1) return Renderer::FillTrail(spine, halfWidths, colours);
  kept[m] = kept[m - 1] + 1;
  std::array<Soft::Point, kMost> at;
  std::array<Soft::Point, kMost> normal;
  for (size_t k = 0; k <= m; ++k) at[k] = ToPixel(spine[kept[k]]);
  auto segmentNormal = [&at](size_t k) {
    const float dx = at[k + 1].x - at[k].x, dy = at[k + 1].y - at[k].y, len = std::hypot(dx, dy);
    return len > 0 ? Soft::Point{-dy / len, dx / len} : Soft::Point{0, 0};
  };
  for (size_t k = 0; k <= m; ++k) {
    // A joint takes the direction halfway between its neighbours' normals; the two ends have one
    // neighbour, which is used twice. Opposite normals add up to nearly nothing and leave no
    // direction to divide by.
    Soft::Point a = segmentNormal(k == 0 ? 0 : k - 1), b = segmentNormal(k == m ? m - 1 : k);
    float nx = a.x + b.x, ny = a.y + b.y;
    const float len = std::hypot(nx, ny);
    if (len < 1e-3f) return Renderer::FillTrail(spine, halfWidths, colours);  // it turns right back
    normal[k] = {nx / len, ny / len};
  }
  scratchA_.clear();
  for (size_t k = 0; k <= m; ++k) {
    const float w = halfWidths[kept[k]] * scale_;
    scratchA_.push_back({at[k].x + normal[k].x * w, at[k].y + normal[k].y * w});
  }
  // Returns along the other side, so the points close into one loop of 2 * (m + 1). The test
  // lowers k before the body, which lets the unsigned counter reach 0 and stop.
  for (size_t k = m + 1; k-- > 0;) {
    const float w = halfWidths[kept[k]] * scale_;
    scratchA_.push_back({at[k].x - normal[k].x * w, at[k].y - normal[k].y * w});
  }
  const float ax = at[m].x - at[0].x, ay = at[m].y - at[0].y, chord = std::hypot(ax, ay);
  if (chord < 1) return Renderer::FillTrail(spine, halfWidths, colours);
  Soft::Rasterizer::Steps steps;
  steps.from = at[0];
  steps.axis = {ax / chord, ay / chord};
  std::array<float, kMost> ends;
  std::array<Soft::Pixel, kMost> paint;
  for (size_t k = 0; k < m; ++k) {
    paint[k] = Soft::Premultiply(colours[kept[k]]);
    // Each inner joint is projected on the line from first to last point, and the colour changes
    // there. Joints at pixels (0, 0), (3, 4), (6, 8) give the axis (0.6, 0.8) and one end at 5:
    // below 5 the first colour, from there on the second.
    if (k + 1 < m) ends[k] = (at[k + 1].x - at[0].x) * steps.axis.x + (at[k + 1].y - at[0].y) * steps.axis.y;
  }
  steps.ends = std::span(ends.data(), m - 1);
  steps.colours = std::span(paint.data(), m);
  Soft::Grow(scratchA_, kFringe / 2, grown_);
  ResolveClear();
  raster_.FillSteps(target_, clipBox_, grown_, steps);
}

// Lets the painter draw, and lays a plain rounded tile when there is none or it returns false.
// painting_ stops recursion: a texture asked for by the painter itself gets the tile. The flag is
// also reset on a throw, or each later texture would be a tile.
void SoftRenderer::PaintTexture(Renderer& target, std::string_view id, const TextureDraw& draw) {
  bool drawn = false;
  if (painter_ && !painting_) {
    painting_ = true;
    try {
      drawn = painter_(target, id, draw);
    } catch (...) {
      painting_ = false;
      throw;
    }
    painting_ = false;
  }
  if (drawn) return;
  Color tint = draw.tint;
  if (draw.grey) {
    // The weights add up to 1, so white stays white; pure red becomes a grey of 0.3.
    const float l = 0.3f * tint.r + 0.59f * tint.g + 0.11f * tint.b;
    tint = {l, l, l, tint.a};
  }
  target.FillRoundedRect(draw.dest, std::min(draw.dest.width, draw.dest.height) * 0.2f, tint);
}

void SoftRenderer::DrawTexture(std::string_view textureId, const TextureDraw& turned) {
  TextureDraw draw = turned;
  draw.rotation = 0;  // painted textures stand upright
  // Without a painter, inside one, or during a capture, a picture key is of no use and the texture
  // is painted in place.
  if (!painter_ || painting_ || capturing_ || draw.tint.a <= 0) {
    PaintTexture(*this, textureId, draw);
    return;
  }
  // Everything a painter is handed but the place: size, colour, mirrors and the part shown.
  const Rect& d = draw.dest;
  const auto byte = [](float v) { return static_cast<unsigned>(AlphaByte(v)); };
  char tail[128];
  // Position and alpha stay out of the key, so a moving or fading texture reuses its picture. A
  // 100 x 50 destination at scale 2, white, unmirrored and showing the full uv, gives
  // |200x100|ffffffc--|0,0,1000,1000.
  std::snprintf(tail, sizeof tail, "|%ldx%ld|%02x%02x%02x%c%c%c|%ld,%ld,%ld,%ld",
                std::lround(d.width * scale_), std::lround(d.height * scale_), byte(draw.tint.r),
                byte(draw.tint.g), byte(draw.tint.b), draw.grey ? 'g' : 'c', draw.flipX ? 'x' : '-',
                draw.flipY ? 'y' : '-', std::lround(draw.uv.x * 1000), std::lround(draw.uv.y * 1000),
                std::lround(draw.uv.width * 1000), std::lround(draw.uv.height * 1000));
  key_.assign("tex|").append(textureId).append(tail);
  // Shadows and rims reach a little past the destination.
  const float margin = 16 + 0.1f * std::max(d.width, d.height);
  struct Job {
    SoftRenderer* self;
    std::string_view id;
    const TextureDraw* draw;
  } job{this, textureId, &draw};
  // Nothing painted from here builds a texture key, so key_ holds until the picture is laid.
  DrawPicture(key_, {d.x, d.y}, {-margin, -margin, d.width + 2 * margin, d.height + 2 * margin}, draw.tint.a,
              [&job](Renderer& r, Vector2 origin, float alpha) {
                TextureDraw placed = *job.draw;
                placed.dest.x = origin.x, placed.dest.y = origin.y;
                placed.tint.a = alpha;
                job.self->PaintTexture(r, job.id, placed);
              });
}

// Paints into a cleared canvas at full strength and keeps only the part that is not transparent.
// Returns null when the bounds are empty or too large, and the caller then paints directly.
SoftRenderer::Picture* SoftRenderer::Capture(std::string_view key, Vector2 origin, const Rect& bounds,
                                             const Paint& paint) {
  // Pixel offsets of the bounds from the origin, y down, with a pixel to spare for the soft edges.
  const float left = bounds.x * scale_, right = (bounds.x + bounds.width) * scale_;
  const float top = -(bounds.y + bounds.height) * scale_, bottom = -bounds.y * scale_;
  // Written as negated comparisons so that NaN bounds are refused as well.
  if (!(right > left) || !(bottom > top)) return nullptr;
  // Puts the origin on the whole pixel (cx, cy). Bounds from -2 to 102 at scale 1 give cx = 2 + 1
  // = 3 and w = 3 + 102 + 1 = 106.
  const int cx = static_cast<int>(std::ceil(-left)) + 1, cy = static_cast<int>(std::ceil(-top)) + 1;
  const int w = cx + static_cast<int>(std::ceil(right)) + 1, h = cy + static_cast<int>(std::ceil(bottom)) + 1;
  if (w <= 0 || h <= 0) return nullptr;
  const size_t area = static_cast<size_t>(w) * static_cast<size_t>(h);
  // One picture may take at most half the budget.
  if (area * sizeof(Soft::Pixel) > pictures_.budget() / 2) return nullptr;
  capture_.assign(area, 0);
  const Soft::PixelView canvas{capture_.data(), w, h, w};
  {
    // These origins make the given origin land on (cx, cy) whatever its place on screen, so the
    // sprite does not depend on where it was first drawn.
    CaptureScope scope(*this, canvas, static_cast<float>(cx) - origin.x * scale_,
                       static_cast<float>(cy) + origin.y * scale_);
    paint(*this, origin, 1.0f);
  }
  ++painted_;
  Picture picture;
  picture.lastFrame = frameNumber_;
  const Soft::Box used = Soft::OpaqueBounds(canvas);
  if (!used.Empty()) {
    picture.sprite = Soft::Sprite::From(canvas, used);
    // Where the trimmed sprite starts, seen from the origin: used.x0 = 1 with cx = 3 gives dx =
    // -2. A picture with nothing visible is kept too, with an empty sprite, which saves painting
    // it again.
    picture.dx = used.x0 - cx, picture.dy = used.y0 - cy;
  }
  // A big scratch is not worth keeping between the rare pictures that need one.
  if (capture_.capacity() > (size_t{256} << 10)) std::vector<Soft::Pixel>().swap(capture_);
  return &pictures_.Keep(key, std::move(picture));
}

// Bounds are relative to the origin, in virtual units. The painter must leave alpha to its third
// argument, because a kept picture is painted at 1 and weakened only when laid.
void SoftRenderer::DrawPicture(std::string_view key, Vector2 origin, const Rect& bounds, float alpha,
                               const Paint& paint) {
  if (capturing_) {
    paint(*this, origin, alpha);
    return;
  }
  if (alpha <= 0) return;
  Picture* picture = pictures_.Find(key);
  if (picture && (clearPending_ || layerOpen_)) {
    const Soft::Point at = ToPixel(origin);
    const LaidPicture laid{std::string(key),
                           static_cast<int>(std::lround(at.x)) + picture->dx,
                           static_cast<int>(std::lround(at.y)) + picture->dy,
                           AlphaByte(alpha),
                           clipBox_,
                           picture};
    // A backdrop that hides the whole cleared screen makes the clear needless, and opens the still layer:
    // the kept pictures laid straight after it, which a later frame laying the same may copy whole.
    const Soft::Box covered =
        Soft::Box{laid.x, laid.y, laid.x + picture->sprite.width(), laid.y + picture->sprite.height()}
            .Intersect(clipBox_);
    // The layer opens only while the clear is still pending, so its backdrop is the first thing in
    // the frame. It must be opaque, at full strength and cover clearBox_ after clipping, or old
    // pixels would show through.
    if (!layerOpen_ && !clearLetterbox_ && laid.strength >= 255 && picture->sprite.opaque() &&
        covered.x0 <= clearBox_.x0 && covered.y0 <= clearBox_.y0 && covered.x1 >= clearBox_.x1 &&
        covered.y1 >= clearBox_.y1) {
      clearPending_ = false, ++clearsHidden_;
      layerOpen_ = true;
    }
    // Queued, not drawn. The entry points into pictures_, so it has to be laid before pictures can
    // be dropped; marking the frame keeps the picture's age current.
    if (layerOpen_) {
      picture->lastFrame = frameNumber_;
      ++reused_;
      layer_.push_back(laid);
      return;
    }
  }
  // Painting a new picture may let kept ones go: the layer is laid first.
  ResolveClear();
  if (!picture && pictures_.Admit(key, frameNumber_)) picture = Capture(key, origin, bounds, paint);
  // Reached when Admit refuses the key or Capture returns null: the painter then draws straight
  // into the frame with the real alpha.
  if (!picture) {
    paint(*this, origin, alpha);
    return;
  }
  picture->lastFrame = frameNumber_;
  ++reused_;
  const Soft::Point at = ToPixel(origin);
  picture->sprite.Draw(target_, clipBox_, static_cast<int>(std::lround(at.x)) + picture->dx,
                       static_cast<int>(std::lround(at.y)) + picture->dy, AlphaByte(alpha));
}

// Lays the queued pictures, or copies the whole frame when they match the kept layer. A layer seen
// in three frames running is drawn in the first, drawn and kept in the second and copied in the
// third. Whole frames may be copied because the layer covers the output and nothing else has been
// drawn yet.
void SoftRenderer::LayStillLayer() {
  layerOpen_ = false;
  const size_t w = static_cast<size_t>(frame_.width), h = static_cast<size_t>(frame_.height);
  auto same = [](const std::vector<LaidPicture>& a, const std::vector<LaidPicture>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const auto& p, const auto& q) {
             // Compares place, strength and clip before the key, so the string comparison runs
             // only when the numbers agree. The picture pointer is left out, as a picture painted
             // again under the same key may live elsewhere.
             return p.x == q.x && p.y == q.y && p.strength == q.strength && p.clip.x0 == q.clip.x0 &&
                    p.clip.y0 == q.clip.y0 && p.clip.x1 == q.clip.x1 && p.clip.y1 == q.clip.y1 &&
                    p.key == q.key;
           });
  };
  if (stillW_ == frame_.width && stillH_ == frame_.height && same(layer_, still_)) {
    // Copied row by row because the frame's stride may be larger than its width, while the kept
    // pixels are packed.
    for (size_t y = 0; y < h; ++y)
      std::memcpy(frame_.Row(static_cast<int>(y)), stillPixels_.data() + y * w, w * sizeof(Soft::Pixel));
    ++layersCopied_;
  } else {
    for (const LaidPicture& p : layer_) p.picture->sprite.Draw(frame_, p.clip, p.x, p.y, p.strength);
    // The same layer two frames running is kept whole; one picture alone is no cheaper copied.
    if (layer_.size() >= 2 && same(layer_, lastLayer_)) {
      stillPixels_.resize(w * h);
      for (size_t y = 0; y < h; ++y)
        std::memcpy(stillPixels_.data() + y * w, frame_.Row(static_cast<int>(y)), w * sizeof(Soft::Pixel));
      stillW_ = frame_.width, stillH_ = frame_.height;
      still_ = layer_;
    }
  }
  // This frame's list becomes the one to compare with next time, and the old vector is emptied for
  // reuse. Its keys are own strings, so comparing works without the pointers.
  lastLayer_.swap(layer_);
  layer_.clear();
  for (LaidPicture& p : lastLayer_) p.picture = nullptr;  // may go before the next frame
}

int SoftRenderer::TextPixelSize(float linePixels) const {
  return static_cast<int>(std::lround(linePixels));
}

// With false, TextFor keeps nothing and returns null, and DrawText leaves the frame untouched.
bool SoftRenderer::RasterizeText(std::string_view, int, bool, Soft::Mask&) {
  return false;
}

// Estimates the width from the number of code points, skipping UTF-8 continuation bytes
// (10xxxxxx): a two-byte letter counts once. Four characters at size 20 measure 40 x 20, or 44 x
// 20 in bold.
Vector2 SoftRenderer::MeasureText(std::string_view text, float size, bool bold) {
  size_t points = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++points;
  return {static_cast<float>(points) * size * (bold ? 0.55f : 0.5f), size};
}

const Soft::Mask* SoftRenderer::TextFor(std::string_view text, int pixelSize, bool bold) {
  // Text, a separator, the weight and the pixel size; colour is missing because a mask holds
  // coverage only. The literals are split since b is a hex digit and would be read as part of the
  // \x escape.
  textKey_.assign(text)
      .append(bold ? "\x1f"
                     "b"
                   : "\x1f"
                     "r")
      .append(std::to_string(pixelSize));
  if (auto it = texts_.find(textKey_); it != texts_.end()) {
    it->second.lastFrame = frameNumber_;
    return &it->second.mask;
  }
  TextEntry entry;
  entry.lastFrame = frameNumber_;
  // A failure is not remembered, so the same text is tried again at the next call.
  if (!RasterizeText(text, pixelSize, bold, entry.mask)) return nullptr;
  return &texts_.emplace(textKey_, std::move(entry)).first->second.mask;
}

void SoftRenderer::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
  if (text.empty() || style.color.a <= 0 || style.size <= 0) return;
  const int pixelSize = TextPixelSize(style.size * scale_);
  if (pixelSize < 2) return;
  const Soft::Mask* mask = TextFor(text, pixelSize, style.bold);
  if (!mask) return;
  const Soft::Point topLeft = ToPixel({box.x, box.y + box.height});
  const Soft::Point bottomRight = ToPixel({box.x + box.width, box.y});
  const float w = static_cast<float>(mask->width), h = static_cast<float>(mask->height);
  float x = topLeft.x, y = topLeft.y;
  // 1 centres, 2 sets right, anything else left: a box over pixels 100 to 200 and a mask 40 wide
  // start at (100 + 200 - 40) / 2 = 130. Vertically 0 is the bottom, 1 the middle and the rest the
  // top. Text larger than the box runs over it, as only clipBox_ cuts it.
  switch (HorizontalOf(style.alignment)) {
    case 1:
      x = (topLeft.x + bottomRight.x - w) / 2;
      break;
    case 2:
      x = bottomRight.x - w;
      break;
    default:
      break;
  }
  switch (VerticalOf(style.alignment)) {
    case 0:
      y = bottomRight.y - h;
      break;
    case 1:
      y = (topLeft.y + bottomRight.y - h) / 2;
      break;
    default:
      break;
  }
  ResolveClear();
  Soft::DrawMask(target_, clipBox_, *mask, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                 Soft::Premultiply(style.color));
}

// Needed even if every picture was only queued, since nothing else may have laid the layer.
// Eviction comes after it because the queue points into the kept pictures.
void SoftRenderer::Present() {
  ResolveClear();
  if (frameNumber_ % 60 == 0) Evict();
}

void SoftRenderer::Evict() {
  // Counters change every frame and poses come and go: what was not drawn lately would pile up.
  const uint64_t now = frameNumber_;
  for (auto it = texts_.begin(); it != texts_.end();)
    it = now - it->second.lastFrame > kIdleFrames ? texts_.erase(it) : std::next(it);
  pictures_.Evict(now, kIdleFrames);
}

// Walks all kept texts to add up their bytes, so its cost grows with their number.
SoftRenderer::Stats SoftRenderer::stats() const {
  Stats s;
  s.pictures = pictures_.count();
  s.pictureBytes = pictures_.bytes();
  s.texts = texts_.size();
  for (const auto& [key, entry] : texts_) s.textBytes += entry.mask.Bytes();
  s.painted = painted_;
  s.reused = reused_;
  s.clearsHidden = clearsHidden_;
  s.layersCopied = layersCopied_;
  return s;
}
