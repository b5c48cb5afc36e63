// Pixels in memory and the ways things land on them: filled outlines with exact edge coverage, boxes,
// premultiplied images and alpha masks. Pixel units, y down, pixel (x, y) covers [x, x + 1) x [y, y + 1).
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math.h"

namespace Soft {

// A pixel coordinate brought into a range whose whole-pixel conversions cannot overflow (NaN becomes 0).
inline float TamePixel(float v) {
  return v != v ? 0.0f : std::clamp(v, -1e6f, 1e6f);
}

// 0xAARRGGBB, colour already multiplied by alpha.
using Pixel = uint32_t;

// A colour in 0..1 as a premultiplied pixel, each channel rounded to 8 bits first.
Pixel Premultiply(Color c);
// The pixel scaled by a / 255 in every channel, alpha too.
inline Pixel Scale(Pixel p, uint32_t a) {
  uint32_t rb = (p & 0x00FF00FFu) * a + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((p >> 8) & 0x00FF00FFu) * a + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}
// `src` laid over `dst`.
inline Pixel Over(Pixel dst, Pixel src) {
  return src + Scale(dst, 255 - (src >> 24));
}

struct Point {
  float x, y;
};

// Whole pixels x0 <= x < x1, y0 <= y < y1.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  Box Intersect(const Box& o) const;
  bool Contains(const Box& o) const { return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1; }
  bool Meets(const Box& o) const { return !Intersect(o).Empty(); }
  // The smallest box holding both (an empty one adds nothing).
  Box Union(const Box& o) const;
  long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  bool operator==(const Box&) const = default;
};

// Rows of pixels owned elsewhere; `stride` counts pixels.
struct PixelView {
  Pixel* pixels = nullptr;
  int width = 0, height = 0, stride = 0;
  Pixel* Row(int y) const { return pixels + static_cast<ptrdiff_t>(y) * stride; }
  Box Bounds() const { return {0, 0, width, height}; }
};

// A picture kept as runs along its rows: solid runs are copied, see-through ones blended, and clear
// pixels are neither stored nor visited. A stretch of one colour (flat fills, the inside of cards and
// backdrops) is stored as that colour once.
class Sprite {
 public:
  // This many equal pixels in a row or more are stored once: shorter stretches are cheaper copied with
  // their neighbours than laid as a run of their own (32 made the busy frame 4 % slower, 64 does not).
  static constexpr int kRepeatFrom = 64;
  // The pixels of `box` inside `view`.
  static Sprite From(const PixelView& view, const Box& box);
  int width() const { return width_; }
  int height() const { return height_; }
  // Every pixel of its box has alpha 255: laid at full strength it hides all beneath it.
  bool opaque() const { return opaque_ && width_ > 0; }
  size_t Bytes() const {
    return pixels_.size() * sizeof(Pixel) + runs_.size() * sizeof(Run) + rows_.size() * sizeof(uint32_t);
  }
  // With its top-left pixel at (x, y), every pixel scaled by alpha / 255.
  void Draw(const PixelView& target, const Box& clip, int x, int y, uint32_t alpha) const;
  // Of everything that decides what it lays; equal sprites have equal hashes.
  uint64_t Hash() const;
  bool operator==(const Sprite&) const = default;

 private:
  struct Run {
    uint16_t x = 0;
    uint16_t length = 0;
    uint32_t word = 0;  // where its pixels start in pixels_, shifted past the two flags below
    static constexpr uint32_t kSolid = 1;   // every pixel has alpha 255
    static constexpr uint32_t kRepeat = 2;  // one pixel stands for the whole run
    uint32_t first() const { return word >> 2; }
    bool operator==(const Run&) const = default;
  };
  int width_ = 0, height_ = 0;
  bool opaque_ = false;
  std::vector<uint32_t> rows_;  // row y has runs_[rows_[y]] up to runs_[rows_[y + 1]]
  std::vector<Run> runs_;
  std::vector<Pixel> pixels_;
};

// Coverage only (text): 0 transparent, 255 solid.
struct Mask {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;
  size_t Bytes() const { return alpha.size(); }
};

// Fills shapes given as closed outlines; keeps its scratch space between calls.
class Rasterizer {
 public:
  // Every pixel gets `colour` times the share of its area that the outlines wind around (non-zero; a
  // ring is an outer outline with the inner one wound the other way). Only pixels inside `write` (and
  // the clip) change, and those exactly as they would with the whole clip written: a part of a frame is
  // drawn again the same.
  void Fill(const PixelView& target, const Box& clip, const Box& write,
            std::span<const std::span<const Point>> outlines, Pixel colour);
  void Fill(const PixelView& target, const Box& clip, std::span<const std::span<const Point>> outlines,
            Pixel colour) {
    Fill(target, clip, clip, outlines, colour);
  }
  void Fill(const PixelView& target, const Box& clip, std::span<const Point> outline, Pixel colour) {
    const std::span<const Point> one[1] = {outline};
    Fill(target, clip, clip, one, colour);
  }

  // Colours that change along a line: a pixel whose centre lies t = dot(centre - from, axis) along it
  // takes colours[i] for the first i with t < ends[i], the last colour past every end (ends ascending,
  // one fewer than the colours).
  struct Steps {
    Point from, axis;
    std::span<const float> ends;
    std::span<const Pixel> colours;
  };
  void FillSteps(const PixelView& target, const Box& clip, const Box& write, std::span<const Point> outline,
                 const Steps& steps);
  void FillSteps(const PixelView& target, const Box& clip, std::span<const Point> outline,
                 const Steps& steps) {
    FillSteps(target, clip, clip, outline, steps);
  }
  // Lets scratch go that the shapes since the last call did not need: one wide picture painted at start
  // would otherwise keep room for its width for good.
  void Trim();
  size_t Bytes() const { return area_.capacity() * sizeof(float); }

 private:
  template <class ColourAt>
  void Sweep(const PixelView& target, const Box& clip, const Box& write,
             std::span<const std::span<const Point>> outlines, ColourAt&& colourAt);
  void AddEdge(Point a, Point b, int width, int height);
  static constexpr int kBand = 64;  // rows of the shape's box handled at once
  std::vector<float> area_;         // per pixel of the shape's box, a column of slack at the right
  size_t areaUsed_ = 0;             // the most of it a shape needed since the last Trim
  int stride_ = 0;
  // Per row of the band, the first and last column an edge touched: the rest of the row is clear.
  int rowFirst_[kBand], rowLast_[kBand];
};

// Grows a closed outline by `by` pixels along its corner normals (either winding), as a soft edge.
void Grow(std::span<const Point> outline, float by, std::vector<Point>& out);

void FillBox(const PixelView& target, const Box& box, Pixel colour);
// `colour` through the mask with its top-left pixel at (x, y).
void DrawMask(const PixelView& target, const Box& clip, const Mask& mask, int x, int y, Pixel colour);
// The part of `view` that is not fully transparent; empty when nothing is.
Box OpaqueBounds(const PixelView& view);

}  // namespace Soft
