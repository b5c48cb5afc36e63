// Area-coverage scan conversion (signed area per pixel, summed along each row) and plain blending loops.
#include "engine/render/soft_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

namespace Soft {

// The blending loops are built twice, for plain x86-64 and for AVX2, and the loader picks what the CPU
// runs; the arithmetic is the same integer arithmetic, so the pixels are too. Not under the sanitizers,
// whose runtimes start after the loader has picked (the thread sanitizer crashes at start).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__SANITIZE_THREAD__)
#define SOFT_WIDE_LOOPS __attribute__((target_clones("avx2", "default")))
#else
#define SOFT_WIDE_LOOPS
#endif

namespace {
// Shapes, sprites and masks are drawn into pixels whose colour channels are premultiplied by the
// alpha in the top byte. For outlines, AddEdge leaves signed area changes in area_, and Sweep sums
// them along each row into the cover that weights the colour; Fill and FillSteps differ in the
// colour function they hand it. Sprite::From packs pixels into runs that Sprite::Draw lays down
// again, and DrawMask blends one colour through an alpha map. Byte clamps and rounds to the
// nearest step, so 0.5 becomes 128.
uint32_t Byte(float v) {
  return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
// Far enough outside any target that the whole-pixel conversions below cannot overflow.
float Tame(float v) {
  return TamePixel(v);
}
}  // namespace

// Channels are multiplied by alpha with rounding, so none exceeds it: a channel of 0.5 at alpha
// 0.5 becomes (128 * 128 + 127) / 255 = 64.
Pixel Premultiply(Color c) {
  const uint32_t a = Byte(c.a);
  auto channel = [a](float v) { return (Byte(v) * a + 127) / 255; };
  return a << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// Boxes that do not meet give an inverted or empty result, which further intersections keep that
// way, so callers can chain them and test Empty() once at the end.
Box Box::Intersect(const Box& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

Box Box::Union(const Box& o) const {
  if (o.Empty()) return *this;
  if (Empty()) return o;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

// Works in band coordinates. In each row the edge crosses, it adds amounts that total the height
// covered there, signed by direction, so the running sum to the right of the edge holds that
// height. The caller must have reset rowFirst_ and rowLast_ for the band.
void Rasterizer::AddEdge(Point p0, Point p1, int width, int height) {
  // Nothing sensible to draw for a broken point; a far one is fine, its row span is cut to the band.
  if (!std::isfinite(p0.x) || !std::isfinite(p0.y) || !std::isfinite(p1.x) || !std::isfinite(p1.y)) return;
  // A level edge covers no height, and would divide by zero in the slope below.
  if (p0.y == p1.y) return;
  float dir = 1;
  // Edges are walked with y rising; dir keeps the original direction so that opposite edges cancel
  // in the sum.
  if (p0.y > p1.y) std::swap(p0, p1), dir = -1;
  if (p1.y <= 0 || p0.y >= static_cast<float>(height)) return;
  const float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
  float x = p0.x;
  int y = 0;
  // An edge starting before the band is moved along to row 0: from (0, -2) with a slope of 0.5, x
  // becomes 1.
  if (p0.y < 0)
    x -= p0.y * dxdy;
  else
    y = static_cast<int>(p0.y);
  const int yEnd = static_cast<int>(std::ceil(std::min(p1.y, static_cast<float>(height))));
  const float right = static_cast<float>(width);
  for (; y < yEnd; ++y) {
    float* row = area_.data() + static_cast<ptrdiff_t>(y) * stride_;
    // The part of this row the edge spans: 1 for a row crossed fully, less at the ends.
    const float dy = std::min(static_cast<float>(y + 1), p1.y) - std::max(static_cast<float>(y), p0.y);
    const float xNext = x + dxdy * dy;
    const float d = dy * dir;
    // Beyond the box sideways only the winding matters: the edge is pressed against the border.
    float x0 = std::clamp(x, 0.0f, right), x1 = std::clamp(xNext, 0.0f, right);
    if (x0 > x1) std::swap(x0, x1);
    const float x0Floor = std::floor(x0), x1Ceil = std::ceil(x1);
    const int x0i = static_cast<int>(x0Floor), x1i = static_cast<int>(x1Ceil);
    rowFirst_[y] = std::min(rowFirst_[y], x0i);
    rowLast_[y] = std::max(rowLast_[y], std::max(x1i, x0i + 1));
    // The edge stays within one pixel column, so its mean x splits the area. A full-height edge at
    // x = 2.25 adds 0.75 to cell 2 and 0.25 to cell 3: the sum is 0.75 at pixel 2 and 1 from pixel
    // 3 on.
    if (x1i <= x0i + 1) {
      const float xmf = 0.5f * (x0 + x1) - x0Floor;
      row[x0i] += d - d * xmf;
      row[x0i + 1] += d * xmf;
    } else {
      // The edge crosses several columns: a0 is the triangle covered in the first pixel, am the
      // one still uncovered in the last, and between them cover rises by s per pixel. From x = 0.5
      // to 2.5 over a full row, the cells get 0.0625, 0.4375, 0.4375 and 0.0625, which sum to
      // 0.0625, 0.5, 0.9375 and 1.
      const float s = 1.0f / (x1 - x0);
      const float x0f = x0 - x0Floor;
      const float a0 = 0.5f * s * (1 - x0f) * (1 - x0f);
      const float x1f = x1 - x1Ceil + 1;
      const float am = 0.5f * s * x1f * x1f;
      row[x0i] += d * a0;
      if (x1i == x0i + 2) {
        row[x0i + 1] += d * (1 - a0 - am);
      } else {
        const float a1 = s * (1.5f - x0f);
        row[x0i + 1] += d * (a1 - a0);
        for (int xi = x0i + 2; xi < x1i - 1; ++xi) row[xi] += d * s;
        const float a2 = a1 + static_cast<float>(x1i - x0i - 3) * s;
        row[x1i - 1] += d * (1 - a2 - am);
      }
      row[x1i] += d * am;
    }
    x = xNext;
  }
}

template <class ColourAt>
void Rasterizer::Sweep(const PixelView& target, const Box& clip, const Box& write,
                       std::span<const std::span<const Point>> outlines, ColourAt&& colourAt) {
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (std::span<const Point> outline : outlines)
    for (const Point& p : outline) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
  if (minX > maxX) return;
  const Box shape{static_cast<int>(std::floor(Tame(minX))), static_cast<int>(std::floor(Tame(minY))),
                  static_cast<int>(std::ceil(Tame(maxX))), static_cast<int>(std::ceil(Tame(maxY)))};
  // The box, and with it where the sums start and what edges are pressed against, never depends on
  // `write`: that only picks the pixels stored.
  const Box box = shape.Intersect(clip).Intersect(target.Bounds());
  const Box out = box.Intersect(write);
  if (out.Empty()) return;
  const int width = box.x1 - box.x0;
  stride_ = width + 2;
  // Bands of rows keep the scratch small however tall the shape; it is all zeros between calls, each row
  // cleared as it is read.
  const size_t need = static_cast<size_t>(stride_) * kBand;
  if (area_.size() < need) area_.resize(need, 0.0f);
  areaUsed_ = std::max(areaUsed_, need);
  const int writeFrom = out.x0 - box.x0, writeTo = out.x1 - box.x0;
  for (int top = box.y0; top < box.y1; top += kBand) {
    const int rows = std::min(kBand, box.y1 - top);
    if (top + rows <= out.y0) continue;
    if (top >= out.y1) break;
    const float ox = static_cast<float>(box.x0), oy = static_cast<float>(top);
    std::fill(rowFirst_, rowFirst_ + rows, width + 2);
    std::fill(rowLast_, rowLast_ + rows, -1);
    for (std::span<const Point> outline : outlines) {
      const size_t n = outline.size();
      if (n < 2) continue;
      for (size_t i = 0; i < n; ++i) {
        const Point& a = outline[i];
        const Point& b = outline[i + 1 == n ? 0 : i + 1];
        AddEdge({a.x - ox, a.y - oy}, {b.x - ox, b.y - oy}, width, rows);
      }
    }
    for (int y = 0; y < rows; ++y) {
      float* row = area_.data() + static_cast<ptrdiff_t>(y) * stride_;
      if (top + y < out.y0 || top + y >= out.y1) {
        if (rowFirst_[y] <= rowLast_[y]) std::fill(row + rowFirst_[y], row + rowLast_[y] + 1, 0.0f);
        continue;
      }
      Pixel* dst = target.Row(top + y) + box.x0;
      float sum = 0;
      // Left of the first touched column nothing is covered, and right of the last the row sums to zero.
      const int last = std::min(rowLast_[y], width - 1);
      int x = rowFirst_[y];
      // Summed the same way as when written, so the pixels written come out the same.
      for (; x <= last && x < writeFrom; ++x) sum += row[x], row[x] = 0;
      for (; x <= last && x < writeTo; ++x) {
        sum += row[x];
        row[x] = 0;
        const float cover = std::min(std::fabs(sum), 1.0f);
        const uint32_t a = static_cast<uint32_t>(cover * 255.0f + 0.5f);
        if (a == 0) continue;
        const Pixel colour = colourAt(box.x0 + x, top + y);
        if (a == 255)
          dst[x] = (colour >> 24) == 255 ? colour : Over(dst[x], colour);
        else
          dst[x] = Over(dst[x], Scale(colour, a));
      }
      for (x = std::max(x, 0); x <= rowLast_[y]; ++x) row[x] = 0;
    }
  }
}

void Rasterizer::Trim() {
  // All zeros between calls, so a smaller one is as good.
  if (area_.size() > 2 * areaUsed_) std::vector<float>(areaUsed_, 0.0f).swap(area_);
  areaUsed_ = 0;
}

void Rasterizer::Fill(const PixelView& target, const Box& clip, const Box& write,
                      std::span<const std::span<const Point>> outlines, Pixel colour) {
  if ((colour >> 24) == 0) return;
  Sweep(target, clip, write, outlines, [colour](int, int) { return colour; });
}

void Rasterizer::FillSteps(const PixelView& target, const Box& clip, const Box& write,
                           std::span<const Point> outline, const Steps& steps) {
  if (steps.colours.empty() || steps.ends.size() + 1 != steps.colours.size()) return;
  const std::span<const Point> one[1] = {outline};
  const size_t last = steps.ends.size();
  Sweep(target, clip, write, one, [&steps, last](int x, int y) {
    const float t = (static_cast<float>(x) + 0.5f - steps.from.x) * steps.axis.x +
                    (static_cast<float>(y) + 0.5f - steps.from.y) * steps.axis.y;
    size_t i = 0;
    while (i < last && t >= steps.ends[i]) ++i;
    return steps.colours[i];
  });
}

// Moves each corner outward by a positive distance or inward by a negative one. Fewer than three
// distinct points come back unmoved. The outline must not be a view of out, which is cleared
// before the outline is read.
void Grow(std::span<const Point> outline, float by, std::vector<Point>& out) {
  // Points a hair apart (square corners, repeated ends) would give edges without a direction: dropped, so
  // the same shape grows the same wherever it lies.
  out.clear();
  for (const Point& p : outline)
    if (out.empty() || std::fabs(p.x - out.back().x) + std::fabs(p.y - out.back().y) > 1e-3f)
      out.push_back(p);
  while (out.size() > 1 &&
         std::fabs(out.front().x - out.back().x) + std::fabs(out.front().y - out.back().y) <= 1e-3f)
    out.pop_back();
  const size_t n = out.size();
  if (n < 3) return;
  float area = 0;
  for (size_t i = 0; i < n; ++i) {
    const Point& a = out[i];
    const Point& b = out[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  // The sign of the area turns the normals outward whichever way the points run. For (0,0), (1,0),
  // (1,1) the area is positive, and the first edge gets (0, -1), away from the shape.
  const float side = area >= 0 ? 1.0f : -1.0f;
  auto normal = [side](Point a, Point b) {
    const float ex = b.x - a.x, ey = b.y - a.y, len = std::sqrt(ex * ex + ey * ey);
    return Point{side * ey / len, -side * ex / len};
  };
  // Corners are overwritten in place, so the unmoved previous and first points are kept for the
  // normals still to come.
  Point prev = out[n - 1];
  const Point first = out[0];
  for (size_t i = 0; i < n; ++i) {
    const Point cur = out[i];
    const Point& next = i + 1 < n ? out[i + 1] : first;
    const Point n1 = normal(prev, cur), n2 = normal(cur, next);
    float nx = n1.x + n2.x, ny = n1.y + n2.y;
    const float len = std::sqrt(nx * nx + ny * ny);
    if (len > 1e-6f) nx /= len, ny /= len;
    // Sharp corners would shoot far out: the mitre stops at twice the distance.
    const float miter = by / std::max(nx * n1.x + ny * n1.y, 0.5f);
    // Dividing by the cosine between the corner's direction and an edge normal moves both edges by
    // the full distance: a square corner grown by 1 travels 1.414, one unit along each axis.
    out[i] = {cur.x + nx * miter, cur.y + ny * miter};
    prev = cur;
  }
}

// Cut only to the target, so a caller with a clip must intersect the box with it first.
SOFT_WIDE_LOOPS void FillBox(const PixelView& target, const Box& box, Pixel colour) {
  const Box b = box.Intersect(target.Bounds());
  if (b.Empty() || (colour >> 24) == 0) return;
  const bool solid = (colour >> 24) == 255;
  for (int y = b.y0; y < b.y1; ++y) {
    Pixel* row = target.Row(y);
    if (solid) {
      std::fill(row + b.x0, row + b.x1, colour);
    } else {
      for (int x = b.x0; x < b.x1; ++x) row[x] = Over(row[x], colour);
    }
  }
}

Sprite Sprite::From(const PixelView& view, const Box& box) {
  Sprite s;
  const Box b = box.Intersect(view.Bounds());
  if (b.Empty()) return s;
  s.width_ = b.x1 - b.x0, s.height_ = b.y1 - b.y0;
  constexpr int kLongest = 0xFFFF;
  // Equal pixels from x on, up to `most`.
  auto same = [](const Pixel* row, int x, int end, int most) {
    int n = 1;
    while (n < most && x + n < end && row[x + n] == row[x]) ++n;
    return n;
  };
  // Counted first, so every vector is made once at its size.
  auto scan = [&](auto&& emit) {
    for (int y = b.y0; y < b.y1; ++y) {
      const Pixel* row = view.Row(y);
      int x = b.x0;
      while (x < b.x1) {
        if (row[x] >> 24 == 0) {
          ++x;
          continue;
        }
        const bool solid = row[x] >> 24 == 255;
        const int start = x;
        int n = same(row, x, b.x1, kLongest);
        if (n >= kRepeatFrom) {
          emit(y, start, start + n, solid, true);
          x += n;
          continue;
        }
        // Pixels copied as they are, up to a clear one, one of the other kind or a long stretch of one
        // colour.
        while (x < b.x1 && row[x] >> 24 != 0 && (row[x] >> 24 == 255) == solid) {
          n = same(row, x, b.x1, kRepeatFrom);
          if (n >= kRepeatFrom || x + n - start > kLongest) break;
          x += n;
        }
        emit(y, start, x, solid, false);
      }
    }
  };
  size_t runs = 0, pixels = 0, solidPixels = 0;
  scan([&](int, int start, int end, bool solid, bool repeat) {
    ++runs, pixels += repeat ? 1 : static_cast<size_t>(end - start);
    if (solid) solidPixels += static_cast<size_t>(end - start);
  });
  s.opaque_ = solidPixels == static_cast<size_t>(s.width_) * static_cast<size_t>(s.height_);
  s.rows_.assign(static_cast<size_t>(s.height_) + 1, 0);
  s.runs_.reserve(runs);
  s.pixels_.reserve(pixels);
  scan([&](int y, int start, int end, bool solid, bool repeat) {
    const uint32_t flags = (solid ? Run::kSolid : 0) | (repeat ? Run::kRepeat : 0);
    s.runs_.push_back({static_cast<uint16_t>(start - b.x0), static_cast<uint16_t>(end - start),
                       static_cast<uint32_t>(s.pixels_.size()) << 2 | flags});
    const Pixel* row = view.Row(y);
    s.pixels_.insert(s.pixels_.end(), row + start, row + (repeat ? start + 1 : end));
    s.rows_[static_cast<size_t>(y - b.y0) + 1] = static_cast<uint32_t>(s.runs_.size());
  });
  // Rows without runs start where the row above ended.
  for (size_t y = 1; y < s.rows_.size(); ++y) s.rows_[y] = std::max(s.rows_[y], s.rows_[y - 1]);
  return s;
}

uint64_t Sprite::Hash() const {
  auto bytes = [](const auto& v) {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(v[0])));
  };
  uint64_t h = static_cast<uint64_t>(width_) << 32 | static_cast<uint32_t>(height_);
  for (uint64_t part : {bytes(rows_), bytes(runs_), bytes(pixels_)}) h = (h ^ part) * 0x9E3779B97F4A7C15ull;
  return h;
}

SOFT_WIDE_LOOPS void Sprite::Draw(const PixelView& target, const Box& clip, int x, int y,
                                  uint32_t alpha) const {
  if (alpha == 0 || width_ <= 0) return;
  const Box b = Box{x, y, x + width_, y + height_}.Intersect(clip).Intersect(target.Bounds());
  if (b.Empty()) return;
  const bool full = alpha >= 255;
  for (int ty = b.y0; ty < b.y1; ++ty) {
    Pixel* out = target.Row(ty);
    const size_t row = static_cast<size_t>(ty - y);
    const Run* r = runs_.data() + rows_[row];
    const Run* end = runs_.data() + rows_[row + 1];
    // Rows of many runs laid in part: the first run that reaches the part is looked up.
    if (end - r > 16 && b.x0 > x)
      r = std::partition_point(r, end,
                               [left = b.x0 - x](const Run& run) { return run.x + run.length <= left; });
    for (; r < end; ++r) {
      const Run& run = *r;
      const int x0 = std::max(x + run.x, b.x0), x1 = std::min(x + run.x + run.length, b.x1);
      if (x0 >= x1) {
        if (x + run.x >= b.x1) break;
        continue;
      }
      Pixel* dst = out + x0;
      const int n = x1 - x0;
      if (run.word & Run::kRepeat) {
        const Pixel c = pixels_[run.first()];
        if (full && (run.word & Run::kSolid)) {
          std::fill(dst, dst + n, c);
        } else {
          const Pixel s = full ? c : Scale(c, alpha);
          for (int i = 0; i < n; ++i) dst[i] = Over(dst[i], s);
        }
        continue;
      }
      const Pixel* src = pixels_.data() + run.first() + (x0 - x - run.x);
      if (full && (run.word & Run::kSolid)) {
        std::memcpy(dst, src, static_cast<size_t>(n) * sizeof(Pixel));
      } else if (full) {
        for (int i = 0; i < n; ++i) dst[i] = Over(dst[i], src[i]);
      } else {
        for (int i = 0; i < n; ++i) dst[i] = Over(dst[i], Scale(src[i], alpha));
      }
    }
  }
}

// The mask holds one byte per pixel, row after row without padding, so alpha needs at least width
// * height entries.
SOFT_WIDE_LOOPS void DrawMask(const PixelView& target, const Box& clip, const Mask& mask, int x, int y,
                              Pixel colour) {
  if ((colour >> 24) == 0 || mask.width <= 0) return;
  const Box b = Box{x, y, x + mask.width, y + mask.height}.Intersect(clip).Intersect(target.Bounds());
  if (b.Empty()) return;
  const bool solid = (colour >> 24) == 255;
  for (int ty = b.y0; ty < b.y1; ++ty) {
    const uint8_t* src = mask.alpha.data() + static_cast<ptrdiff_t>(ty - y) * mask.width + (b.x0 - x);
    Pixel* dst = target.Row(ty) + b.x0;
    for (int i = 0; i < b.x1 - b.x0; ++i) {
      const uint32_t m = src[i];
      if (m == 0) continue;
      if (m == 255 && solid)
        dst[i] = colour;
      else
        dst[i] = Over(dst[i], m == 255 ? colour : Scale(colour, m));
    }
  }
}

// Counts partly transparent pixels too. The box starts inside out, so the first row with a visible
// pixel sets all four sides; if there is none, a default Box is returned.
Box OpaqueBounds(const PixelView& view) {
  Box b{view.width, view.height, 0, 0};
  for (int y = 0; y < view.height; ++y) {
    const Pixel* row = view.Row(y);
    int first = -1, last = -1;
    for (int x = 0; x < view.width; ++x)
      if (row[x] >> 24) {
        if (first < 0) first = x;
        last = x;
      }
    if (first < 0) continue;
    b.x0 = std::min(b.x0, first), b.x1 = std::max(b.x1, last + 1);
    b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y + 1);
  }
  return b.Empty() ? Box{} : b;
}

}  // namespace Soft
