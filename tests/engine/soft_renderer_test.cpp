// The software canvas (edge coverage, windings, clips, sprites) and the renderer's kept pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/soft_canvas.h"
#include "engine/render/soft_renderer.h"

namespace {

using Soft::Pixel;
using Soft::Point;

struct Canvas {
  std::vector<Pixel> pixels;
  Soft::PixelView view;
  Canvas(int w, int h, Pixel fill = 0xFF000000) : pixels(static_cast<size_t>(w * h), fill) {
    view = {pixels.data(), w, h, w};
  }
  Pixel At(int x, int y) const { return pixels[static_cast<size_t>(y * view.width + x)]; }
  // Red channel summed over the canvas, in pixels' worth.
  double RedArea() const {
    double sum = 0;
    for (Pixel p : pixels) sum += ((p >> 16) & 0xFF) / 255.0;
    return sum;
  }
};

int Channel(Pixel p, int shift) {
  return static_cast<int>((p >> shift) & 0xFF);
}

int MaxDifference(const Soft::PixelView& a, const Soft::PixelView& b) {
  int worst = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(Channel(a.Row(y)[x], shift) - Channel(b.Row(y)[x], shift)));
  return worst;
}

constexpr Pixel kRed = 0xFFFF0000;

TEST(SoftCanvas, FillsTheExactAreaInEitherWinding) {
  const std::vector<Point> ccw{{2.25f, 3.5f}, {6.75f, 3.5f}, {6.75f, 7.5f}, {2.25f, 7.5f}};
  std::vector<Point> cw(ccw.rbegin(), ccw.rend());
  for (const auto& outline : {ccw, cw}) {
    Canvas c(10, 10);
    Soft::Rasterizer r;
    r.Fill(c.view, c.view.Bounds(), outline, kRed);
    EXPECT_NEAR(c.RedArea(), 4.5 * 4.0, 0.05);
    EXPECT_EQ(c.At(4, 5), kRed);                   // inside
    EXPECT_EQ(c.At(8, 5), 0xFF000000u);            // outside
    EXPECT_NEAR(Channel(c.At(2, 5), 16), 191, 1);  // three quarters of the pixel covered
    EXPECT_NEAR(Channel(c.At(4, 3), 16), 128, 1);  // half
  }
}

TEST(SoftCanvas, ARingWoundTheOtherWayInsideLeavesAHole) {
  const std::vector<Point> outer{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<Point> inner{{3, 3}, {3, 7}, {7, 7}, {7, 3}};
  const std::span<const Point> both[2] = {outer, inner};
  Canvas c(10, 10);
  Soft::Rasterizer().Fill(c.view, c.view.Bounds(), both, kRed);
  EXPECT_EQ(c.At(5, 5), 0xFF000000u);
  EXPECT_EQ(c.At(1, 5), kRed);
  EXPECT_NEAR(c.RedArea(), 100 - 16, 0.05);
}

TEST(SoftCanvas, AStarFannedFromItsCentreFillsOnlyItsPoints) {
  // Sparkles and crowns are concave outlines drawn as a fan from their first point.
  std::vector<Point> star{{20, 20}};
  for (int i = 0; i <= 8; ++i) {
    const float a = static_cast<float>(i) * 3.14159265f / 4, r = i % 2 == 0 ? 18.0f : 5.0f;
    star.push_back({20 + std::cos(a) * r, 20 + std::sin(a) * r});
  }
  Canvas c(40, 40);
  Soft::Rasterizer().Fill(c.view, c.view.Bounds(), star, kRed);
  EXPECT_EQ(c.At(20, 20), kRed);
  EXPECT_EQ(c.At(30, 20), kRed);         // a tip
  EXPECT_EQ(c.At(20, 30), kRed);         // another
  EXPECT_EQ(c.At(31, 31), 0xFF000000u);  // between two tips
}

TEST(SoftCanvas, NothingLandsOutsideTheClipAndWildPointsAreHarmless) {
  Canvas c(20, 20);
  const Soft::Box clip{5, 5, 15, 15};
  Soft::Rasterizer r;
  const float huge = 1e9f, nan = std::numeric_limits<float>::quiet_NaN();
  r.Fill(c.view, clip, std::vector<Point>{{-huge, -huge}, {huge, -huge}, {huge, huge}, {-huge, huge}}, kRed);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 5 && x < 15 && y >= 5 && y < 15;
      EXPECT_EQ(c.At(x, y), inside ? kRed : 0xFF000000u) << x << "," << y;
    }
  Canvas untouched(20, 20);
  r.Fill(untouched.view, untouched.view.Bounds(), std::vector<Point>{{1, 1}, {nan, 5}, {9, 9}}, kRed);
  EXPECT_DOUBLE_EQ(untouched.RedArea(), 0);
}

