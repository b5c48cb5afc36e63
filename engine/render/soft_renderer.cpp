// Shapes become outlines in pixels, filled with a soft edge; pictures, textures and texts are kept images.
#include "engine/render/soft_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>

#include "engine/heap.h"

namespace {

constexpr float kFringe = 1.0f;                 // pixels of soft edge around every filled shape
constexpr Soft::Pixel kLetterbox = 0xFF1E2418;  // the bands beside the virtual screen

// Clamped before the cast, since a negative float has no defined unsigned value, then rounded to
// nearest: 0.5 gives 127.5 + 0.5 = 128, and anything from 1 up gives 255.
uint32_t AlphaByte(float a) {
  return static_cast<uint32_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// Points the drawing at a picture's own pixels until it ends; the frame's state comes back even when the
// painting throws.
class SoftRenderer::CaptureScope {
 public:
  // The frame's clip stack is swapped out, so the painting starts with an empty one. ApplyClip
  // comes last because it reads the target and the capturing flag set just before; with no clips
  // it yields the whole canvas.
  CaptureScope(SoftRenderer& r, Soft::PixelView canvas, float originX, float originY)
      : r_(r), target_(r.target_), clipBox_(r.clipBox_), originX_(r.originX_), originY_(r.originY_) {
    clips_.swap(r.clips_);
    r.target_ = canvas;
    r.originX_ = originX, r.originY_ = originY;
    r.capturing_ = true;
    r.ApplyClip();
  }
  // The saved clip box is put back as it was rather than worked out again. The swap returns the
  // frame's clip stack, and clips the painting pushed and left behind go away with this scope.
  ~CaptureScope() {
    r_.capturing_ = false;
    r_.target_ = target_;
    r_.clipBox_ = clipBox_;
    r_.originX_ = originX_, r_.originY_ = originY_;
    r_.clips_.swap(clips_);
  }
  // A copy would run the restoring destructor twice and swap the clip stacks the wrong way round
  // the second time.
  CaptureScope(const CaptureScope&) = delete;
  CaptureScope& operator=(const CaptureScope&) = delete;

 private:
  SoftRenderer& r_;
  Soft::PixelView target_;
  Soft::Box clipBox_;
  float originX_, originY_;
  // The frame's clip stack, parked here while the picture is painted.
  std::vector<Rect> clips_;
};

SoftRenderer::SoftRenderer(Vector2 virtualSize) : virtual_(virtualSize) {
  pictures_.SetBudget(kPictureBudget);
  UpdateMapping();
}

SoftRenderer::~SoftRenderer() = default;

// Gives the renderer a frame buffer of its own, at least 1 x 1. The same size again keeps the
// present pixels, but only while that buffer is the frame in use; after UseFrame it is empty and
// gets allocated anew.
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

// Draws into pixels owned by the caller from here on. The view is kept, so they have to outlive
// its use, and they must keep their contents between frames: FinishFrame repaints only the boxes
// that changed.
void SoftRenderer::UseFrame(const Soft::PixelView& pixels) {
  if (!framePixels_.empty()) std::vector<Soft::Pixel>().swap(framePixels_);
  Adopt(pixels);
}

void SoftRenderer::Adopt(const Soft::PixelView& pixels) {
  // Another buffer or layout does not hold the last frame's pixels, so comparing the drawings with
  // that frame would leave stale areas; the next frame is painted whole.
  if (pixels.pixels != frame_.pixels || pixels.width != frame_.width || pixels.height != frame_.height ||
      pixels.stride != frame_.stride)
    repaintAll_ = true;
  frame_ = pixels;
  if (!capturing_) target_ = frame_;
  if (pixels.width == outputW_ && pixels.height == outputH_) return;
  const float oldScale = scale_;
  outputW_ = pixels.width, outputH_ = pixels.height;
  const double area = static_cast<double>(outputW_) * static_cast<double>(outputH_);
  // The picture budget grows with the output's area and does not fall below the base: 1080 x 1920
  // has four times the pixels of 540 x 960 and gets four times kPictureBudget, while a smaller
  // output keeps the base.
  pictures_.SetBudget(std::max(
      kPictureBudget, static_cast<size_t>(static_cast<double>(kPictureBudget) * area / (540.0 * 960.0))));
  UpdateMapping();
  // Growing just the letterbox bands leaves the scale and so the pictures valid: a 540 x 960
  // virtual screen has scale 1 in 540 x 960 and in 700 x 960 alike. Texts need no clearing, as
  // their keys hold the pixel size.
  if (scale_ != oldScale) {
    pictures_.Clear();  // painted at the old scale
  }
}

// Fits the virtual screen, y up, into the output, y down, centred and undistorted. For 540 x 960
// in 1080 x 2000 the scale is min(2, 2.083) = 2, offsetX_ is 0, offsetY_ is (2000 - 1920) / 2 =
// 40, and without shake virtual y = 0 lies at row 40 + 1920 = 1960.
void SoftRenderer::UpdateMapping() {
  // Before any output is given the virtual screen stands for it.
  const float w = outputW_ > 0 ? static_cast<float>(outputW_) : virtual_.x;
  const float h = outputH_ > 0 ? static_cast<float>(outputH_) : virtual_.y;
  scale_ = std::min(w / virtual_.x, h / virtual_.y);
  // Whole-pixel offsets keep text and rectangle edges crisp.
  offsetX_ = std::floor((w - virtual_.x * scale_) / 2);
  offsetY_ = std::floor((h - virtual_.y * scale_) / 2);
  // The shake moves the origin and not the offsets or screenBox_, so the contents move while the
  // bands and the outermost clip stand still. Its y is subtracted because rows count downwards.
  originX_ = offsetX_ + shake_.x * scale_;
  originY_ = offsetY_ + (virtual_.y - shake_.y) * scale_;
  screenBox_ = {static_cast<int>(std::lround(offsetX_)), static_cast<int>(std::lround(offsetY_)),
                static_cast<int>(std::lround(offsetX_ + virtual_.x * scale_)),
                static_cast<int>(std::lround(offsetY_ + virtual_.y * scale_))};
}

// During a capture the offset is just stored: UpdateMapping would overwrite the origin that places
// the painting on its canvas.
void SoftRenderer::SetShake(Vector2 offset) {
  shake_ = offset;
  if (!capturing_) UpdateMapping();
}

// The mapping turned round, from the unshaken offsets, so a pixel keeps its screen position while
// the picture shakes. With scale 2, offsets (0, 40) and height 960, pixel (540, 1000) is (270, 960
// - 480) = (270, 480).
Vector2 SoftRenderer::PixelToScreen(Vector2 pixel) const {
  return {(pixel.x - offsetX_) / scale_, virtual_.y - (pixel.y - offsetY_) / scale_};
}

// Begins a frame. From here drawings are recorded in list_ and reach the pixels in FinishFrame,
// where they are compared with the last frame's; cleared_ is what tells FinishFrame to take that
// path.
void SoftRenderer::Clear(Color color) {
  ++frameNumber_;
  target_ = frame_;
  clips_.clear();
  // A frame begun and never ended is dropped: the pixels still hold the last one ended.
  list_.Clear();
  cleared_ = true;
  Color opaque = color;
  // Full alpha lets the background count as a covering drawing, which FinishFrame uses to skip
  // what lies beneath it.
  opaque.a = 1;
  // The screen's edges are cut like a filled rectangle's: towards zero.
  const Soft::Box all{static_cast<int>(offsetX_), static_cast<int>(offsetY_),
                      static_cast<int>(offsetX_) + static_cast<int>(virtual_.x * scale_),
                      static_cast<int>(offsetY_) + static_cast<int>(virtual_.y * scale_)};
  // The bands lie outside the screen's own clip, so the whole frame is opened for these two boxes
  // and ApplyClip narrows it again afterwards.
  clipBox_ = frame_.Bounds();
  // One box over the whole frame stands for the bands; the screen's box recorded next hides its
  // middle. An output filled by the screen needs no band drawing.
  if (all.x0 > 0 || all.y0 > 0 || all.x1 < outputW_ || all.y1 < outputH_) AddBox(frame_.Bounds(), kLetterbox);
  AddBox(all, Soft::Premultiply(opaque));
  ApplyClip();
}

// Works out clipBox_ from the innermost clip and the target. It has to run after a change to
// clips_, target_ or capturing_, as recorded and direct drawings alike take clipBox_ as it stands.
void SoftRenderer::ApplyClip() {
  Soft::Box box = capturing_ ? target_.Bounds() : screenBox_;
  if (!clips_.empty()) {
    const Rect& c = clips_.back();
    // Virtual y points up, so the top-left pixel comes from the rectangle's upper edge, y +
    // height, and the bottom-right one from y.
    const Soft::Point a = ToPixel({c.x, c.y + c.height}), b = ToPixel({c.x + c.width, c.y});
    // Edges are rounded to the nearest pixel, so two clips sharing an edge meet without gap or
    // overlap. TamePixel keeps the conversion to int in range for huge or NaN values.
    auto pixel = [](float v) { return static_cast<int>(std::lround(Soft::TamePixel(v))); };
    box = box.Intersect({pixel(a.x), pixel(a.y), pixel(b.x), pixel(b.y)});
  }
  clipBox_ = box.Intersect(target_.Bounds());
}

// Stores the rectangle already cut by the one below it, so the top of the stack alone holds the
// whole nested clip and PopClip needs no recalculation of the rest.
void SoftRenderer::PushClip(const Rect& rect) {
  Rect next = rect;
  if (!clips_.empty()) {
    const Rect& o = clips_.back();
    const float x0 = std::max(o.x, rect.x), y0 = std::max(o.y, rect.y);
    const float x1 = std::min(o.x + o.width, rect.x + rect.width),
                y1 = std::min(o.y + o.height, rect.y + rect.height);
    // Clips that do not meet give a negative size, held at 0: 0..10 with 20..30 has x0 = 20 and x1
    // = 10, hence width 0, and nothing inside is drawn.
    next = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  clips_.push_back(next);
  ApplyClip();
}

// With nothing pushed the pop changes nothing, and the clip falls back to the screen, or to the
// whole canvas during a capture.
void SoftRenderer::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

void SoftRenderer::FillOutline(std::span<const Soft::Point> outline, Color color) {
  if (outline.size() < 3 || color.a <= 0) return;
  // Half the fringe outside the outline, and area coverage: solid up to the outline, clear a pixel out.
  Soft::Grow(outline, kFringe / 2, grown_);
  AddFill(grown_, {}, Soft::Premultiply(color));
}

void SoftRenderer::FillBand(std::span<const Soft::Point> outer, std::vector<Soft::Point>& inner,
                            Color color) {
  if (outer.size() < 2 || inner.size() != outer.size() || color.a <= 0) return;
  // The inner outline is turned round in place, so its winding cancels the outer one's and the
  // non-zero rule leaves the middle clear. The caller's points come back in reverse order.
  std::reverse(inner.begin(), inner.end());
  AddFill(outer, inner, Soft::Premultiply(color));
}

// Builds the outline corner by corner, counter-clockwise in virtual units from the bottom right.
// The straight sides need no points of their own: they are the edges from one arc's end to the
// next one's start.
void SoftRenderer::RoundedOutline(const Rect& rect, float radius, float grow,
                                  std::vector<Soft::Point>& out) const {
  out.clear();
  // A radius beyond half the shorter side would make the corner arcs overlap, so a bar 100 x 20
  // asked for radius 50 gets 10 and round ends.
  const float r = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) / 2);
  const float rg = std::max(0.0f, r + grow);
  // About one segment for three pixels of radius, within 2 to 16: an arc of 30 pixels gets 10.
  const int segments = std::clamp(static_cast<int>(rg * scale_ / 3), 2, 16);
  const Vector2 centres[4] = {{rect.x + rect.width - r, rect.y + r},
                              {rect.x + rect.width - r, rect.y + rect.height - r},
                              {rect.x + r, rect.y + rect.height - r},
                              {rect.x + r, rect.y + r}};
  for (int c = 0; c < 4; ++c) {
    // The arcs start at -90, 0, 90 and 180 degrees, in step with the order of the centres;
    // changing one order without the other would cross the outline.
    const float start = static_cast<float>(c - 1) * Mathf::PI / 2;
    // Both ends of the arc are included, giving segments + 1 points a corner, since the next side
    // starts at the last of them.
    for (int s = 0; s <= segments; ++s) {
      const float a = start + (Mathf::PI / 2) * static_cast<float>(s) / static_cast<float>(segments);
      // Square corners still grow outward along both sides.
      const float g = r > 0 ? rg : grow;
      out.push_back(ToPixel({centres[c].x + std::cos(a) * g, centres[c].y + std::sin(a) * g}));
    }
  }
}

void SoftRenderer::CircleOutline(Vector2 centre, float radius, float grow,
                                 std::vector<Soft::Point>& out) const {
  out.clear();
  const float r = std::max(0.0f, radius + grow);
  // The segments follow the radius before growing, so StrokeCircle's two outlines have equally
  // many points, as FillBand demands. Radius 20 at scale 2 gives 28 of them.
  const int segments = std::clamp(static_cast<int>(radius * scale_ * 0.7f), 12, 96);
  // The first point is not repeated at the end, as outlines are taken as closed.
  for (int s = 0; s < segments; ++s) {
    const float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
    out.push_back(ToPixel({centre.x + std::cos(a) * r, centre.y + std::sin(a) * r}));
  }
}

void SoftRenderer::FillRect(const Rect& rect, Color color) {
  if (color.a <= 0) return;
  // Whole pixels, cut towards zero, at least one wide: thin bars stay visible and edges stay crisp.
  Soft::Point a = ToPixel({rect.x, rect.y + rect.height}), b = ToPixel({rect.x + rect.width, rect.y});
  a = {Soft::TamePixel(a.x), Soft::TamePixel(a.y)}, b = {Soft::TamePixel(b.x), Soft::TamePixel(b.y)};
  const int x = static_cast<int>(a.x), y = static_cast<int>(a.y);
  // The size comes from the unrounded difference, so it does not vary with the position: 10.6 to
  // 13.2 is x = 10, w = 2, covering 10 to 12. A bar 0.4 pixels wide still gets 1.
  const int w = std::max(static_cast<int>(b.x - a.x), 1), h = std::max(static_cast<int>(b.y - a.y), 1);
  AddBox(Soft::Box{x, y, x + w, y + h}, Soft::Premultiply(color));
}

void SoftRenderer::StrokeRect(const Rect& rect, Color color, float width) {
  // One pixel expressed in virtual units is the thinnest border.
  const float w = std::max(width, 1 / scale_);
  FillRect({rect.x, rect.y, rect.width, w}, color);
  FillRect({rect.x, rect.y + rect.height - w, rect.width, w}, color);
  // The upright sides run between the two bars, so a see-through colour is not laid twice at the
  // corners.
  FillRect({rect.x, rect.y + w, w, rect.height - 2 * w}, color);
  FillRect({rect.x + rect.width - w, rect.y + w, w, rect.height - 2 * w}, color);
}

void SoftRenderer::FillRoundedRect(const Rect& rect, float radius, Color color) {
  const float w = rect.width * scale_, h = rect.height * scale_;
  // Inside a capture the pixels are being kept already, and small shapes are filled directly: 38 x
  // 38 pixels is 1444 and filled here, 40 x 40 is 1600 and kept as a picture.
  if (capturing_ || w * h < 1500 || color.a <= 0) {
    RoundedOutline(rect, radius, 0, scratchA_);
    FillOutline(scratchA_, color);
    return;
  }
  // Interface cards and bars: a blit of copied rows beats filling the outline again every frame.
  char key[64];
  // The key holds what decides the pixels and leaves out the place, so equal cards share a
  // picture. Size counts in whole pixels, the radius in quarter pixels, and the colour is
  // premultiplied, with its alpha.
  std::snprintf(key, sizeof key, "rrect|%ld|%ld|%ld|%08x", std::lround(w), std::lround(h),
                std::lround(radius * scale_ * 4), Soft::Premultiply(color));
  // Two pixels of room on each side for the soft edge, in virtual units.
  const float pad = 2 / scale_;
  struct Job {
    SoftRenderer* self;
    Rect rect;
    float radius;
    Color color;
  } job{this, rect, radius, color};
  // The colour's alpha is part of the key and of the painted pixels, so the picture is laid at
  // strength 1 and the painting ignores the alpha it is handed. The job may live on the stack
  // because DrawPicture paints before it returns and keeps nothing of it.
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
  // The band straddles the circle: radius 10 and width 2 put its outlines at 11 and 9. A width
  // below one pixel is raised to one.
  const float half = std::max(width, 1 / scale_) / 2;
  CircleOutline(centre, radius, half, scratchA_);
  CircleOutline(centre, radius, -half, scratchB_);
  FillBand(scratchA_, scratchB_, color);
}

void SoftRenderer::FillPolygon(std::span<const Vector2> points, Color color) {
  scratchA_.clear();
  for (Vector2 p : points) scratchA_.push_back(ToPixel(p));
  FillOutline(scratchA_, color);
}

void SoftRenderer::DrawLine(Vector2 from, Vector2 to, Color color, float width) {
  const float dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
  // Points that coincide give no direction, and the normal below would divide by zero.
  if (len <= 0) return;
  const float half = std::max(width, 1 / scale_) / 2;
  // The line's normal, half a width long. From (0, 0) to (10, 0) with width 2 it is (0, 1), so the
  // four corners lie at y = 1 and y = -1, with the ends cut square.
  const float nx = -dy / len * half, ny = dx / len * half;
  scratchA_ = {ToPixel({from.x + nx, from.y + ny}), ToPixel({to.x + nx, to.y + ny}),
               ToPixel({to.x - nx, to.y - ny}), ToPixel({from.x - nx, from.y - ny})};
  FillOutline(scratchA_, color);
}

// Draws the strip as one outline with stepped colours, so its segments have no seams. Cases that
// do not fit go to Renderer::FillTrail, and each such return comes before AddSteps, so no trail is
// drawn twice.
void SoftRenderer::FillTrail(std::span<const Vector2> spine, std::span<const float> halfWidths,
                             std::span<const Color> colours) {
  constexpr size_t kMost = 32;
  // Segments need two points and one colour each, so n points go with n - 1 colours, and the
  // shortest input sets the length. With n at most 32 there are at most 31 segments, which leaves
  // room in the arrays for the closing point.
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
  // The kept segments are now known to be consecutive, so the point after the last start closes
  // the strip and kept holds m + 1 points.
  kept[m] = kept[m - 1] + 1;
  std::array<Soft::Point, kMost> at;
  std::array<Soft::Point, kMost> normal;
  for (size_t k = 0; k <= m; ++k) at[k] = ToPixel(spine[kept[k]]);
  // The unit normal of segment k in pixels, or zero when its ends coincide.
  auto segmentNormal = [&at](size_t k) {
    const float dx = at[k + 1].x - at[k].x, dy = at[k + 1].y - at[k].y, len = std::hypot(dx, dy);
    return len > 0 ? Soft::Point{-dy / len, dx / len} : Soft::Point{0, 0};
  };
  for (size_t k = 0; k <= m; ++k) {
    // A joint takes the mean direction of the segments on both sides, so they share their corner
    // points. At the two ends the one neighbouring segment is used for both.
    Soft::Point a = segmentNormal(k == 0 ? 0 : k - 1), b = segmentNormal(k == m ? m - 1 : k);
    float nx = a.x + b.x, ny = a.y + b.y;
    const float len = std::hypot(nx, ny);
    if (len < 1e-3f) return Renderer::FillTrail(spine, halfWidths, colours);  // it turns right back
    normal[k] = {nx / len, ny / len};
  }
  // Down one side and back along the other, which closes the outline. The half width is measured
  // along the joint's normal without lengthening at bends, so the strip narrows a little there.
  scratchA_.clear();
  for (size_t k = 0; k <= m; ++k) {
    const float w = halfWidths[kept[k]] * scale_;
    scratchA_.push_back({at[k].x + normal[k].x * w, at[k].y + normal[k].y * w});
  }
  // Counts from m down to 0; testing before the decrement keeps the unsigned index from wrapping
  // inside the loop.
  for (size_t k = m + 1; k-- > 0;) {
    const float w = halfWidths[kept[k]] * scale_;
    scratchA_.push_back({at[k].x - normal[k].x * w, at[k].y - normal[k].y * w});
  }
  // The colours change along the straight line from first to last point. Below one pixel that line
  // has no dependable direction.
  const float ax = at[m].x - at[0].x, ay = at[m].y - at[0].y, chord = std::hypot(ax, ay);
  if (chord < 1) return Renderer::FillTrail(spine, halfWidths, colours);
  Soft::Rasterizer::Steps steps;
  steps.from = at[0];
  steps.axis = {ax / chord, ay / chord};
  std::array<float, kMost> ends;
  std::array<Soft::Pixel, kMost> paint;
  for (size_t k = 0; k < m; ++k) {
    paint[k] = Soft::Premultiply(colours[kept[k]]);
    // A colour ends where the joint after its segment falls on that line; the last one has no end.
    // Joints at 0, 10, 25 and 30 give the ends 10 and 25, so a pixel at t = 12 takes the second
    // colour.
    if (k + 1 < m) ends[k] = (at[k + 1].x - at[0].x) * steps.axis.x + (at[k + 1].y - at[0].y) * steps.axis.y;
  }
  steps.ends = std::span(ends.data(), m - 1);
  steps.colours = std::span(paint.data(), m);
  Soft::Grow(scratchA_, kFringe / 2, grown_);
  AddSteps(grown_, steps);
}

// Asks the painter first and falls back to a plain rounded box in the tint when there is none, it
// declines, or it is already at work. The flag keeps a painter that draws a texture itself from
// being entered again.
void SoftRenderer::PaintTexture(Renderer& target, std::string_view id, const TextureDraw& draw) {
  bool drawn = false;
  if (painter_ && !painting_) {
    painting_ = true;
    try {
      drawn = painter_(target, id, draw);
    } catch (...) {
      // Without this reset a painter that threw would leave its flag set, and later textures would
      // all come out as plain boxes.
      painting_ = false;
      throw;
    }
    painting_ = false;
  }
  if (drawn) return;
  Color tint = draw.tint;
  if (draw.grey) {
    // Brightness with weights that sum to 1, so white stays white; pure green becomes 0.59 grey.
    const float l = 0.3f * tint.r + 0.59f * tint.g + 0.11f * tint.b;
    tint = {l, l, l, tint.a};
  }
  target.FillRoundedRect(draw.dest, std::min(draw.dest.width, draw.dest.height) * 0.2f, tint);
}

void SoftRenderer::DrawTexture(std::string_view textureId, const TextureDraw& turned) {
  TextureDraw draw = turned;
  draw.rotation = 0;  // painted textures stand upright
  // Painted straight away where a kept picture cannot help: without a painter, inside another
  // painting or capture, or when the tint is fully clear.
  if (!painter_ || painting_ || capturing_ || draw.tint.a <= 0) {
    PaintTexture(*this, textureId, draw);
    return;
  }
  // Everything a painter is handed but the place: size, colour, mirrors and the part shown.
  const Rect& d = draw.dest;
  const auto byte = [](float v) { return static_cast<unsigned>(AlphaByte(v)); };
  char tail[128];
  // The tint's alpha is left out on purpose: pictures are painted at full strength and scaled when
  // laid, so a fade reuses one picture. The shown part counts in thousandths.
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
                // A copy of the draw with its place and alpha replaced. The alpha is 1 for a
                // capture and the real one when DrawPicture paints directly, so both ways give the
                // same strength.
                TextureDraw placed = *job.draw;
                placed.dest.x = origin.x, placed.dest.y = origin.y;
                placed.tint.a = alpha;
                job.self->PaintTexture(r, job.id, placed);
              });
}

