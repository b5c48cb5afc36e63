// Drawn icons and chapter grounds read off the null backend: every id draws inside its box, tints reach
// every colour, numbers clamp, and the grounds keep the slots' area plain and scroll with the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "art/chapter_art.h"
#include "art/sprite_art.h"
#include "engine/render/null_renderer.h"

namespace {

// Draws icons and chapter grounds into a NullRenderer and checks the recorded calls instead of
// pixels. Icon is the common route for sprites: it draws one id, drops the clear, keeps the other
// calls and grows one Box around the shapes. The tests then hold that box, the colours, the texts
// or the number of calls against the requested rectangle or another drawing. DrawGround does the
// same for a ChapterBackdrop seen from a chosen camera but builds no box, so the slots test
// measures its calls one by one with Extent. Each drawing has its own renderer, so no calls carry
// over.
struct Box {
  float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
  void Add(Vector2 p) {
    left = std::min(left, p.x), right = std::max(right, p.x), bottom = std::min(bottom, p.y),
    top = std::max(top, p.y);
  }
  void Add(const Rect& r) {
    Add(Vector2{r.x, r.y});
    Add(Vector2{r.x + r.width, r.y + r.height});
  }
};

// Everything a call covers, text boxes (far wider than their text) and clips left out.
Box Extent(const DrawCall& c) {
  Box box;
  switch (c.kind) {
    case DrawKind::FillRect:
    case DrawKind::StrokeRect:
    case DrawKind::FillRoundedRect:
    case DrawKind::StrokeRoundedRect:
    case DrawKind::FillCircle:
    case DrawKind::StrokeCircle:
    case DrawKind::Texture:
      box.Add(c.rect);
      break;
    default:
      // Other kinds are measured by their points. A call without points returns the inside-out
      // starting box, which callers must allow for.
      for (Vector2 p : c.points) box.Add(p);
  }
  return box;
}

struct Drawn {
  // What DrawSprite returned: whether it recognised the id.
  bool known = false;
  std::vector<DrawCall> calls;
  Box box;
};

Drawn Icon(std::string_view id, const TextureDraw& draw) {
  NullRenderer r;
  r.Clear(Color::black());
  Drawn d;
  d.known = Art::DrawSprite(r, id, draw);
  for (const DrawCall& c : r.calls()) {
    // Dropping the clear leaves an unknown id with an empty list, which is how the tests tell that
    // nothing was painted.
    if (c.kind == DrawKind::Clear) continue;
    // Kept before the filter below, so texts and clips still count for the colour, label and cost
    // checks although they never widen the box.
    d.calls.push_back(c);
    // The filter also protects the total: an inside-out box added by its corners would stretch it
    // to 1e9 both ways.
    if (c.kind != DrawKind::Text && c.kind != DrawKind::PushClip && c.kind != DrawKind::PopClip) {
      const Box e = Extent(c);
      d.box.Add(Vector2{e.left, e.bottom});
      d.box.Add(Vector2{e.right, e.top});
    }
  }
  return d;
}

Drawn IconIn(std::string_view id, Rect dest = {100, 200, 120, 120}) {
  TextureDraw draw;
  draw.dest = dest;
  return Icon(id, draw);
}

std::vector<std::string> ListedIds() {
  std::vector<std::string> ids{"hand",
                               "icon_drone",
                               "icon_drone_plants",
                               "icon_shop",
                               "icon_map",
                               "icon_lab",
                               "icon_mission",
                               "icon_settings",
                               "icon_angry",
                               "icon_slow",
                               "icon_double_rich",
                               "icon_fast_gen",
                               "icon_auto_merge",
                               "icon_video",
                               "icon_free_gem",
                               "icon_money_tree",
                               "icon_star",
                               "icon_ads",
                               "icon_boss_battle",
                               "timeline_back",
                               "timeline_fill",
                               "timeline_arrow"};
  // Plants 0 to 69 and bosses 0 to 19 are the full ranges; the clamping test goes past their ends.
  for (int i = 0; i < 70; ++i) ids.push_back("icon_plant_" + std::to_string(i));
  for (int i = 0; i < 20; ++i) ids.push_back("icon_boss_" + std::to_string(i));
  return ids;
}

// One colour per call, in drawing order, so two lists can be matched by index. Text keeps its
// colour in its style, not in the call's own colour field.
std::vector<Color> Colours(const Drawn& d) {
  std::vector<Color> colours;
  for (const DrawCall& c : d.calls) colours.push_back(c.kind == DrawKind::Text ? c.style.color : c.color);
  return colours;
}

TEST(IconArt, EveryIdDrawsInsideItsBoxAtEverySize) {
  // Square, wide and tall boxes: the picture is fitted, never spilt over the neighbours.
  for (Rect dest :
       {Rect{100, 200, 120, 120}, Rect{0, 0, 60, 60}, Rect{50, 50, 200, 90}, Rect{10, 10, 70, 130}}) {
    // Two percent of the longer side: 2.4 units for the 120 box, 4 for the one 200 wide.
    const float slack = 0.02f * std::max(dest.width, dest.height);
    for (const std::string& id : ListedIds()) {
      const Drawn d = IconIn(id, dest);
      ASSERT_TRUE(d.known) << id;
      EXPECT_FALSE(d.calls.empty()) << id;
      EXPECT_GE(d.box.left, dest.x - slack) << id;
      EXPECT_GE(d.box.bottom, dest.y - slack) << id;
      EXPECT_LE(d.box.right, dest.x + dest.width + slack) << id;
      EXPECT_LE(d.box.top, dest.y + dest.height + slack) << id;
    }
  }
}

TEST(IconArt, PicturesFillTheirBox) {
  // Centred and using most of the shorter side, whatever painter draws them.
  for (const char* id : {"icon_shop", "hand", "icon_plant_0", "icon_plant_69", "icon_boss_7"}) {
    const Drawn d = IconIn(id, {100, 200, 120, 120});
    // The smaller of the two extents must pass 96 of 120 units. The box's middle is at 160, 260,
    // and the drawing may sit a tenth of the side away from it.
    EXPECT_GT(std::min(d.box.right - d.box.left, d.box.top - d.box.bottom), 120 * 0.8f) << id;
    EXPECT_NEAR((d.box.left + d.box.right) / 2, 160, 12) << id;
    EXPECT_NEAR((d.box.bottom + d.box.top) / 2, 260, 12) << id;
  }
}

TEST(IconArt, AMirroredHandPointsTheOtherWay) {
  TextureDraw draw;
  draw.dest = {100, 200, 120, 120};
  const Drawn right = Icon("hand", draw);
  draw.flipX = true;
  const Drawn left = Icon("hand", draw);
  // The fingertip sits at the upper left, so the picture leans left; mirrored, it leans right by as much.
  EXPECT_LT(right.box.left - 100, 220 - right.box.right);
  // Mirroring about the box's middle swaps the gaps at its two sides. A shape from 110 to 190 in
  // the box from 100 to 220 leaves 10 and 30; mirrored it runs from 130 to 210 and leaves 30 and
  // 10.
  EXPECT_NEAR(left.box.left - 100, 220 - right.box.right, 0.5f);
  EXPECT_NEAR(220 - left.box.right, right.box.left - 100, 0.5f);
}

TEST(IconArt, UnknownIdsAreLeftToThePlaceholder) {
  for (const char* id : {"", "icon_nothing", "icon_plant_", "icon_plant_x", "icon_plant_3b", "icon_boss_",
                         "icon_boss_two", "hand_left", "timeline", "slot_bg_chapter2"}) {
    const Drawn d = IconIn(id);
    EXPECT_FALSE(d.known) << id;
    // Refusing the id is not enough: anything painted first would remain under the placeholder.
    EXPECT_TRUE(d.calls.empty()) << id;
  }
}

TEST(IconArt, TintAndGreyReachEveryColour) {
  // Including the plant icons, drawn by the plant painter that knows nothing of tints.
  for (const char* id : {"icon_shop", "icon_plant_25", "icon_boss_12", "timeline_fill", "timeline_arrow"}) {
    TextureDraw draw;
    draw.dest = {0, 0, 100, 100};
    // Grey is tried with the default tint, and equal red, green and blue is all it has to give;
    // the shade itself is free.
    draw.grey = true;
    for (Color c : Colours(Icon(id, draw))) {
      EXPECT_FLOAT_EQ(c.r, c.g) << id;
      EXPECT_FLOAT_EQ(c.g, c.b) << id;
    }
    draw.grey = false;
    // A green factor of 0 must wipe green from every call, and an alpha factor of 0.5 must halve
    // whatever alpha the call had, so 0.8 becomes 0.4.
    draw.tint = {1, 0, 1, 0.5f};
    const Drawn plain = IconIn(id, {0, 0, 100, 100}), tinted = Icon(id, draw);
    const std::vector<Color> a = Colours(plain), b = Colours(tinted);
    // The loop pairs the calls by index, so a tint may not add or drop any.
    ASSERT_EQ(a.size(), b.size()) << id;
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_FLOAT_EQ(b[i].g, 0) << id;
      EXPECT_FLOAT_EQ(b[i].a, a[i].a * 0.5f) << id;
    }
  }
}