TEST(SoftCanvas, ABarRunningFarOffTheCanvasStillFillsItsColumns) {
  for (float bottom : {1e6f, 2e9f, 3e9f, 1e12f}) {
    Canvas c(40, 40);
    Soft::Rasterizer r;
    r.Fill(c.view, c.view.Bounds(), std::vector<Point>{{10, -5}, {20, -5}, {20, bottom}, {10, bottom}}, kRed);
    EXPECT_DOUBLE_EQ(c.RedArea(), 400) << "bottom at " << bottom;
  }
}

TEST(SoftRendererBounds, AHugeClipIsTheWholeScreenAndALineToFarAwayIsDrawn) {
  for (float far : {1e9f, 6e9f, 1e20f}) {
    SoftRenderer r;
    r.SetOutputSize(54, 96);
    r.Clear(Color::black());
    r.PushClip({-far, -far, 2 * far, 2 * far});
    r.FillRect({0, 0, 1080, 1920}, Color{1, 0, 0, 1});
    r.PopClip();
    int red = 0;
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 54; ++x) red += Channel(r.frame().Row(y)[x], 16) > 128;
    EXPECT_EQ(red, 54 * 96) << "clip of " << far;

    r.Clear(Color::black());
    r.DrawLine({540, 1920}, {540, -far}, Color{1, 0, 0, 1}, 100);
    red = 0;
    for (int y = 0; y < 96; ++y) red += Channel(r.frame().Row(y)[27], 16) > 128;
    EXPECT_EQ(red, 96) << "line to " << far;
  }
}

TEST(SoftCanvas, BlendsPremultipliedColour) {
  EXPECT_EQ(Soft::Premultiply({1, 0, 0, 0.5f}), 0x80800000u);
  EXPECT_EQ(Soft::Premultiply({0.2f, 0.4f, 0.6f, 1}), 0xFF336699u);
  const Pixel mixed = Soft::Over(0xFF0000FF, Soft::Premultiply({1, 0, 0, 0.5f}));
  EXPECT_EQ(mixed >> 24, 255u);
  EXPECT_NEAR(Channel(mixed, 16), 128, 1);
  EXPECT_NEAR(Channel(mixed, 0), 127, 1);
  EXPECT_EQ(Soft::Over(0xFF0000FF, 0), 0xFF0000FFu);
}

TEST(SoftCanvas, ASpriteLaysItsPixelsLikeTheCanvasItCameFrom) {
  // Clear, see-through and solid pixels mixed along the rows, and long stretches of one colour (solid,
  // see-through, and one running into the other) that are stored once.
  constexpr int kW = 40 + 3 * Soft::Sprite::kRepeatFrom, kH = 4;
  constexpr int kFlat = 10 + Soft::Sprite::kRepeatFrom, kSeeThrough = kFlat + Soft::Sprite::kRepeatFrom + 3;
  Canvas source(kW, kH, 0), grainy(kW, kH, 0);  // grainy: no two neighbours alike in the stretches
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int kind = (x + y) % 3;
      Pixel p = kind == 0 ? 0 : kind == 1 ? 0x80402010 : 0xFF10A040;
      if (x >= 10 && x < kFlat + y) p = 0xFF3060C0;
      if (x >= kFlat + y && x < kSeeThrough) p = 0x60203040;
      source.pixels[static_cast<size_t>(y * kW + x)] = p;
      grainy.pixels[static_cast<size_t>(y * kW + x)] = x >= 10 && x < kSeeThrough ? p ^ (x & 1) : p;
    }
  const Soft::Sprite sprite = Soft::Sprite::From(source.view, {1, 0, kW, kH});
  ASSERT_EQ(sprite.width(), kW - 1);
  const size_t flatPixels = static_cast<size_t>((kSeeThrough - 10) * kH);
  EXPECT_LT(sprite.Bytes() + flatPixels * sizeof(Pixel) * 3 / 4,
            Soft::Sprite::From(grainy.view, {1, 0, kW, kH}).Bytes());
  // Clips that cut the sprite's last columns, and the stretches of one colour in their middle.
  const Soft::Box clips[] = {{0, 0, kW - 2, 6}, {14, 0, kFlat + 5, 6}, {kFlat + 6, 3, kW + 3, 5}};
  for (const Soft::Box& clip : clips)
    for (uint32_t alpha : {255u, 100u}) {
      Canvas laid(kW + 3, 6, 0xFF202020), expected(kW + 3, 6, 0xFF202020);
      sprite.Draw(laid.view, clip, 1, 2, alpha);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW - 1; ++x) {
          const int tx = 1 + x, ty = 2 + y;
          if (tx < clip.x0 || tx >= clip.x1 || ty < clip.y0 || ty >= clip.y1) continue;
          Pixel& d = expected.pixels[static_cast<size_t>(ty * (kW + 3) + tx)];
          const Pixel s = source.At(1 + x, y);
          d = Soft::Over(d, alpha == 255 ? s : Soft::Scale(s, alpha));
        }
      EXPECT_EQ(laid.pixels, expected.pixels) << "alpha " << alpha << " clip from " << clip.x0;
    }
}