// Paints a picture once at full strength on a clear canvas and keeps the part that is not
// transparent. Null means the bounds are empty or too big, and DrawPicture then paints directly.
SoftRenderer::Picture* SoftRenderer::Capture(std::string_view key, Vector2 origin, const Rect& bounds,
                                             const Paint& paint) {
  // Pixel offsets of the bounds from the origin, y down, with a pixel to spare for the soft edges.
  const float left = bounds.x * scale_, right = (bounds.x + bounds.width) * scale_;
  const float top = -(bounds.y + bounds.height) * scale_, bottom = -bounds.y * scale_;
  // Written as negations so that NaN bounds are refused too.
  if (!(right > left) || !(bottom > top)) return nullptr;
  // The origin's pixel on the canvas. At scale 1, bounds of -2, -2, 24 x 14 have left -2, right
  // 22, top -12 and bottom 2, so the origin sits at (3, 13) on a canvas of 26 x 16.
  const int cx = static_cast<int>(std::ceil(-left)) + 1, cy = static_cast<int>(std::ceil(-top)) + 1;
  const int w = cx + static_cast<int>(std::ceil(right)) + 1, h = cy + static_cast<int>(std::ceil(bottom)) + 1;
  if (w <= 0 || h <= 0) return nullptr;
  const size_t area = static_cast<size_t>(w) * static_cast<size_t>(h);
  // One picture may take half the budget at most, measured on the uncropped canvas, so it cannot
  // crowd out the rest.
  if (area * sizeof(Soft::Pixel) > pictures_.budget() / 2) return nullptr;
  // The scratch is reused between captures, so it has to be cleared to transparent first.
  capture_.assign(area, 0);
  const Soft::PixelView canvas{capture_.data(), w, h, w};
  {
    // This origin puts the picture's own origin exactly on pixel (cx, cy). Should the painting
    // throw, the scope restores the frame's state and nothing is kept.
    CaptureScope scope(*this, canvas, static_cast<float>(cx) - origin.x * scale_,
                       static_cast<float>(cy) + origin.y * scale_);
    paint(*this, origin, 1.0f);
  }
  ++painted_;
  Picture picture;
  picture.lastFrame = frameNumber_;
  const Soft::Box used = Soft::OpaqueBounds(canvas);
  if (!used.Empty()) {
    picture.sprite = std::make_shared<const Soft::Sprite>(Soft::Sprite::From(canvas, used));
    // From the origin's pixel to the cropped sprite's corner: with cx = 3 and a first used column
    // of 1, dx is -2.
    picture.dx = used.x0 - cx, picture.dy = used.y0 - cy;
  }
  // A big scratch is not worth keeping between the rare pictures that need one.
  if (capture_.capacity() > (size_t{256} << 10)) std::vector<Soft::Pixel>().swap(capture_);
  return &pictures_.Keep(key, std::move(picture));
}