TEST(IconArt, PlantAndBossNumbersClampAndShowTheLevel) {
  auto texts = [](const Drawn& d) {
    std::vector<std::string> out;
    for (const DrawCall& c : d.calls)
      if (c.kind == DrawKind::Text) out.push_back(c.text);
    return out;
  };
  EXPECT_EQ(texts(IconIn("icon_plant_0")), std::vector<std::string>{"1"});
  EXPECT_EQ(texts(IconIn("icon_plant_41")), std::vector<std::string>{"42"});
  // The label is the clamped number plus one: 500 is held at 69 and reads 70.
  EXPECT_EQ(texts(IconIn("icon_plant_500")), std::vector<std::string>{"70"});
  EXPECT_EQ(IconIn("icon_plant_-4").calls.size(), IconIn("icon_plant_0").calls.size());
  // Bosses carry no label to read here, so clamping is seen through equal colours: 99 is painted
  // as 19.
  EXPECT_EQ(Colours(IconIn("icon_boss_99")), Colours(IconIn("icon_boss_19")));
  EXPECT_NE(Colours(IconIn("icon_boss_3")), Colours(IconIn("icon_boss_4")));
  // Later bosses change their headgear, not only their colour.
  EXPECT_NE(IconIn("icon_boss_2").calls.size(), IconIn("icon_boss_7").calls.size());
}