TEST(SoftCanvas, StepsChangeColourWhereThePixelCentresPassEachEnd) {
  // A bar 20 x 4 in three colours along x (ends at 8 and 14), then the same bar stepped along y.
  const std::vector<Point> bar{{0, 2}, {20, 2}, {20, 6}, {0, 6}};
  const std::vector<float> ends{8, 14};
  const std::vector<Pixel> colours{kRed, 0xFF00FF00, 0xFF0000FF};
  Canvas c(24, 24);
  Soft::Rasterizer r;
  r.FillSteps(c.view, c.view.Bounds(), bar, {{0, 0}, {1, 0}, ends, colours});
  EXPECT_EQ(c.At(0, 3), kRed);
  EXPECT_EQ(c.At(7, 3), kRed);  // centre 7.5 < 8
  EXPECT_EQ(c.At(8, 3), 0xFF00FF00u);
  EXPECT_EQ(c.At(13, 4), 0xFF00FF00u);
  EXPECT_EQ(c.At(14, 4), 0xFF0000FFu);
  EXPECT_EQ(c.At(19, 5), 0xFF0000FFu);
  EXPECT_EQ(c.At(21, 4), 0xFF000000u);  // past the bar's end nothing, whatever the step
  const std::vector<Point> column{{2, 0}, {6, 0}, {6, 20}, {2, 20}};
  Canvas d(24, 24);
  r.FillSteps(d.view, d.view.Bounds(), column, {{0, 20}, {0, -1}, ends, colours});  // from the bottom up
  EXPECT_EQ(d.At(3, 19), kRed);
  EXPECT_EQ(d.At(3, 10), 0xFF00FF00u);
  EXPECT_EQ(d.At(3, 2), 0xFF0000FFu);
  // Colours and ends that do not pair up draw nothing rather than read past the end.
  Canvas e(24, 24);
  r.FillSteps(e.view, e.view.Bounds(), bar, {{0, 0}, {1, 0}, ends, std::span(colours.data(), 2)});
  EXPECT_EQ(e.RedArea(), 0.0);
}

// A shape filled again inside a part of the canvas gives there exactly the pixels of filling it whole, and
// leaves the rest alone: soft edges, shapes running past the part and past the clip, rings and steps.
TEST(SoftCanvas, FillingAPartGivesThePixelsOfFillingItAll) {
  std::vector<Point> circle, hole;
  for (int i = 0; i < 40; ++i) {
    const float a = static_cast<float>(i) * 6.2831853f / 40;
    circle.push_back({45.3f + 31.7f * std::cos(a), 52.1f + 27.9f * std::sin(a)});
    hole.push_back({45.3f + 12.2f * std::cos(-a), 52.1f + 10.4f * std::sin(-a)});
  }
  const std::vector<Point> sliver{{-20, 3.3f}, {130, 7.9f}, {130, 9.1f}, {-20, 5.0f}};
  const std::span<const Point> ring[2] = {circle, hole};
  const std::vector<float> ends{20, 45};
  const std::vector<Pixel> colours{0xCC990000, 0x80008000, 0xFF0000FF};
  const Soft::Rasterizer::Steps steps{{10, 50}, {0.8f, 0.6f}, ends, colours};
  const Soft::Box clips[] = {{0, 0, 100, 100}, {13, 7, 71, 88}};
  const Soft::Box parts[] = {
      {0, 0, 100, 100}, {30, 40, 37, 90}, {0, 0, 14, 14}, {50, 0, 100, 8}, {61, 20, 99, 99}};
  using Draw =
      std::function<void(Soft::Rasterizer&, const Soft::PixelView&, const Soft::Box&, const Soft::Box&)>;
  const std::vector<std::pair<const char*, Draw>> shapes{
      {"ring", [&](auto& r, auto& v, auto& c, auto& w) { r.Fill(v, c, w, ring, 0xB0A06020); }},
      {"sliver",
       [&](auto& r, auto& v, auto& c, auto& w) {
         const std::span<const Point> one[1] = {sliver};
         r.Fill(v, c, w, one, 0xFFFF0000);
       }},
      {"steps", [&](auto& r, auto& v, auto& c, auto& w) { r.FillSteps(v, c, w, circle, steps); }},
  };
  for (const auto& [name, draw] : shapes)
    for (const Soft::Box& clip : clips) {
      Canvas all(100, 100, 0xFF102030);
      Soft::Rasterizer r;
      draw(r, all.view, clip, clip);
      for (const Soft::Box& part : parts) {
        Canvas some(100, 100, 0xFF102030);
        draw(r, some.view, clip, part);
        for (int y = 0; y < 100; ++y)
          for (int x = 0; x < 100; ++x) {
            const bool inside = x >= part.x0 && x < part.x1 && y >= part.y0 && y < part.y1;
            ASSERT_EQ(some.At(x, y), inside ? all.At(x, y) : 0xFF102030u)
                << name << " at " << x << "," << y << " part " << part.x0 << "," << part.y0;
          }
      }
    }
}