// Lays a kept picture, capturing it first when the cache admits its key; otherwise the painting
// goes directly to the frame. The painting must look the same for equal keys, since a found
// picture is laid without calling it.
void SoftRenderer::DrawPicture(std::string_view key, Vector2 origin, const Rect& bounds, float alpha,
                               const Paint& paint) {
  // A picture within a picture is painted straight into the outer one. Capturing it would
  // overwrite capture_, the canvas still in use.
  if (capturing_) {
    paint(*this, origin, alpha);
    return;
  }
  if (alpha <= 0) return;
  Picture* picture = pictures_.Find(key);
  if (!picture && pictures_.Admit(key, frameNumber_)) picture = Capture(key, origin, bounds, paint);
  if (!picture) {
    paint(*this, origin, alpha);
    return;
  }
  // Marks the picture as in use, so Evict leaves it alone.
  picture->lastFrame = frameNumber_;
  ++reused_;
  const Soft::Point at = ToPixel(origin);
  // The origin is rounded to a whole pixel, so pixels are copied without resampling and a slowly
  // moving picture advances in whole steps.
  AddSprite(picture->sprite, static_cast<int>(std::lround(at.x)) + picture->dx,
            static_cast<int>(std::lround(at.y)) + picture->dy, AlphaByte(alpha));
}

