// Zombie, trash can, generator and crit art, the drawn sprites and bullet trails, read off the null backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "art/field_art.h"
#include "art/skeleton_art.h"
#include "art/sprite_art.h"
#include "battlefield/bullet.h"
#include "engine/game_object.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "player/format_constants.h"
#include "tests/support/engine_fixture.h"

namespace {

// Runs the art painters against a recording renderer and judges them by the draw calls they leave,
// so nothing has to be shown on screen. Paint poses a skeleton, calls one painter and condenses
// the calls into a Drawing with a bounding box and packed colours; Zombie and LidTop are
// shorthands over it, and Sprite does the like for sprites by name. The trail tests need time and
// movement instead, so they fly a real bullet through an engine scene and read back the polygons
// of its trail.
struct Box {
  // The box starts inside out, so the first point added becomes all four sides: after (540, 960),
  // left and right are both 540. A box that got no points keeps a negative width and height.
  float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
  float width() const { return right - left; }
  float height() const { return top - bottom; }
  void Add(Vector2 p) {
    // Larger y counts as higher, so top takes the maximum. The checks on feet, lid and fallen
    // height all rely on this direction.
    left = std::min(left, p.x), right = std::max(right, p.x), bottom = std::min(bottom, p.y),
    top = std::max(top, p.y);
  }
};

struct Drawing {
  std::vector<DrawCall> calls;
  Box box;
  std::vector<uint32_t> colours;  // every fill colour, packed, in drawing order
};

// The painter is passed as a plain function pointer, so zombies, trash can, generator and crit
// effect share one path. Calls are copied into the Drawing and therefore outlive the local
// renderer.
Drawing Paint(void (*painter)(Renderer&, const SkeletonPose&), std::string_view skin,
              std::string_view animation, float time, bool flipX = false) {
  NullRenderer r;
  r.Clear(Color::black());
  SkeletonPose pose;
  pose.skin = skin;
  pose.animation = animation;
  pose.time = time;
  // The tests measure against this point, 540 across and 960 up, so changing it here means
  // changing their numbers too.
  pose.origin = {540, 960};
  pose.flipX = flipX;
  painter(r, pose);
  Drawing d;
  for (const DrawCall& c : r.calls()) {
    if (c.kind == DrawKind::Clear) continue;
    d.calls.push_back(c);
    for (Vector2 p : c.points) d.box.Add(p);
    // Circles and rounded rectangles are measured by two opposite corners of their rect, since
    // points alone would leave them out of the box.
    if (c.kind == DrawKind::FillCircle || c.kind == DrawKind::FillRoundedRect) {
      d.box.Add({c.rect.x, c.rect.y});
      d.box.Add({c.rect.x + c.rect.width, c.rect.y + c.rect.height});
    }
    // Clamping keeps a channel within eight bits, so it cannot spill into its neighbour once
    // shifted. Adding 0.5 rounds to the nearest step: 0.5 gives 127.5, then 128.
    auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    // Alpha is not packed, so two drawings that differ only in transparency have equal colour
    // lists.
    d.colours.push_back(byte(c.color.r) << 16 | byte(c.color.g) << 8 | byte(c.color.b));
  }
  return d;
}

Drawing Zombie(const std::string& skin, std::string_view animation = "run", float time = 0,
               bool flip = false) {
  return Paint(&Art::DrawZombie, skin, animation, time, flip);
}

// Yields 41 ordinary skins, 0 to 40 inclusive, followed by 20 bosses. Neighbours in the list are
// neighbours in number, which the pairwise comparison needs.
std::vector<std::string> AllZombieSkins() {
  std::vector<std::string> skins;
  for (int i = 0; i <= 40; ++i) skins.push_back("enemy_" + std::to_string(i));
  for (int i = 0; i < 20; ++i) skins.push_back("boss_" + std::to_string(i));
  return skins;
}

TEST(ZombieArt, EverySkinDrawsAFigureStandingOnItsFeet) {
  for (const std::string& skin : AllZombieSkins()) {
    Drawing d = Zombie(skin);
    EXPECT_GT(d.calls.size(), 25u) << skin;
    // The origin is at the feet: the figure rises above it and is centred near it.
    EXPECT_NEAR(d.box.bottom, 960, 20) << skin;
    EXPECT_GT(d.box.top, 960 + 120) << skin;
    EXPECT_LT(std::fabs((d.box.left + d.box.right) / 2 - 540), 60) << skin;
  }
}

TEST(ZombieArt, NeighbouringSkinsLookDifferent) {
  const std::vector<std::string> skins = AllZombieSkins();
  for (size_t i = 0; i + 1 < skins.size(); ++i) {
    // Skips the one pair that straddles the two families, enemy_40 and boss_0.
    if (skins[i].starts_with("enemy") != skins[i + 1].starts_with("enemy")) continue;
    // The colours are compared as sets, so order and repeats do not count: one of the two skins
    // must use a colour that the other lacks.
    const std::vector<uint32_t> a = Zombie(skins[i]).colours, b = Zombie(skins[i + 1]).colours;
    EXPECT_NE(std::set<uint32_t>(a.begin(), a.end()), std::set<uint32_t>(b.begin(), b.end()))
        << skins[i] << " / " << skins[i + 1];
  }
  // Headgear changes by band, not just the colours.
  EXPECT_NE(Zombie("enemy_3").calls.size(), Zombie("enemy_8").calls.size());
}

// The first loop finds the largest ordinary width and height separately, perhaps from different
// skins, and each boss must beat both. With a widest zombie of 100, a boss has to be wider than
// 140.
TEST(ZombieArt, BossesDrawLargerThanAnyOrdinaryZombie) {
  float widest = 0, tallest = 0;
  for (int i = 0; i <= 40; ++i) {
    Box box = Zombie("enemy_" + std::to_string(i)).box;
    widest = std::max(widest, box.width()), tallest = std::max(tallest, box.height());
  }
  for (int i = 0; i < 20; ++i) {
    Box box = Zombie("boss_" + std::to_string(i)).box;
    EXPECT_GT(box.width(), widest * 1.4f) << i;
    EXPECT_GT(box.height(), tallest) << i;
  }
}

// A name without a number falls back to enemy_0, while a number past the end is held at the last
// ordinary skin, so 99 draws as enemy_40.
TEST(ZombieArt, UnknownSkinsDrawAsTheFirstZombie) {
  EXPECT_EQ(Zombie("default").colours, Zombie("enemy_0").colours);
  EXPECT_EQ(Zombie("enemy_99").colours, Zombie("enemy_40").colours);
}

TEST(ZombieArt, MotionFollowsTheAnimation) {
  // Running shuffles the legs; a run loop ends where it began.
  EXPECT_NE(Zombie("enemy_5", "run", 0.2f).calls[1].points, Zombie("enemy_5", "run", 0.0f).calls[1].points);
  // The points must be equal, not merely close: at 0.8 s the run has to wrap to the very pose of
  // time zero.
  EXPECT_EQ(Zombie("enemy_5", "run", 0.8f).calls[1].points, Zombie("enemy_5", "run", 0.0f).calls[1].points);
  // The attack lunges forward at the strike.
  EXPECT_GT(Zombie("enemy_5", "attack", 0.3f).box.right, Zombie("enemy_5", "attack", 0.0f).box.right + 10);
  // Dying flattens the figure and fades it out.
  Drawing fallen = Zombie("enemy_5", "die", 0.55f);
  EXPECT_LT(fallen.box.height(), Zombie("enemy_5", "die", 0.0f).box.height() * 0.6f);
  // Binding the calls member keeps the whole temporary Drawing alive for the loop. At 0.6 s each
  // call must be practically transparent.
  for (const DrawCall& c : Zombie("enemy_5", "die", 0.6f).calls) EXPECT_LT(c.color.a, 0.01f);
}

// Mirroring happens about the origin at x 540. A box from 440 to 700 would become 380 to 640: 160
// to the right turns into 160 to the left, and 100 to the left into 100 to the right.
TEST(ZombieArt, MirroredZombiesFaceTheOtherWay) {
  Drawing right = Zombie("boss_4"), left = Zombie("boss_4", "run", 0, true);
  EXPECT_NEAR(right.box.right - 540, 540 - left.box.left, 0.5f);
  EXPECT_NEAR(right.box.left - 540, 540 - left.box.right, 0.5f);
}

// The top of the whole drawing stands in for the lid height, as an opening lid raises the bounding
// box.
float LidTop(std::string_view animation, float time) {
  return Paint(&Art::DrawTrash, "", animation, time).box.top;
}

TEST(TrashArt, LidOpensWhileAPlantHoversAndShutsAfter) {
  const float closed = LidTop("", 0);
  EXPECT_GT(LidTop("start", 0.3f), closed + 30);
  EXPECT_NEAR(LidTop("start", 0.0f), closed, 1);
  EXPECT_NEAR(LidTop("none", 0.3f), closed, 1);
  EXPECT_GT(LidTop("end", 0.1f), closed + 30);  // gapes to swallow, then slams
  EXPECT_NEAR(LidTop("end", 0.4f), closed, 1);
}

TEST(GeneratorArt, SpitsASeedOnlyWhileABirthPlays) {
  // The number of calls is the measure: a seed in flight adds calls to the idle count, and by 0.6
  // s the count must be back to it.
  const size_t idle = Paint(&Art::DrawGenerator, "", "idle", 0.3f).calls.size();
  EXPECT_GT(Paint(&Art::DrawGenerator, "", "born", 0.3f).calls.size(), idle);
  EXPECT_GT(Paint(&Art::DrawGenerator, "", "active_born", 0.2f).calls.size(), idle);
  EXPECT_EQ(Paint(&Art::DrawGenerator, "", "born", 0.6f).calls.size(), idle);
  // Boosted, it wears another colour.
  EXPECT_NE(Paint(&Art::DrawGenerator, "", "active_idle", 0.3f).colours,
            Paint(&Art::DrawGenerator, "", "idle", 0.3f).colours);
}

TEST(CritArt, BurstsWhilePlayingAndLeavesNothingAfter) {
  EXPECT_GT(Paint(&Art::DrawCritEffect, "", "Crit", 0.1f).calls.size(), 3u);
  EXPECT_TRUE(Paint(&Art::DrawCritEffect, "", "Crit", 0.5f).calls.empty());
  // With no animation named, nothing may be drawn even at a time when a burst would be showing.
  EXPECT_TRUE(Paint(&Art::DrawCritEffect, "", "", 0.1f).calls.empty());
}

using SkeletonArtRegistry = EngineTest;

TEST_F(SkeletonArtRegistry, GameSkeletonsAllHavePainters) {
  const SkeletonArt& art = engine->GetService<SkeletonArt>();
  for (const char* name : {"zombie", "trash", "generator", "merge_effect", "crit_effect", "plant", "pot"})
    EXPECT_TRUE(art.Has(name)) << name;
  // Layers decide what covers what: plants lie under zombies, and crit bursts lie over them.
  EXPECT_GT(art.LayerOf("crit_effect"), art.LayerOf("zombie"));
  EXPECT_GT(art.LayerOf("zombie"), art.LayerOf("plant"));
}

std::vector<DrawCall> Sprite(std::string_view id, bool grey = false, bool* drawn = nullptr) {
  NullRenderer r;
  r.Clear(Color::black());
  TextureDraw draw;
  draw.dest = {100, 100, 300, 120};
  draw.grey = grey;
  const bool ok = Art::DrawSprite(r, id, draw);
  if (drawn) *drawn = ok;
  // Drops the clear recorded above. That clear also guarantees one call to skip, so a sprite that
  // draws nothing gives an empty list.
  std::vector<DrawCall> calls(r.calls().begin() + 1, r.calls().end());
  return calls;
}

TEST(SpriteArt, BulletsGlowInTheirLevelsTrailColour) {
  for (int level : {0, 2, 17, 43, 69}) {
    std::vector<DrawCall> calls = Sprite(::Bullet::SpriteName(level));
    const Color trail = Constants::TrailColorOf(level);
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [&](const DrawCall& c) { return c.color == trail; }))
        << level;
  }
  EXPECT_GT(Sprite("bullet_55").size(), Sprite("bullet_5").size());  // high bands sparkle
  // Starts out true so that the check fails unless the call really reports false.
  bool drawn = true;
  Sprite("bullet_x", false, &drawn);
  EXPECT_FALSE(drawn);
  Sprite("no_such_sprite", false, &drawn);
  EXPECT_FALSE(drawn);
}