// A renderer whose virtual screen is its pixels, y up.
class SoftRendererTest : public ::testing::Test {
 protected:
  SoftRendererTest() : r({100, 100}) { r.SetOutputSize(100, 100); }
  void Frame(const std::function<void()>& draw) {
    r.Clear(Color::black());
    draw();
    r.Present();
  }
  SoftRenderer r;
};

TEST_F(SoftRendererTest, APictureIsPaintedOnceAndLaidLikeThePaintingItself) {
  int paints = 0;
  const Renderer::Paint paint = [&paints](Renderer& target, Vector2 origin, float alpha) {
    ++paints;
    target.FillCircle({origin.x + 10, origin.y + 12}, 9.3f, {0.9f, 0.6f, 0.1f, alpha});
    target.FillRoundedRect({origin.x, origin.y, 16, 6}, 3, {0.2f, 0.3f, 1, 0.7f * alpha});
  };
  const Rect bounds{-2, -2, 25, 25};
  // Live drawing of the same figure, for comparison.
  SoftRenderer live({100, 100});
  live.SetOutputSize(100, 100);
  live.Clear(Color::black());
  paint(live, {40, 30}, 1);
  paints = 0;

  Frame([&] { r.DrawPicture("figure", {40, 30}, bounds, 1, paint); });  // first sight: live
  EXPECT_EQ(r.stats().pictures, 0u);
  for (int i = 0; i < 3; ++i) Frame([&] { r.DrawPicture("figure", {40, 30}, bounds, 1, paint); });
  EXPECT_EQ(paints, 2);  // live once, then once to keep
  EXPECT_EQ(r.stats().pictures, 1u);
  EXPECT_EQ(r.stats().reused, 3u);
  EXPECT_LE(MaxDifference(r.frame(), live.frame()), 2);
}

TEST_F(SoftRendererTest, WhatChangesEveryFrameIsNeverKept) {
  for (int i = 0; i < 10; ++i)
    Frame([&] {
      r.DrawPicture("pop" + std::to_string(i), {50, 50}, {-5, -5, 10, 10}, 1,
                    [](Renderer& t, Vector2 o, float a) {
                      t.FillCircle(o, 4, {1, 1, 1, a});
                    });
    });
  EXPECT_EQ(r.stats().pictures, 0u);
  EXPECT_EQ(Channel(r.frame().Row(50)[50], 16), 255);  // still drawn
}

TEST_F(SoftRendererTest, PicturesGoWhenIdleOrWhenTheScaleChanges) {
  const Renderer::Paint dot = [](Renderer& t, Vector2 o, float a) {
    t.FillRect({o.x, o.y, 4, 4}, {1, 1, 1, a});
  };
  for (int i = 0; i < 3; ++i) Frame([&] { r.DrawPicture("dot", {10, 10}, {0, 0, 4, 4}, 1, dot); });
  ASSERT_EQ(r.stats().pictures, 1u);
  r.SetOutputSize(200, 200);  // twice the scale
  EXPECT_EQ(r.stats().pictures, 0u);
  for (int i = 0; i < 3; ++i) Frame([&] { r.DrawPicture("dot", {10, 10}, {0, 0, 4, 4}, 1, dot); });
  ASSERT_EQ(r.stats().pictures, 1u);
  EXPECT_GT(r.stats().pictureBytes, 0u);
  for (uint64_t i = 0; i <= SoftRenderer::kIdleFrames + 60; ++i) Frame([] {});
  EXPECT_EQ(r.stats().pictures, 0u);
  EXPECT_EQ(r.stats().pictureBytes, 0u);  // the budget counts only what is still kept
}

