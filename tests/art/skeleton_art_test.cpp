// Plant, pot and slot art drawn into the recording renderer, and the world layer that draws every view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/skeleton_art.h"
#include "art/skeleton_art_layer.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/game_object.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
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

std::vector<DrawKind> Kinds(const std::vector<DrawCall>& calls) {
  std::vector<DrawKind> kinds;
  for (const DrawCall& c : calls) kinds.push_back(c.kind);
  return kinds;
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

TEST(PlantArt, EachBandHasItsOwnSilhouette) {
  // The first level of every band against the last of the one before: different drawing, not a recolour.
  for (int band = 1; band < 7; ++band)
    EXPECT_NE(Kinds(PlantCalls(band * 10 - 1)), Kinds(PlantCalls(band * 10))) << "band " << band;
}

TEST(PlantArt, LevelsWithinABandGrow) {
  auto width = [](const std::vector<DrawCall>& calls) {
    float lo = 1e9f, hi = -1e9f;
    for (const DrawCall& c : calls)
      for (Vector2 p : c.points) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
    return hi - lo;
  };
  EXPECT_GT(width(PlantCalls(19)), width(PlantCalls(10)) * 1.1f);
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