TEST(IconArt, TimelineBarsStretchToTheirWidth) {
  for (const char* id : {"timeline_back", "timeline_fill"}) {
    for (float width : {8.0f, 40.0f, 700.0f}) {
      const Drawn d = IconIn(id, {20, 30, width, 24});
      EXPECT_NEAR(d.box.left, 20, 0.5f) << id << " " << width;
      EXPECT_NEAR(d.box.right, 20 + width, 0.5f) << id << " " << width;
      // A corner radius may be at most half the shorter side. The bar 8 wide and 24 high is the
      // hard case with a limit of 4; from 24 wide upwards the limit stays at 12.
      for (const DrawCall& c : d.calls) EXPECT_LE(c.radius, std::min(width, 24.0f) / 2 + 1e-3f) << id;
    }
  }
}

// ---- chapter grounds ----

struct Ground {
  std::vector<DrawCall> calls;
};

// The clear is left out so that calls[0] is the ground's own first call, which the tests read as
// the field.
Ground DrawGround(int chapter, Vector3 camera = {0, 0, -10}) {
  NullRenderer r;
  r.Clear(Color::black());
  ChapterBackdrop backdrop;
  backdrop.chapter = chapter;
  DrawContext context;
  context.view.position = camera;
  backdrop.Draw(r, context);
  Ground g;
  for (const DrawCall& c : r.calls())
    if (c.kind != DrawKind::Clear) g.calls.push_back(c);
  return g;
}