TEST_F(SoftRendererTest, KeysThatPaintAlikeShareOneSpriteUntilTheLastOfThemGoes) {
  auto dot = [](Color c) {
    return Renderer::Paint([c](Renderer& t, Vector2 o, float a) {
      t.FillCircle({o.x + 5, o.y + 5}, 4, {c.r, c.g, c.b, a});
    });
  };
  const Rect bounds{0, 0, 10, 10};
  for (int i = 0; i < 3; ++i) Frame([&] { r.DrawPicture("a", {20, 20}, bounds, 1, dot(Color::white())); });
  const size_t one = r.stats().pictureBytes;
  ASSERT_GT(one, 0u);
  // "b" paints what "a" paints (a pulse's frame that holds still), "c" the same shape in red.
  for (int i = 0; i < 3; ++i)
    Frame([&] {
      r.DrawPicture("a", {20, 20}, bounds, 1, dot(Color::white()));
      r.DrawPicture("b", {60, 20}, bounds, 1, dot(Color::white()));
      r.DrawPicture("c", {20, 60}, bounds, 1, dot({1, 0, 0, 1}));
    });
  EXPECT_EQ(r.stats().pictures, 3u);
  EXPECT_EQ(r.stats().pictureBytes, 2 * one);
  // One key followed by its look-alike in the same place: nothing to lay again.
  Frame([&] { r.DrawPicture("a", {20, 20}, bounds, 1, dot(Color::white())); });
  Frame([&] { r.DrawPicture("b", {20, 20}, bounds, 1, dot(Color::white())); });
  EXPECT_TRUE(r.changed().empty());
  // "a" idle, "b" still drawn: the shared sprite stays, counted once.
  for (uint64_t i = 0; i <= SoftRenderer::kIdleFrames + 60; ++i)
    Frame([&] { r.DrawPicture("b", {20, 20}, bounds, 1, dot(Color::white())); });
  EXPECT_EQ(r.stats().pictures, 1u);
  EXPECT_EQ(r.stats().pictureBytes, one);
  EXPECT_EQ(Channel(r.frame().Row(74)[25], 16), 255);
  for (uint64_t i = 0; i <= SoftRenderer::kIdleFrames + 60; ++i) Frame([] {});
  EXPECT_EQ(r.stats().pictureBytes, 0u);
}

TEST_F(SoftRendererTest, AKeptPictureFadesAsOneLayer) {
  // Two overlapping opaque squares at half strength: kept, the overlap is no darker than the rest.
  const Renderer::Paint squares = [](Renderer& t, Vector2 o, float a) {
    t.FillRect({o.x, o.y, 20, 20}, {1, 1, 1, a});
    t.FillRect({o.x + 10, o.y, 20, 20}, {1, 1, 1, a});
  };
  for (int i = 0; i < 3; ++i)
    Frame([&] { r.DrawPicture("squares", {20, 20}, {0, 0, 30, 20}, 0.5f, squares); });
  ASSERT_EQ(r.stats().pictures, 1u);
  const Pixel single = r.frame().Row(70)[25], overlap = r.frame().Row(70)[35];
  EXPECT_NEAR(Channel(single, 16), 128, 1);
  EXPECT_EQ(single, overlap);
}

TEST_F(SoftRendererTest, PaintedTexturesAreKeptBySizeAndColourNotPlaceOrTurn) {
  int paints = 0;
  r.SetTexturePainter([&paints](Renderer& t, std::string_view id, const TextureDraw& d) {
    if (id != "coin") return false;
    ++paints;
    t.FillCircle({d.dest.x + d.dest.width / 2, d.dest.y + d.dest.height / 2}, d.dest.width / 2, d.tint);
    return true;
  });
  TextureDraw coin;
  coin.dest = {10, 10, 12, 12};
  for (int i = 0; i < 4; ++i) {
    coin.dest.x = 10 + 5.0f * static_cast<float>(i);  // moving
    coin.rotation = 30.0f * static_cast<float>(i);    // and turning: painted textures stand upright
    Frame([&] { r.DrawTexture("coin", coin); });
  }
  EXPECT_EQ(paints, 2);
  coin.tint = {1, 0.5f, 0.5f, 1};
  for (int i = 0; i < 2; ++i) Frame([&] { r.DrawTexture("coin", coin); });
  EXPECT_EQ(paints, 4);
  coin.tint.a = 0.3f;  // fading is a blend of the kept picture
  Frame([&] { r.DrawTexture("coin", coin); });
  EXPECT_EQ(paints, 4);
  // Unknown ids still get their placeholder.
  Frame([&] {
    TextureDraw unknown;
    unknown.dest = {60, 60, 20, 20};
    r.DrawTexture("nothing", unknown);
  });
  EXPECT_EQ(r.frame().Row(30)[70], 0xFFFFFFFFu);
}