int SoftRenderer::TextPixelSize(float linePixels) const {
  return static_cast<int>(std::lround(linePixels));
}

// Without a font nothing is rasterized, and DrawText then draws nothing.
bool SoftRenderer::RasterizeText(std::string_view, int, bool, Soft::Mask&) {
  return false;
}

// An estimate without a font: bytes of the form 10xxxxxx continue a UTF-8 character and are not
// counted. Four characters at size 20 are 40 wide, or 44 in bold, whatever they are.
Vector2 SoftRenderer::MeasureText(std::string_view text, float size, bool bold) {
  size_t points = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++points;
  return {static_cast<float>(points) * size * (bold ? 0.55f : 0.5f), size};
}

const Soft::Mask* SoftRenderer::TextFor(std::string_view text, int pixelSize, bool bold) {
  // The literals are split because a hex escape takes as many digits as follow: written together,
  // the b would become part of the number.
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
  // A failure is not stored, so the same text is tried again the next time it is drawn.
  if (!RasterizeText(text, pixelSize, bold, entry.mask)) return nullptr;
  return &texts_.emplace(textKey_, std::move(entry)).first->second.mask;
}

// Places the text's mask in the box by its alignment. The mask is not scaled or wrapped to the
// box, so a longer text reaches past it and is cut by the clip alone.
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
  switch (HorizontalOf(style.alignment)) {
    case 1:
      // Centred: a box from 100 to 200 and a mask 40 wide give (300 - 40) / 2 = 130.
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
  // textKey_ still holds the key TextFor built. Its hash stands for the mask's contents, so the
  // same text is recognised in the next frame.
  AddMask(*mask, std::hash<std::string>{}(textKey_), static_cast<int>(std::lround(x)),
          static_cast<int>(std::lround(y)), Soft::Premultiply(style.color));
}

