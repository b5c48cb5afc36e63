// Plant, pot and slot art drawn into the recording renderer, and the world layer that draws every view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/skeleton_art.h"
#include "art/skeleton_art_layer.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/game_object.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/soft_renderer.h"
#include "engine/resources.h"
#include "tests/support/engine_fixture.h"

namespace {

SkeletonPose Pose(std::string_view skin, std::string_view animation = "idleL", float time = 0) {
  SkeletonPose pose;
  pose.skin = skin;
  pose.animation = animation;
  pose.time = time;
  pose.origin = {540, 960};
  return pose;
}

std::vector<DrawCall> PlantCalls(int level, std::string_view animation = "idleL", float time = 0) {
  NullRenderer r;
  r.Clear(Color::black());
  std::string skin = std::to_string(level);
  Art::DrawPlant(r, Pose(skin, animation, time));
  return r.calls();
}

TEST(PlantArt, EveryLevelDrawsAndShowsItsLevel) {
  for (int level = 0; level < 70; ++level) {
    std::vector<DrawCall> calls = PlantCalls(level);
    std::vector<std::string> texts;
    for (const DrawCall& c : calls)
      if (c.kind == DrawKind::Text) texts.push_back(c.text);
    EXPECT_GT(calls.size(), 10u) << "level " << level;
    EXPECT_EQ(texts, std::vector<std::string>{std::to_string(level + 1)}) << "level " << level;
  }
}

// What a drawing is made of: each call's kind and shape (its points and sizes), colours left out so a
// recolour does not count as a new look.
std::vector<std::vector<float>> Shapes(int level) {
  std::vector<std::vector<float>> shapes;
  for (const DrawCall& c : PlantCalls(level)) {
    if (c.kind == DrawKind::Text || c.kind == DrawKind::Clear) continue;
    std::vector<float> shape{static_cast<float>(c.kind), c.rect.x, c.rect.y, c.rect.width, c.rect.height};
    for (Vector2 p : c.points) shape.insert(shape.end(), {std::round(p.x), std::round(p.y)});
    shapes.push_back(std::move(shape));
  }
  return shapes;
}

TEST(PlantArt, EveryLevelHasAShapeOfItsOwn) {
  // Against the level before it and against the same rank of every other family of seven.
  std::vector<std::vector<std::vector<float>>> all;
  for (int level = 0; level < 70; ++level) all.push_back(Shapes(level));
  for (int level = 0; level < 70; ++level) {
    if (level > 0) {
      EXPECT_NE(all[static_cast<size_t>(level)], all[static_cast<size_t>(level - 1)]) << level;
    }
    for (int other = level % 7; other < level; other += 7)
      EXPECT_NE(all[static_cast<size_t>(level)], all[static_cast<size_t>(other)])
          << level << " and " << other;
  }
}

// The plant painted small, as it shows on the grid, without its badge's corner: 64 x 64 pixels.
std::vector<Soft::Pixel> Picture(int level) {
  SoftRenderer r(Vector2{128, 128});
  r.SetOutputSize(64, 64);
  r.Clear(Color::black());
  const std::string skin = std::to_string(level);  // the pose only views its skin name
  SkeletonPose pose = Pose(skin);
  pose.origin = {58, 42};
  pose.unit = 48;
  Art::DrawPlant(r, pose);
  std::vector<Soft::Pixel> pixels;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) pixels.push_back(y > 44 && x > 40 ? 0xFF000000u : r.frame().Row(y)[x]);
  return pixels;
}

// Share of the painted pixels where two pictures clearly differ in colour.
float Difference(const std::vector<Soft::Pixel>& a, const std::vector<Soft::Pixel>& b) {
  int painted = 0, differ = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == 0xFF000000u && b[i] == 0xFF000000u) continue;
    ++painted;
    int worst = 0;
    for (int shift : {0, 8, 16})
      worst = std::max(worst, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                                       static_cast<int>((b[i] >> shift) & 0xFF)));
    differ += worst > 60;
  }
  return painted ? static_cast<float>(differ) / static_cast<float>(painted) : 0;
}

TEST(PlantArt, LevelsAreToldApartAtAGlance) {
  // Painted small: another family's plant of the same rank differs in much of its picture, the next level
  // of the same family still in a good part of it.
  std::vector<std::vector<Soft::Pixel>> all;
  for (int level = 0; level < 70; ++level) all.push_back(Picture(level));
  for (int level = 0; level < 70; ++level) {
    const auto& mine = all[static_cast<size_t>(level)];
    if (level % 7 > 0) {
      EXPECT_GT(Difference(mine, all[static_cast<size_t>(level - 1)]), 0.1f) << "level " << level + 1;
    }
    for (int other = level % 7; other < level; other += 7)
      EXPECT_GT(Difference(mine, all[static_cast<size_t>(other)]), 0.35f)
          << level + 1 << " and " << other + 1;
  }
}

