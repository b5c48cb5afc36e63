// The software canvas (edge coverage, windings, clips, sprites) and the renderer's kept pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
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
  // Clear, see-through and solid pixels mixed along the rows.
  Canvas source(9, 4, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 9; ++x) {
      const int kind = (x + y) % 3;
      source.pixels[static_cast<size_t>(y * 9 + x)] = kind == 0 ? 0 : kind == 1 ? 0x80402010 : 0xFF10A040;
    }
  const Soft::Sprite sprite = Soft::Sprite::From(source.view, {1, 0, 9, 4});
  ASSERT_EQ(sprite.width(), 8);
  for (uint32_t alpha : {255u, 100u}) {
    Canvas laid(12, 6, 0xFF202020), expected(12, 6, 0xFF202020);
    const Soft::Box clip{0, 0, 7, 6};  // cuts the sprite's last two columns
    sprite.Draw(laid.view, clip, 1, 2, alpha);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) {
        if (1 + x >= 7) continue;
        Pixel& d = expected.pixels[static_cast<size_t>((2 + y) * 12 + 1 + x)];
        const Pixel s = source.At(1 + x, y);
        d = Soft::Over(d, alpha == 255 ? s : Soft::Scale(s, alpha));
      }
    EXPECT_EQ(laid.pixels, expected.pixels) << "alpha " << alpha;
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
TEST_F(SoftRendererTest, AnOpaqueBackdropHidesTheClearAndTheFrameIsTheSame) {
  struct Case {
    const char* name;
    Rect area;
    float alpha;     // of the backdrop's colour
    float strength;  // the picture laid at
    bool hides;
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
    EXPECT_EQ(kept.stats().clearsHidden, c.hides ? 2u : 0u) << c.name;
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

// The still layer (an opaque backdrop and the kept pictures straight after it) is copied whole once it
// repeats; every frame of a scripted scene matches a renderer that draws it all again, also when a picture
// of the layer moves, one is added, or the layer changes back.
TEST_F(SoftRendererTest, TheStillLayerCopiedWholeMatchesAFullRepaint) {
  const Renderer::Paint backdrop = [](Renderer& t, Vector2 o, float a) {
    t.FillRect({o.x, o.y, 100, 100}, {0.2f, 0.6f, 0.3f, a});
    t.FillCircle({o.x + 50, o.y + 50}, 30, {0.3f, 0.3f, 0.8f, a});
  };
  const Renderer::Paint tile = [](Renderer& t, Vector2 o, float a) {
    t.FillRoundedRect({o.x, o.y, 12, 10}, 3, {0.9f, 0.7f, 0.2f, 0.8f * a});
  };
  auto frame = [&](SoftRenderer& target, int step, bool fullRepaint) {
    target.Clear({0.8f, 0.1f, 0.1f, 1});
    if (fullRepaint) target.FillRect({-50, -50, 10, 10}, {1, 1, 1, 1});  // lays the clear: no layer
    target.DrawPicture("backdrop", {0, 0}, {0, 0, 100, 100}, 1, backdrop);
    const float moved = step >= 6 && step < 9 ? 5.0f : 0.0f;
    target.DrawPicture("tile", {10 + moved, 10}, {-1, -1, 14, 12}, 1, tile);
    target.DrawPicture("tile", {40, 60}, {-1, -1, 14, 12}, 0.5f, tile);
    if (step >= 11) target.DrawPicture("tile", {70, 30}, {-1, -1, 14, 12}, 1, tile);
    target.FillCircle({20.0f + static_cast<float>(step) * 3, 80}, 6, {1, 1, 1, 0.9f});  // moves every frame
    target.Present();
  };
  SoftRenderer full({100, 100});
  full.SetOutputSize(100, 100);
  for (int step = 0; step < 16; ++step) {
    frame(r, step, false);
    frame(full, step, true);
    ASSERT_EQ(MaxDifference(r.frame(), full.frame()), 0) << "step " << step;
  }
  EXPECT_EQ(full.stats().layersCopied, 0u);
  // Kept from frame 2, the same layer again in 3..5, 8, 10, 13..15 (it changes at 6, 9 and 11).
  EXPECT_GE(r.stats().layersCopied, 6u);
}

}  // namespace