// The frame is finished before anything is evicted, because recorded drawings point at masks in
// texts_.
void SoftRenderer::Present() {
  FinishFrame();
  if (frameNumber_ % 60 == 0) Evict();
  if (frameNumber_ % kTrimFrames == 0) TrimScratch();
}

namespace {

// Down to twice `most` (as growing would leave it) when it holds more than twice that, keeping what it
// holds; small vectors are not worth the copy.
template <class T>
void FitTo(std::vector<T>& v, size_t most) {
  constexpr size_t kWorthBytes = size_t{16} << 10;
  // A vector of 10000 floats with a peak of 1000 keeps 2000: 10000 is more than twice that, and
  // 40000 bytes are worth the copy. What it holds now fits in any case.
  const size_t keep = std::max(v.size(), 2 * most);
  if (v.capacity() <= 2 * keep || v.capacity() * sizeof(T) < kWorthBytes) return;
  std::vector<T> fitted;
  fitted.reserve(keep);
  fitted.assign(std::make_move_iterator(v.begin()), std::make_move_iterator(v.end()));
  v.swap(fitted);
}

}  // namespace

// Both lists are fitted since they change places after each cleared frame. last_ keeps its
// contents, which the next comparison needs.
void SoftRenderer::TrimScratch() {
  // A screen of many drawings (every panel's parts while they open) leaves room that calm frames never use.
  for (OpList* list : {&list_, &last_}) {
    FitTo(list->ops, listPeak_.ops);
    FitTo(list->points, listPeak_.points);
    FitTo(list->ends, listPeak_.ends);
    FitTo(list->colours, listPeak_.colours);
  }
  // Peaks are gathered anew from here, so one busy stretch does not hold its room for good.
  listPeak_ = {};
  raster_.Trim();
  // Let-go pictures and texts, closed font faces and the room trimmed here are many small blocks: their
  // pages go back with the trim.
  Heap::ReturnFreePages();
}

// Removes texts and pictures left unused for more than kIdleFrames. A picture's sprite lives on
// while a recorded drawing still shares it.
void SoftRenderer::Evict() {
  // Counters change every frame and poses come and go: what was not drawn lately would pile up.
  const uint64_t now = frameNumber_;
  for (auto it = texts_.begin(); it != texts_.end();)
    it = now - it->second.lastFrame > kIdleFrames ? texts_.erase(it) : std::next(it);
  pictures_.Evict(now, kIdleFrames);
}

SoftRenderer::Stats SoftRenderer::stats() const {
  Stats s;
  s.pictures = pictures_.count();
  s.pictureBytes = pictures_.bytes();
  s.texts = texts_.size();
  for (const auto& [key, entry] : texts_) s.textBytes += entry.mask.Bytes();
  s.painted = painted_;
  s.reused = reused_;
  s.framesDrawn = framesDrawn_;
  s.framesUnchanged = framesUnchanged_;
  s.pixelsRepainted = pixelsRepainted_;
  s.scratchBytes = raster_.Bytes();
  for (const OpList* list : {&list_, &last_})
    s.scratchBytes += list->ops.capacity() * sizeof(Op) + list->points.capacity() * sizeof(Soft::Point) +
                      list->ends.capacity() * sizeof(float) + list->colours.capacity() * sizeof(Soft::Pixel);
  return s;
}