// Only the order and kinds of the calls, so a different colour or position alone does not make two
// grounds differ.
std::vector<DrawKind> Kinds(const Ground& g) {
  std::vector<DrawKind> kinds;
  for (const DrawCall& c : g.calls) kinds.push_back(c.kind);
  return kinds;
}

TEST(ChapterArt, EachChapterCoversTheScreenCheaplyInItsOwnLook) {
  std::vector<Color> grounds;
  for (int chapter = 0; chapter < ChapterBackdrop::kChapters; ++chapter) {
    const Ground g = DrawGround(chapter);
    // Stops here when nothing was drawn, because the next checks index the first call.
    ASSERT_FALSE(g.calls.empty()) << chapter;
    EXPECT_EQ(g.calls[0].kind, DrawKind::FillRect) << chapter;
    EXPECT_EQ(g.calls[0].rect, (Rect{0, 0, 1080, 1920})) << chapter;
    // Redrawn every frame by a software renderer.
    EXPECT_LE(g.calls.size(), 150u) << chapter;
    grounds.push_back(g.calls[0].color);
  }
  EXPECT_NE(grounds[0], grounds[1]);
  EXPECT_NE(grounds[1], grounds[2]);
  // Compares the make-up of the two grounds, so a recolour of the same drawing would not be
  // enough.
  EXPECT_NE(Kinds(DrawGround(0)), Kinds(DrawGround(2)));
}

TEST(ChapterArt, ChaptersOutOfRangeClamp) {
  EXPECT_EQ(Kinds(DrawGround(-3)), Kinds(DrawGround(0)));
  EXPECT_EQ(Kinds(DrawGround(9)), Kinds(DrawGround(2)));
}

TEST(ChapterArt, TheSlotsAreaStaysPlain) {
  // The grid of slots: world x -3.5..3.5, y -5..4, on the default camera at 100 screen units per world unit.
  const Rect grid{540 - 350, 960 - 500, 700, 900};
  for (int chapter = 0; chapter < ChapterBackdrop::kChapters; ++chapter) {
    for (const DrawCall& c : DrawGround(chapter).calls) {
      // Whole-width fills (the field, slab joints) are part of the plain ground.
      if (c.kind == DrawKind::FillRect && c.rect.width >= 1080) continue;
      const Box e = Extent(c);
      // Strict comparisons let a detail touch the grid's edge: one ending exactly at x 190 does
      // not overlap. A call without any extent is inside out and fails them too, so it never
      // counts as a detail.
      const bool overlaps = e.right > grid.x && e.left < grid.x + grid.width && e.top > grid.y &&
                            e.bottom < grid.y + grid.height;
      EXPECT_FALSE(overlaps) << "chapter " << chapter << " draws a detail at " << e.left << "," << e.bottom;
    }
  }
}

TEST(ChapterArt, ScrollsWithTheWorld) {
  // The camera one world unit higher shows every detail a hundred screen units lower.
  const Ground still = DrawGround(2), moved = DrawGround(2, {0, 1, -10});
  // The shapes are paired by index, so moving the camera by this much must not add or drop a call.
  ASSERT_EQ(still.calls.size(), moved.calls.size());
  int compared = 0;
  for (size_t i = 0; i < still.calls.size(); ++i) {
    if (still.calls[i].kind != DrawKind::FillPolygon) continue;
    ASSERT_EQ(still.calls[i].points.size(), moved.calls[i].points.size());
    for (size_t k = 0; k < still.calls[i].points.size(); ++k)
      EXPECT_NEAR(moved.calls[i].points[k].y, still.calls[i].points[k].y - 100, 1e-2f);
    ++compared;
  }
  // Makes sure enough polygons were compared, since the loop skips every other kind and could
  // otherwise pass without a single check.
  EXPECT_GT(compared, 5);
  EXPECT_EQ(moved.calls[0].rect, still.calls[0].rect);  // the field itself always covers the screen
}

}  // namespace