// The strip a trail is filled as looks like the row of quads it stands for: the same place, taper and
// colour steps, the seams between quads (where their soft edges overlapped) aside.
TEST_F(SoftRendererTest, ATrailStripLooksLikeItsRowOfQuads) {
  struct Case {
    const char* name;
    std::vector<Vector2> spine;
  };
  const std::vector<Case> cases{
      {"straight", {{80, 50}, {72, 52}, {64, 54}, {56, 56}, {48, 58}, {40, 60}, {32, 62}, {24, 64}}},
      {"bending", {{80, 30}, {73, 34}, {66, 39}, {60, 45}, {55, 52}, {51, 60}, {48, 68}, {46, 76}}},
      {"first step too short", {{80, 50}, {79.8f, 50}, {72, 52}, {64, 54}, {56, 56}, {48, 58}}},
  };
  for (const Case& c : cases) {
    const size_t n = c.spine.size();
    std::vector<float> halfWidths(n);
    std::vector<Color> colours(n - 1);
    for (size_t i = 0; i < n; ++i) {
      const float f = static_cast<float>(i) / static_cast<float>(n - 1);
      halfWidths[i] = 4 * (1 - f);
      if (i + 1 < n) colours[i] = {1, 0.8f * f, 0.2f, 0.75f * (1 - f)};
    }
    SoftRenderer quads({100, 100});
    quads.SetOutputSize(100, 100);
    quads.Clear(Color::black());
    quads.Renderer::FillTrail(c.spine, halfWidths, colours);
    Frame([&] { r.FillTrail(c.spine, halfWidths, colours); });
    // Per channel, the colour laid in all; and the pixels that differ by more than a tenth of full scale.
    double strip[3] = {}, rowOfQuads[3] = {};
    int covered = 0, apart = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const Pixel a = r.frame().Row(y)[x], b = quads.frame().Row(y)[x];
        int worst = 0;
        for (int k = 0; k < 3; ++k) {
          strip[k] += Channel(a, 8 * k);
          rowOfQuads[k] += Channel(b, 8 * k);
          worst = std::max(worst, std::abs(Channel(a, 8 * k) - Channel(b, 8 * k)));
        }
        covered += (a & 0xFFFFFF) || (b & 0xFFFFFF);
        apart += worst > 25;
      }
    // The quads' seams add a little paint, most of it in the thin tail where their share is largest.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(strip[k] / rowOfQuads[k], 1.0, 0.1) << c.name << " channel " << k;
    EXPECT_LT(apart, covered / 10) << c.name << ": " << apart << " of " << covered;
    EXPECT_GT(covered, 150) << c.name;
  }
}

// A frame whose first drawing is a kept backdrop hiding the whole screen skips laying the clear colour; the
// pixels are those of a frame that laid it, and backdrops that let anything through leave the clear alone.
TEST_F(SoftRendererTest, AKeptBackdropOverTheClearLooksAsPaintedLive) {
  struct Case {
    const char* name;
    Rect area;
    float alpha;     // of the backdrop's colour
    float strength;  // the picture laid at
    bool hides;      // nothing of the clear shows through
  };
  const std::vector<Case> cases{
      {"whole screen, opaque", {0, 0, 100, 100}, 1, 1, true},
      {"translucent", {0, 0, 100, 100}, 0.5f, 1, false},
      {"laid faded", {0, 0, 100, 100}, 1, 0.6f, false},
      {"smaller than the screen", {0, 0, 100, 90}, 1, 1, false},
  };
  for (const Case& c : cases) {
    const Renderer::Paint backdrop = [&c](Renderer& t, Vector2 o, float a) {
      t.FillRect({o.x + c.area.x, o.y + c.area.y, c.area.width, c.area.height},
                 {0.2f, 0.6f, 0.3f, c.alpha * a});
      t.FillCircle({o.x + 50, o.y + 50}, 20, {0.9f, 0.8f, 0.1f, a});
    };
    auto frame = [&](SoftRenderer& target) {
      target.Clear({0.8f, 0.1f, 0.1f, 1});
      target.DrawPicture("backdrop", {0, 0}, {0, 0, 100, 100}, c.strength, backdrop);
      target.FillCircle({20, 20}, 6, {1, 1, 1, 1});
      target.Present();
    };
    SoftRenderer kept({100, 100});
    kept.SetOutputSize(100, 100);
    for (int i = 0; i < 4; ++i) frame(kept);  // kept from the second frame on
    // The same frame with every clear laid: the backdrop painted live, as it is on first sight.
    SoftRenderer live({100, 100});
    live.SetOutputSize(100, 100);
    frame(live);
    const int red =
        Channel(kept.frame().Row(2)[98], 16);  // a corner: the backdrop's 51, or the clear through it
    if (c.strength < 1) {
      EXPECT_GT(red, 90)
          << c.name;  // a kept picture fades as one layer, so it is not compared with live shapes
      continue;
    }
    EXPECT_LE(MaxDifference(kept.frame(), live.frame()), 2) << c.name;
    EXPECT_EQ(red > 60, !c.hides) << c.name;
  }
  // A frame with nothing drawn still shows its clear colour.
  Frame([] {});
  EXPECT_EQ(Channel(r.frame().Row(50)[50], 16), 0);
  r.Clear({1, 1, 1, 1});
  r.Present();
  EXPECT_EQ(r.frame().Row(50)[50], 0xFFFFFFFFu);
}