TEST(PlantArt, EachFamilyGrowsToItsTopLevel) {
  auto height = [](const std::vector<DrawCall>& calls) {
    float lo = 1e9f, hi = -1e9f;
    for (const DrawCall& c : calls)
      for (Vector2 p : c.points) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
    return hi - lo;
  };
  for (int family = 0; family < 10; ++family)
    EXPECT_GT(height(PlantCalls(family * 7 + 6)), height(PlantCalls(family * 7)) * 1.1f)
        << "family " << family;
}

TEST(PlantArt, DrawingCostStaysModest) {
  // A busy frame paints twelve plants; the grandest may cost a few dozen shapes, not hundreds.
  for (int level = 0; level < 70; ++level) EXPECT_LE(PlantCalls(level).size(), 64u) << "level " << level;
}

TEST(PlantArt, RecoilsOnTheShotAndBreathesWhenIdle) {
  // At the shot the figure squashes; away from it the attack pose matches the rest pose.
  EXPECT_NE(PlantCalls(5, "atkL", 0.27f)[2].points, PlantCalls(5, "atkL", 0.0f)[2].points);
  EXPECT_NE(PlantCalls(5, "idleL", 0.3f)[2].points, PlantCalls(5, "idleL", 0.0f)[2].points);
}

TEST(PlantArt, SkinNamesOutsideTheLevelsAreClamped) {
  EXPECT_EQ(Art::PlantLevelOfSkin("0"), 0);
  EXPECT_EQ(Art::PlantLevelOfSkin("69"), 69);
  EXPECT_EQ(Art::PlantLevelOfSkin("500"), 69);
  EXPECT_EQ(Art::PlantLevelOfSkin("-3"), 0);
  EXPECT_EQ(Art::PlantLevelOfSkin("default"), 0);
  EXPECT_EQ(Art::PlantLevelOfSkin("7x"), 0);
}

TEST(PotArt, FallsFromAboveAndLands) {
  auto top = [](float time) {
    NullRenderer r;
    r.Clear(Color::black());
    Art::DrawPot(r, Pose("2", "fall", time));
    float y = -1e9f;
    for (const DrawCall& c : r.calls())
      if (c.kind == DrawKind::FillPolygon)
        for (Vector2 p : c.points) y = std::max(y, p.y);
    return y;
  };
  EXPECT_GT(top(0.0f), top(0.5f) + 200);  // three world units up at the start
}

class SkeletonArtLayerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine->GetService<RenderSystem>();
    engine->GetResources().AddOverrideDir(SPROUTWALL_ASSETS_DIR);
    engine->Scenes().Register("Empty", [](Scene&) {});
    engine->Scenes().LoadSceneNow("Empty");
    InstallSkeletonArt(*engine);
  }
  SkeletonAnimation* View(const char* path, const char* skin) {
    auto* view = GameObject::Create(path)->AddComponent<SkeletonAnimation>();
    view->skeletonDataAsset = engine->GetService<AnimationSystem>().LoadSkeleton(path);
    view->initialSkinName = skin;
    view->Initialize(true);
    return view;
  }
  std::vector<std::string> Frame() {
    Frames(1);
    return engine->GetService<RenderSystem>().nullRenderer()->Texts();
  }
};

TEST_F(SkeletonArtLayerTest, DrawsEveryShownViewOnce) {
  SkeletonAnimation* plant = View("animations/plant", "11");
  View("animations/plant", "3");
  EXPECT_EQ(Frame(), (std::vector<std::string>{"12", "4"}));
  plant->visible = false;
  EXPECT_EQ(Frame(), std::vector<std::string>{"4"});
  plant->visible = true;
  plant->gameObject().SetActive(false);
  EXPECT_EQ(Frame(), std::vector<std::string>{"4"});
}

TEST_F(SkeletonArtLayerTest, SlotBackdropsDrawUnderThePlantsStandingOnThem) {
  SkeletonAnimation* plant = View("animations/plant", "0");  // made first, drawn last
  plant->visible = false;
  View("animations/slot_bg", "chapter23");
  Frames(1);
  std::vector<DrawKind> backdrop;
  for (const DrawCall& c : engine->GetService<RenderSystem>().nullRenderer()->calls())
    backdrop.push_back(c.kind);
  backdrop.pop_back();  // the present
  plant->visible = true;
  Frames(1);
  const auto& calls = engine->GetService<RenderSystem>().nullRenderer()->calls();
  ASSERT_GT(calls.size(), backdrop.size() + 1);
  for (size_t i = 0; i < backdrop.size(); ++i) EXPECT_EQ(calls[i].kind, backdrop[i]) << "call " << i;
}

TEST_F(SkeletonArtLayerTest, ViewsShownInACanvasAreLeftToTheirGraphic) {
  SkeletonAnimation* plant = View("animations/plant", "11");
  plant->inCanvas = true;
  EXPECT_TRUE(Frame().empty());
}

}  // namespace