TEST(SpriteArt, PanelsAndButtonsDrawAndGreyOut) {
  for (const char* id :
       {"panel", "panel_inner", "button_green", "button_blue", "button_orange", "button_red", "button_yellow",
        "button_grey", "button_green_pressed", "icon_water", "icon_key", "hp_back", "hp_fill"}) {
    bool drawn = false;
    EXPECT_FALSE(Sprite(id, false, &drawn).empty()) << id;
    EXPECT_TRUE(drawn) << id;
    // Equal red and blue serve as the sign of grey; green is not compared.
    for (const DrawCall& c : Sprite(id, true)) {
      if (c.color.a < 0.5f) continue;  // faint highlights are drawn untinted
      EXPECT_FLOAT_EQ(c.color.r, c.color.b) << id;
    }
  }
  // Pressed, the face sinks onto its lip.
  std::vector<DrawCall> up = Sprite("button_green"), down = Sprite("button_green_pressed");
  // Equal counts make the calls comparable by index, so call 2 is the same part of the button in
  // both states.
  ASSERT_EQ(up.size(), down.size());
  EXPECT_LT(down[2].rect.y, up[2].rect.y);
  bool drawn = true;
  // A known name with extra letters must be refused, not matched by its beginning.
  Sprite("button_greenx", false, &drawn);
  EXPECT_FALSE(drawn);
}

class BulletTrailTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine->GetService<RenderSystem>();
    engine->Scenes().Register("Empty", [](Scene&) {});
    engine->Scenes().LoadSceneNow("Empty");
    object = GameObject::Create("Bullet");
    bullet = object->AddComponent<::Bullet>();
    object->AddComponent<BulletTrailArt>();
    // Start and end colour are the same, so the fade seen along the trail comes from the drawing
    // and not from a blend of two colours.
    bullet->Trail.startColor = bullet->Trail.endColor = Color::FromRgb(0xFF8800);
    bullet->Trail.startWidth = 2.5f;
  }
  std::vector<DrawCall> Quads() {
    std::vector<DrawCall> quads;
    for (const DrawCall& c : engine->GetService<RenderSystem>().nullRenderer()->calls())
      if (c.kind == DrawKind::FillPolygon) quads.push_back(c);
    return quads;
  }
  // One frame per move lets the trail see each position; two moves within a frame would show it
  // only the second.
  void FlyTo(float x, float y) {
    object->transform().SetPosition({x, y, 0});
    Frames(1);
  }
  GameObject* object = nullptr;
  ::Bullet* bullet = nullptr;
};

TEST_F(BulletTrailTest, TapersBehindTheBulletAndRestartsWhenCleared) {
  FlyTo(0, 0);
  EXPECT_TRUE(Quads().empty());
  for (int i = 1; i <= 20; ++i) FlyTo(0.3f * static_cast<float>(i), 0);
  std::vector<DrawCall> quads = Quads();
  // The 21 positions flown, each 0.3 apart, fill the ring, and kPoints points are joined by one
  // segment fewer.
  ASSERT_EQ(quads.size(), static_cast<size_t>(BulletTrailArt::kPoints - 1));
  // Corners 0 and 3 lie across the trail at the same end. The flight is level, so their difference
  // in y is the full thickness there.
  auto thickness = [](const DrawCall& q) { return std::fabs(q.points[0].y - q.points[3].y); };
  EXPECT_GT(thickness(quads.front()), thickness(quads.back()) * 3);
  EXPECT_GT(quads.front().color.a, quads.back().color.a);
  // The newest segment ends at the bullet.
  EXPECT_NEAR(quads.front().points[0].x, Camera::MainView().WorldToScreen({6, 0, 0}).x, 0.5f);

  // Past the ring's length the segments still run back from the bullet in order.
  for (size_t i = 1; i < quads.size(); ++i) EXPECT_LT(quads[i].points[0].x, quads[i - 1].points[0].x) << i;

  // After clearing, the jump from x 6 to x -3 must leave a single point, and so no segment
  // bridging the gap.
  bullet->Trail.Clear();
  FlyTo(-3, 0);
  EXPECT_TRUE(Quads().empty());
}

TEST_F(BulletTrailTest, TakesAPointOnlyOnceTheBulletHasMovedALittle) {
  struct Case {
    // The step away from (1, 0), the last point taken before it.
    float dx, dy;
    bool taken;
  };
  // Around the limit of 0.05 world units, and along both axes at once.
  for (Case k : {Case{0.04f, 0, false}, Case{0.0499f, 0, false}, Case{0.0501f, 0, true}, Case{0.06f, 0, true},
                 Case{0.03f, 0.03f, false}, Case{0.036f, 0.036f, true}, Case{0, -0.2f, true}}) {
    SCOPED_TRACE(testing::Message() << k.dx << ", " << k.dy);
    bullet->Trail.Clear();
    FlyTo(0, 0);
    FlyTo(1, 0);  // two points: one segment
    ASSERT_EQ(Quads().size(), 1u);
    // The straight distance decides, not each axis: (0.03, 0.03) is 0.042 long and is ignored,
    // while (0.036, 0.036) is 0.051 long and adds a second segment.
    FlyTo(1 + k.dx, k.dy);
    EXPECT_EQ(Quads().size(), k.taken ? 2u : 1u);
  }
}

}  // namespace