namespace {

// Depends on the order of the values, so the same numbers in other places give another hash.
uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDull;
}

template <class T>
uint64_t MixWords(uint64_t h, std::span<const T> items) {
  static_assert(sizeof(T) % sizeof(uint32_t) == 0);
  const size_t words = items.size_bytes() / sizeof(uint32_t);
  const auto* bytes = reinterpret_cast<const unsigned char*>(items.data());
  for (size_t i = 0; i < words; ++i) {
    uint32_t w;
    // Copied out so that floats are read as raw bits. Bits are also what SameOp compares, so equal
    // drawings there have equal hashes here.
    std::memcpy(&w, bytes + i * sizeof w, sizeof w);
    h = Mix(h, w);
  }
  return h;
}

uint64_t MixBox(uint64_t h, const Soft::Box& b) {
  // Narrowed to 32 bits before widening, or a negative x0 would fill the upper half with ones and
  // drown y0.
  h = Mix(h, static_cast<uint32_t>(b.x0) | uint64_t{static_cast<uint32_t>(b.y0)} << 32);
  return Mix(h, static_cast<uint32_t>(b.x1) | uint64_t{static_cast<uint32_t>(b.y1)} << 32);
}

// What a shape's sweep may touch: its outlines' box, as the rasterizer cuts it.
Soft::Box ShapeBox(std::span<const Soft::Point> a, std::span<const Soft::Point> b, bool& finite) {
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  finite = true;
  for (std::span<const Soft::Point> outline : {a, b})
    for (const Soft::Point& p : outline) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) finite = false;
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
  // Without points the start values remain and minX exceeds maxX, which gives an empty box.
  if (!finite || minX > maxX) return {};
  // Outwards to whole pixels: an outline from 10.3 to 12.6 touches columns 10 up to 13.
  return {static_cast<int>(std::floor(Soft::TamePixel(minX))),
          static_cast<int>(std::floor(Soft::TamePixel(minY))),
          static_cast<int>(std::ceil(Soft::TamePixel(maxX))),
          static_cast<int>(std::ceil(Soft::TamePixel(maxY)))};
}

}  // namespace

// The vectors keep their room for the next frame; the drawings release their shares of the
// sprites.
void SoftRenderer::OpList::Clear() {
  ops.clear();
  points.clear();
  ends.clear();
  colours.clear();
}

// Like the other Add methods it draws at once during a capture and otherwise records a drawing,
// with the clip that holds now, for FinishFrame to lay.
void SoftRenderer::AddBox(const Soft::Box& box, Soft::Pixel colour) {
  if ((colour >> 24) == 0) return;
  if (capturing_) {
    Soft::FillBox(target_, box.Intersect(clipBox_), colour);
    return;
  }
  Op op;
  op.kind = Op::kBox;
  op.clip = clipBox_;
  op.bounds = box.Intersect(clipBox_);
  op.colour = colour;
  // An opaque box hides everything beneath its bounds, which lets FinishFrame start from it.
  op.covers = (colour >> 24) == 255;
  Record(op);
}

void SoftRenderer::AddFill(std::span<const Soft::Point> outline, std::span<const Soft::Point> hole,
                           Soft::Pixel colour) {
  if ((colour >> 24) == 0) return;
  const std::span<const Soft::Point> both[2] = {outline, hole};
  const std::span<const std::span<const Soft::Point>> outlines(both, hole.empty() ? 1 : 2);
  if (capturing_) {
    raster_.Fill(target_, clipBox_, outlines, colour);
    return;
  }
  bool finite = false;
  Op op;
  op.kind = Op::kFill;
  op.clip = clipBox_;
  op.bounds = ShapeBox(outline, hole, finite).Intersect(clipBox_);
  // Tested before the points are appended, so a shape that cannot show leaves nothing in the list.
  if (!finite || op.bounds.Empty()) return;
  op.colour = colour;
  // Places in the list's arrays rather than pointers, as the arrays may move while they grow. The
  // hole's points follow the outline's directly.
  op.first = static_cast<uint32_t>(list_.points.size());
  op.count = static_cast<uint32_t>(outline.size());
  op.inner = static_cast<uint32_t>(hole.size());
  list_.points.insert(list_.points.end(), outline.begin(), outline.end());
  list_.points.insert(list_.points.end(), hole.begin(), hole.end());
  Record(op);
}

void SoftRenderer::AddSteps(std::span<const Soft::Point> outline, const Soft::Rasterizer::Steps& steps) {
  if (capturing_) {
    raster_.FillSteps(target_, clipBox_, outline, steps);
    return;
  }
  if (steps.colours.empty() || steps.ends.size() + 1 != steps.colours.size()) return;
  bool finite = false;
  Op op;
  op.kind = Op::kSteps;
  op.clip = clipBox_;
  op.bounds = ShapeBox(outline, {}, finite).Intersect(clipBox_);
  if (!finite || op.bounds.Empty()) return;
  op.first = static_cast<uint32_t>(list_.points.size());
  op.count = static_cast<uint32_t>(outline.size());
  list_.points.insert(list_.points.end(), outline.begin(), outline.end());
  // Where the steps' colours start; the ends start at the same place in theirs.
  op.stepsAt = static_cast<uint32_t>(list_.colours.size());
  // For steps this field holds the number of colours; Record, Lay and SameOp read it that way.
  op.alpha = static_cast<uint32_t>(steps.colours.size());
  // A drawing has one end fewer than colours, so ends is padded to keep the starts equal: after a
  // first drawing with 3 colours and 2 ends, it grows to 3 and the second one starts at 3 in both.
  list_.ends.resize(list_.colours.size());
  list_.ends.insert(list_.ends.end(), steps.ends.begin(), steps.ends.end());
  list_.colours.insert(list_.colours.end(), steps.colours.begin(), steps.colours.end());
  op.from = steps.from, op.axis = steps.axis;
  Record(op);
}

void SoftRenderer::AddSprite(const std::shared_ptr<const Soft::Sprite>& sprite, int x, int y,
                             uint32_t alpha) {
  if (alpha == 0 || sprite->width() <= 0) return;
  if (capturing_) {
    sprite->Draw(target_, clipBox_, x, y, alpha);
    return;
  }
  Op op;
  op.kind = Op::kSprite;
  op.clip = clipBox_;
  op.bounds = Soft::Box{x, y, x + sprite->width(), y + sprite->height()}.Intersect(clipBox_);
  op.x = x, op.y = y, op.alpha = alpha;
  // Scaled alpha or a see-through pixel would let something beneath show, so both conditions are
  // needed.
  op.covers = alpha >= 255 && sprite->opaque();
  // The share keeps the sprite alive through this frame and the next comparison, even if the cache
  // drops the picture meanwhile.
  op.sprite = sprite;
  Record(op);
}