// A renderer with a font of its own: each code point a block whose shading follows its code, so a text that
// changes changes its pixels.
class BlockFontRenderer : public SoftRenderer {
 public:
  using SoftRenderer::SoftRenderer;

 protected:
  bool RasterizeText(std::string_view text, int pixelSize, bool, Soft::Mask& out) override {
    const int w = pixelSize / 2;
    out.width = w * static_cast<int>(text.size()), out.height = pixelSize;
    out.alpha.assign(static_cast<size_t>(out.width * out.height), 0);
    for (size_t i = 0; i < text.size(); ++i)
      for (int y = 1; y < pixelSize - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
          out.alpha[static_cast<size_t>(y * out.width) + i * static_cast<size_t>(w) +
                    static_cast<size_t>(x)] =
              static_cast<uint8_t>((static_cast<unsigned char>(text[i]) * 37 + x * 11 + y * 5) & 0xFF);
    return true;
  }
};

// Laying only what changed gives the pixels of drawing every frame whole: a scripted scene with things that
// move, come, go, swap places, sit under a clip, fade, shake and change text, over a kept backdrop, also
// when the output changes size.
TEST(SoftRendererChanges, LayingOnlyWhatChangedMatchesDrawingItAllAgain) {
  const Renderer::Paint backdrop = [](Renderer& t, Vector2 o, float a) {
    t.FillRect({o.x, o.y, 200, 300}, {0.2f, 0.6f, 0.3f, a});
    t.FillCircle({o.x + 100, o.y + 150}, 60, {0.3f, 0.3f, 0.8f, a});
  };
  const Renderer::Paint tile = [](Renderer& t, Vector2 o, float a) {
    t.FillRoundedRect({o.x, o.y, 24, 20}, 5, {0.9f, 0.7f, 0.2f, 0.8f * a});
    t.StrokeCircle({o.x + 12, o.y + 10}, 7, {0.1f, 0.1f, 0.1f, a}, 2);
  };
  auto scene = [&](SoftRenderer& r, int step) {
    r.SetShake(step >= 30 && step < 33 ? Vector2{2.5f * static_cast<float>(step - 29), -1.5f} : Vector2{});
    r.Clear({0.8f, 0.1f, 0.1f, 1});
    r.DrawPicture("backdrop", {0, 0}, {0, 0, 200, 300}, 1, backdrop);
    r.DrawPicture("tile", {20, 20}, {-2, -2, 28, 24}, 1, tile);  // still
    r.DrawPicture("tile", {20.0f + 3.7f * static_cast<float>(step % 9), 60}, {-2, -2, 28, 24}, 1,
                  tile);                                                                      // moving
    if (step >= 5 && step < 12) r.DrawPicture("tile", {140, 40}, {-2, -2, 28, 24}, 1, tile);  // comes, goes
    // Two overlapping shapes that swap places in the order.
    const Color a{1, 1, 1, 0.7f}, b{0.1f, 0.2f, 0.9f, 0.6f};
    const bool swapped = step % 4 >= 2;
    r.FillCircle({60, 200}, 14, swapped ? b : a);
    r.FillCircle({70, 205}, 14, swapped ? a : b);
    // Clipped: a bar sliding through a window, and a line with a soft edge across it.
    r.PushClip({100, 150, 60, 50});
    r.FillRect({90.0f + 2.3f * static_cast<float>(step % 7), 160, 30, 20}, {0.2f, 0.9f, 0.9f, 0.8f});
    r.DrawLine({95, 140}, {170, 215.0f - static_cast<float>(step % 3)}, {1, 0.5f, 0, 0.9f}, 3);
    r.PopClip();
    // Fading.
    r.DrawPicture("tile", {150, 250}, {-2, -2, 28, 24}, 0.1f + 0.09f * static_cast<float>(step % 10), tile);
    r.FillRoundedRect({10, 260, 50, 25}, 6, {0.9f, 0.9f, 0.2f, 0.05f * static_cast<float>(step % 20)});
    // A trail whose tail moves.
    const std::vector<Vector2> spine{
        {180, 100}, {170, 104}, {160.0f - static_cast<float>(step % 5), 110}, {150, 118}};
    const std::vector<float> halfWidths{4, 3, 2, 1};
    const std::vector<Color> colours{{1, 0.8f, 0.2f, 0.9f}, {1, 0.6f, 0.2f, 0.6f}, {1, 0.4f, 0.2f, 0.3f}};
    r.FillTrail(spine, halfWidths, colours);
    // Text that changes now and then, and text that stays.
    TextStyle style;
    style.size = 16;
    style.color = {1, 1, 1, 1};
    r.DrawText("score " + std::to_string(step / 3), {10, 120, 120, 20}, style);
    r.DrawText("still", {10, 90, 120, 20}, style);
    r.Present();
  };
  BlockFontRenderer changes({200, 300}), whole({200, 300});
  size_t unchangedSeen = 0;
  for (int step = 0; step < 48; ++step) {
    // A new output size halfway through: the pixels are new, and everything is laid again.
    const int scale = step < 36 ? 2 : 3;
    changes.SetOutputSize(200 * scale + (step >= 36 ? 7 : 0), 300 * scale);
    whole.SetOutputSize(200 * scale + (step >= 36 ? 7 : 0), 300 * scale);
    whole.RepaintAll();
    scene(changes, step);
    scene(whole, step);
    ASSERT_EQ(MaxDifference(changes.frame(), whole.frame()), 0) << "step " << step;
    unchangedSeen += changes.changed().empty();
  }
  // Most frames lay a small part of the screen; the same scene again lays nothing once what it paints the
  // first time it is seen has been kept.
  EXPECT_LT(changes.stats().pixelsRepainted, whole.stats().pixelsRepainted / 2);
  scene(changes, 47);
  scene(changes, 47);
  EXPECT_TRUE(changes.changed().empty());
  EXPECT_EQ(changes.stats().framesUnchanged, unchangedSeen + 1);
}

// One crowded frame, then calm ones: the room it left is given back without losing the frame on show.
TEST(SoftRendererChanges, RoomACrowdedFrameLeftGoesWhileTheCalmFrameOnShowStaysKnown) {
  auto calm = [](SoftRenderer& r, float x) {
    r.Clear(Color::black());
    r.FillCircle({x, 50}, 10, {0.9f, 0.6f, 0.1f, 1});
    r.FillRoundedRect({10, 10, 20, 12}, 5, {0.2f, 0.3f, 1, 0.7f});
    r.Present();
  };
  SoftRenderer r({100, 100});
  r.SetOutputSize(400, 400);
  calm(r, 50);
  r.Clear(Color::black());  // frame 2: its list is the one on show at every trim (even frames)
  for (int i = 0; i < 3000; ++i)
    r.FillCircle({static_cast<float>(i % 97), static_cast<float>(i % 89)}, 2, {1, 1, 1, 0.5f});
  r.FillRoundedRect({0, 0, 100, 100}, 8, {0.1f, 0.5f, 0.2f, 0.5f});  // a shape as wide as the screen
  r.Present();
  const size_t crowded = r.stats().scratchBytes;
  // The trim after the crowded frame still counts it; the next one, at the last of these, does not.
  for (uint64_t frame = 3; frame <= 2 * SoftRenderer::kTrimFrames; ++frame) calm(r, 50);
  EXPECT_LT(r.stats().scratchBytes, crowded / 4);
  // Right after the trim the frame on show is still known: the same frame lays nothing, a moved circle
  // only its part, and the pixels are those of drawing it whole.
  calm(r, 50);
  EXPECT_TRUE(r.changed().empty());
  calm(r, 53);
  ASSERT_FALSE(r.changed().empty());
  EXPECT_LT(r.changed()[0].Area(), 400 * 400 / 2);
  SoftRenderer whole({100, 100});  // with the same kept pictures, laid whole
  whole.SetOutputSize(400, 400);
  for (int i = 0; i < 3; ++i) calm(whole, 53);
  whole.RepaintAll();
  calm(whole, 53);
  EXPECT_EQ(MaxDifference(r.frame(), whole.frame()), 0);
}
// Drawings made after a frame ended land at once, and the next frame is laid whole over them.
TEST(SoftRendererChanges, DrawingAfterTheFrameEndedIsLaidAndTheNextFrameIsWhole) {
  SoftRenderer r({100, 100});
  r.SetOutputSize(100, 100);
  for (int i = 0; i < 2; ++i) {
    r.Clear(Color::black());
    r.FillRect({10, 10, 20, 20}, {1, 0, 0, 1});
    r.Present();
  }
  EXPECT_TRUE(r.changed().empty());
  r.FillRect({50, 50, 10, 10}, {0, 1, 0, 1});
  EXPECT_EQ(r.frame().Row(45)[55], 0xFF00FF00u);
  r.Clear(Color::black());
  r.FillRect({10, 10, 20, 20}, {1, 0, 0, 1});
  r.Present();
  ASSERT_EQ(r.changed().size(), 1u);
  EXPECT_EQ(r.changed()[0], r.frame().Bounds());
  EXPECT_EQ(r.frame().Row(45)[55], 0xFF000000u);
}

}  // namespace