void SoftRenderer::AddMask(const Soft::Mask& mask, uint64_t key, int x, int y, Soft::Pixel colour) {
  if ((colour >> 24) == 0 || mask.width <= 0) return;
  if (capturing_) {
    Soft::DrawMask(target_, clipBox_, mask, x, y, colour);
    return;
  }
  Op op;
  op.kind = Op::kMask;
  op.clip = clipBox_;
  op.bounds = Soft::Box{x, y, x + mask.width, y + mask.height}.Intersect(clipBox_);
  op.x = x, op.y = y, op.colour = colour;
  // The mask is not owned and has to stay until FinishFrame has laid this drawing. Later
  // comparisons go by the key and do not touch the pointer.
  op.mask = &mask;
  op.hash = key;
  Record(op);
}

// Cuts the drawing to the frame, folds what decides its pixels into its hash and moves it to the
// end of the list. Points, ends and colours have to be in the list's arrays before this call.
void SoftRenderer::Record(Op& op) {
  op.bounds = op.bounds.Intersect(frame_.Bounds());
  if (op.bounds.Empty()) return;
  uint64_t h = Mix(op.hash, op.kind);
  h = MixBox(MixBox(h, op.clip), op.bounds);
  h = Mix(Mix(h, op.colour), op.alpha);
  h = Mix(h, static_cast<uint32_t>(op.x) | uint64_t{static_cast<uint32_t>(op.y)} << 32);
  // The address can stand for the contents: last_ shares its sprites, so a new sprite cannot take
  // the address of one that is still to be compared.
  h = Mix(h, reinterpret_cast<uintptr_t>(op.sprite.get()));
  h = MixWords(h, std::span<const Soft::Point>(list_.points).subspan(op.first, op.count + op.inner));
  if (op.kind == Op::kSteps) {
    h = MixWords(h, std::span<const Soft::Point>(&op.from, 1));
    h = MixWords(h, std::span<const Soft::Point>(&op.axis, 1));
    h = MixWords(h, std::span<const float>(list_.ends).subspan(op.stepsAt, op.alpha - 1));
    h = MixWords(h, std::span<const Soft::Pixel>(list_.colours).subspan(op.stepsAt, op.alpha));
  }
  op.hash = h;
  list_.ops.push_back(std::move(op));
}

// Repeats one recorded drawing on the frame, inside `write`. `list` must be the list the drawing
// was recorded in, since its places point into that list's arrays.
void SoftRenderer::Lay(const OpList& list, const Op& op, const Soft::Box& write) {
  switch (op.kind) {
    case Op::kBox:
      Soft::FillBox(frame_, op.bounds.Intersect(write), op.colour);
      break;
    case Op::kFill: {
      const Soft::Point* at = list.points.data() + op.first;
      const std::span<const Soft::Point> both[2] = {{at, op.count}, {at + op.count, op.inner}};
      // Clip and write box are handed over apart, so the coverage is worked out as for the whole
      // clip and a partly repainted shape joins its old pixels exactly. Sprites and masks have
      // independent pixels, so there the boxes are simply intersected.
      raster_.Fill(frame_, op.clip, write, std::span(both, op.inner ? 2 : 1), op.colour);
      break;
    }
    case Op::kSteps: {
      Soft::Rasterizer::Steps steps;
      steps.from = op.from, steps.axis = op.axis;
      steps.ends = std::span(list.ends.data() + op.stepsAt, op.alpha - 1);
      steps.colours = std::span(list.colours.data() + op.stepsAt, op.alpha);
      raster_.FillSteps(frame_, op.clip, write, std::span(list.points.data() + op.first, op.count), steps);
      break;
    }
    case Op::kSprite:
      op.sprite->Draw(frame_, op.clip.Intersect(write), op.x, op.y, op.alpha);
      break;
    case Op::kMask:
      Soft::DrawMask(frame_, op.clip.Intersect(write), *op.mask, op.x, op.y, op.colour);
      break;
  }
}

bool SoftRenderer::SameOp(const OpList& a, const Op& p, const OpList& b, const Op& q) {
  // The hash rejects most differing drawings at once; the fields and arrays are then compared
  // because different drawings can share a hash.
  if (p.hash != q.hash || p.kind != q.kind || p.clip != q.clip || p.bounds != q.bounds ||
      p.colour != q.colour || p.alpha != q.alpha || p.x != q.x || p.y != q.y || p.sprite != q.sprite ||
      p.count != q.count || p.inner != q.inner)
    return false;
  auto same = [](const auto& x, const auto& y, size_t i, size_t j, size_t n) {
    // With nothing to compare the vectors may be empty and their data null, so memcmp is not
    // called.
    return n == 0 || std::memcmp(x.data() + i, y.data() + j, n * sizeof(x[0])) == 0;
  };
  if (p.kind == Op::kSteps)
    return same(a.points, b.points, p.first, q.first, p.count) &&
           std::memcmp(&p.from, &q.from, sizeof p.from) == 0 &&
           std::memcmp(&p.axis, &q.axis, sizeof p.axis) == 0 &&
           same(a.ends, b.ends, p.stepsAt, q.stepsAt, p.alpha - 1) &&
           same(a.colours, b.colours, p.stepsAt, q.stepsAt, p.alpha);
  return same(a.points, b.points, p.first, q.first, p.count + p.inner);
}

// Collects the boxes where this frame can differ from the last: the bounds of drawings that
// appeared, vanished or changed their place in the order.
void SoftRenderer::FindChanges(std::vector<Soft::Box>& boxes) {
  const std::vector<Op>& now = list_.ops;
  const std::vector<Op>& was = last_.ops;
  const size_t n = now.size(), m = was.size();
  size_t head = 0, tail = 0;
  while (head < n && head < m && SameOp(list_, now[head], last_, was[head])) ++head;
  // The tail may not reach into the head: with one drawing now and two equal ones before, the head
  // takes one, the tail stays 0 and the second old one counts as gone.
  while (tail < n - head && tail < m - head && SameOp(list_, now[n - 1 - tail], last_, was[m - 1 - tail]))
    ++tail;
  // Between them, each drawing is paired with the first unpaired old one like it, and the longest run of
  // pairs in the same order on both sides is kept: where only those lay, the pixels are as they were.
  byHash_.clear();
  for (size_t j = head; j < m - tail; ++j) byHash_.push_back({was[j].hash, static_cast<int>(j)});
  std::sort(byHash_.begin(), byHash_.end());
  matched_.assign(n, -1);
  for (size_t i = head; i < n - tail; ++i) {
    // Pairs sort by hash, then by index, so searching with -1 finds the earliest old drawing of
    // that hash. Setting a used one to -1 does not disturb the search, as it still is not less
    // than the key.
    auto it = std::lower_bound(byHash_.begin(), byHash_.end(), std::pair<uint64_t, int>{now[i].hash, -1});
    for (; it != byHash_.end() && it->first == now[i].hash; ++it)
      if (it->second >= 0 && SameOp(list_, now[i], last_, was[static_cast<size_t>(it->second)])) {
        matched_[i] = it->second;
        it->second = -1;
        break;
      }
  }
  // Longest increasing run of old indices (patience): chainAt_[k] ends the best run of length k + 1.
  chainAt_.clear();
  chain_.assign(n, -1);  // the drawing before it in its run
  for (size_t i = head; i < n - tail; ++i) {
    if (matched_[i] < 0) continue;
    // The order of kept drawings matters, as overlapping ones swapped give other pixels. For old
    // indices 2, 0, 1 the 0 replaces the 2 and the 1 extends it, so 0 and 1 are kept and the
    // drawing paired with 2 is repainted.
    auto pos = std::lower_bound(chainAt_.begin(), chainAt_.end(), matched_[i],
                                [this](int k, int j) { return matched_[static_cast<size_t>(k)] < j; });
    chain_[i] = pos == chainAt_.begin() ? -1 : *(pos - 1);
    if (pos == chainAt_.end())
      chainAt_.push_back(static_cast<int>(i));
    else
      *pos = static_cast<int>(i);
  }
  kept_.assign(n, 0);
  keptOld_.assign(m, 0);
  // Follows the links back from the end of the longest run and marks its drawings on both sides.
  for (int i = chainAt_.empty() ? -1 : chainAt_.back(); i >= 0; i = chain_[static_cast<size_t>(i)]) {
    kept_[static_cast<size_t>(i)] = 1;
    keptOld_[static_cast<size_t>(matched_[static_cast<size_t>(i)])] = 1;
  }
  // A moved drawing adds both its new bounds and its old ones, since what lay beneath it has to
  // come back.
  for (size_t i = head; i < n - tail; ++i)
    if (!kept_[i]) boxes.push_back(now[i].bounds);
  for (size_t j = head; j < m - tail; ++j)
    if (!keptOld_[j]) boxes.push_back(was[j].bounds);
}

void SoftRenderer::MergeBoxes(std::vector<Soft::Box>& boxes, const Soft::Box& bounds) {
  // Each box costs a pass over the drawings and an upload: near ones go together, and boxes that overlap
  // always do, so no pixel is laid twice.
  constexpr long long kWaste = 64 * 64;
  constexpr size_t kMost = 12;
  std::vector<Soft::Box> out;
  // Adds a box, taking in those it meets or lies near. The search starts over after each join,
  // because the larger box may now reach ones it passed before.
  auto absorb = [&out](Soft::Box b) {
    for (bool grew = true; grew;) {
      grew = false;
      for (size_t k = 0; k < out.size(); ++k)
        if (out[k].Meets(b) || b.Union(out[k]).Area() - b.Area() - out[k].Area() <= kWaste) {
          b = b.Union(out[k]);
          out[k] = out.back();
          out.pop_back();
          grew = true;
          break;
        }
    }
    out.push_back(b);
  };
  for (const Soft::Box& b : boxes)
    if (!b.Empty()) absorb(b.Intersect(bounds));
  // Too many boxes are brought down by joining the pair that wastes least, until at most kMost
  // remain.
  while (out.size() > kMost) {
    size_t bi = 0, bj = 1;
    long long best = std::numeric_limits<long long>::max();
    for (size_t i = 0; i < out.size(); ++i)
      for (size_t j = i + 1; j < out.size(); ++j) {
        const long long waste = out[i].Union(out[j]).Area() - out[i].Area() - out[j].Area();
        if (waste < best) best = waste, bi = i, bj = j;
      }
    const Soft::Box b = out[bi].Union(out[bj]);
    // The later index goes first; erasing the earlier one would shift it.
    out.erase(out.begin() + static_cast<ptrdiff_t>(bj));
    out.erase(out.begin() + static_cast<ptrdiff_t>(bi));
    // The joined box may overlap others, so it goes through absorb as well.
    absorb(b);
  }
  long long area = 0;
  for (const Soft::Box& b : out) area += b.Area();
  // Above seven tenths of the frame one full pass is taken instead of several partial ones.
  if (area * 10 > bounds.Area() * 7) out.assign(1, bounds);
  boxes.swap(out);
}

// Turns the recorded list into pixels. After a Clear it repaints the boxes that differ from the
// last frame, then keeps the list for the next comparison.
void SoftRenderer::FinishFrame() {
  const Soft::Box all = frame_.Bounds();
  if (!cleared_) {
    // Drawings after a frame ended (or before any Clear) land on it as they come.
    if (list_.ops.empty()) return;
    for (const Op& op : list_.ops) Lay(list_, op, all);
    list_.Clear();
    changed_.assign(1, all);
    // The pixels no longer match what last_ describes, so the next frame cannot rely on the
    // comparison.
    repaintAll_ = true;
    return;
  }
  cleared_ = false;
  ++framesDrawn_;
  changed_.clear();
  if (repaintAll_) {
    if (!all.Empty()) changed_.push_back(all);
  } else {
    FindChanges(changed_);
    MergeBoxes(changed_, all);
  }
  repaintAll_ = false;
  const std::vector<Op>& ops = list_.ops;
  for (const Soft::Box& box : changed_) {
    // What lies under the last opaque drawing covering the whole box is hidden.
    size_t start = ops.size();
    while (start > 0 && !(ops[start - 1].covers && ops[start - 1].bounds.Contains(box))) --start;
    // The search stops one past the covering drawing, or at 0 without one. With a background, an
    // opaque card and a text, a box inside the card stops at 2 and starts at 1, leaving the
    // background out.
    if (start > 0) --start;
    // In recorded order, since later drawings lie over earlier ones.
    for (size_t i = start; i < ops.size(); ++i)
      if (ops[i].bounds.Meets(box)) Lay(list_, ops[i], box);
    pixelsRepainted_ += static_cast<uint64_t>(box.Area());
  }
  if (changed_.empty()) ++framesUnchanged_;
  listPeak_ = {std::max(listPeak_.ops, ops.size()), std::max(listPeak_.points, list_.points.size()),
               std::max(listPeak_.ends, list_.ends.size()),
               std::max(listPeak_.colours, list_.colours.size())};
  // This frame's drawings become the ones to compare with, and the older list is emptied for the
  // next frame with its room kept.
  std::swap(list_, last_);
  list_.Clear();
}
