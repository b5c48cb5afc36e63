// Kept pictures of the skeleton art: every pose fits the bounds its picture is cut to, and a kept pose
// looks like the same pose painted live.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "art/skeleton_art.h"
#include "art/sprite_art.h"
#include "engine/animation/skeleton_data.h"
#include "engine/render/null_renderer.h"
#include "engine/render/soft_renderer.h"
#include "engine/resources.h"
#include "tests/support/engine_fixture.h"

namespace {

// Draws skeleton poses and sprite textures into recording or software renderers and compares the
// results. One test folds a pose's recorded calls into an Extent and holds it against the
// picture's bounds, scaled and moved as the pose is. Another compares the call lists of two
// animations that share a picture. The last two paint the same thing for three frames on a
// SoftRenderer and compare the final pixels with a direct painting. The fixture's SetUp adds the
// asset directory before a test body asks KeptSkeletons for the skeletons to loop over.
struct Extent {
  // Starts inside out so that the first point added sets all four sides at once. If nothing is
  // added, left stays at 1e9 and right at -1e9.
  float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
  void Add(Vector2 p, float pad = 0) {
    left = std::min(left, p.x - pad), right = std::max(right, p.x + pad);
    bottom = std::min(bottom, p.y - pad), top = std::max(top, p.y + pad);
  }
  void Add(const Rect& r) {
    Add(Vector2{r.x, r.y});
    Add(Vector2{r.x + r.width, r.y + r.height});
  }
};

// Where the recorded calls put paint, screen units (text by the null backend's width estimate).
Extent ExtentOf(NullRenderer& r) {
  Extent e;
  for (const DrawCall& c : r.calls()) {
    switch (c.kind) {
      case DrawKind::FillPolygon:
        for (Vector2 p : c.points) e.Add(p);
        break;
      case DrawKind::Line:
        for (Vector2 p : c.points) e.Add(p, c.width / 2);
        break;
      case DrawKind::FillCircle:
      case DrawKind::StrokeCircle:
      case DrawKind::FillRoundedRect:
      case DrawKind::StrokeRoundedRect:
      case DrawKind::FillRect:
        e.Add(c.rect);
        break;
      case DrawKind::Text: {
        // The text is measured and centred in the call's rectangle, because that rectangle need
        // not hug the words: 20 wide text in a box from 100 to 160 counts as 120 to 140.
        const Vector2 size = r.MeasureText(c.text, c.style.size, c.style.bold);
        const Vector2 mid{c.rect.x + c.rect.width / 2, c.rect.y + c.rect.height / 2};
        e.Add(Rect{mid.x - size.x / 2, mid.y - size.y / 2, size.x, size.y});
        break;
      }
      default:
        break;
    }
  }
  return e;
}

class ArtPicturesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine->GetResources().AddOverrideDir(SPROUTWALL_ASSETS_DIR);
  }
  // Every skeleton asset whose art keeps pictures.
  std::vector<std::shared_ptr<const SkeletonData>> KeptSkeletons() {
    std::vector<std::shared_ptr<const SkeletonData>> out;
    const SkeletonArt& art = engine->GetService<SkeletonArt>();
    for (const auto& file : std::filesystem::directory_iterator(SPROUTWALL_ASSETS_DIR "/animations")) {
      // Only the stem is passed on, so the file's extension plays no part in the name. A file that
      // yields no skeleton is passed over, not reported as a failure.
      auto data = SkeletonData::Load("animations/" + file.path().stem().string());
      if (!data) continue;
      // Both checks matter to the callers: they dereference PicturesOf without testing it, and
      // they call clip as a function.
      const SkeletonPictures* pictures = art.PicturesOf(data->Name());
      if (pictures && pictures->clip) out.push_back(data);
    }
    return out;
  }
};

TEST_F(ArtPicturesTest, EveryKeptPoseFitsItsBounds) {
  const SkeletonArt& art = engine->GetService<SkeletonArt>();
  const auto skeletons = KeptSkeletons();
  // Without a minimum count, an empty list would let the loops below pass having checked nothing.
  ASSERT_GE(skeletons.size(), 5u);  // plants, zombies, pots, slots and more
  for (const auto& data : skeletons) {
    const SkeletonPictures& pictures = *art.PicturesOf(data->Name());
    // The first entry has no length, so it is sampled once, at t = 0, for any step above the
    // loop's tolerance.
    std::vector<std::pair<std::string, float>> clips{{"", 0.0f}};
    for (const AnimationData& a : data->Animations()) clips.emplace_back(a.name, a.duration);
    for (const SkinData& skin : data->Skins()) {
      for (const auto& [animation, duration] : clips) {
        const float step = pictures.clip(animation).step;
        // A step of zero or less means there is nothing to sample, and the time loop below would
        // never end with it.
        if (step <= 0) continue;
        // Adding the step again and again gathers rounding error, so the small tolerance keeps the
        // sample that lands on the clip's end.
        for (float t = 0; t <= duration + 1e-4f; t += step) {
          for (bool flip : {false, true}) {
            NullRenderer r;
            SkeletonPose pose;
            pose.skin = skin.name, pose.animation = animation, pose.time = t, pose.flipX = flip;
            pose.origin = {500, 800};
            pose.unit = 100;
            art.Draw(r, data->Name(), pose);
            const Extent e = ExtentOf(r);
            const Rect& b = pictures.bounds;
            // Mirroring turns the bounds about the pose's origin, so the two edges swap and change
            // sign. Bounds from -1 to 2 become -2 to 1, which is 300 to 600 on screen with the
            // origin at 500 and 100 units to one.
            const float left = flip ? -(b.x + b.width) : b.x, right = flip ? -b.x : b.x + b.width;
            const std::string what = data->Name() + " " + skin.name + " " + animation +
                                     " t=" + std::to_string(t) + (flip ? " mirrored" : "");
            EXPECT_GE(e.left, 500 + left * 100) << what;
            EXPECT_LE(e.right, 500 + right * 100) << what;
            EXPECT_GE(e.bottom, 800 + b.y * 100) << what;
            EXPECT_LE(e.top, 800 + (b.y + b.height) * 100) << what;
          }
        }
      }
    }
  }
}

// Exact equality, with no tolerance, call by call in drawing order. Only the fields named here
// count, so a new DrawCall field must be added before a difference in it can be noticed.
bool SameCalls(const std::vector<DrawCall>& a, const std::vector<DrawCall>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].kind != b[i].kind || !(a[i].rect == b[i].rect) || !(a[i].color == b[i].color) ||
        a[i].text != b[i].text || a[i].points != b[i].points || a[i].width != b[i].width)
      return false;
  return true;
}

TEST_F(ArtPicturesTest, AnimationsSharingAPictureDrawAlike) {
  const SkeletonArt& art = engine->GetService<SkeletonArt>();
  for (const auto& data : KeptSkeletons()) {
    const SkeletonPictures& pictures = *art.PicturesOf(data->Name());
    for (const AnimationData& a : data->Animations()) {
      const SkeletonPictures::Clip clip = pictures.clip(a.name);
      // An animation whose look is its own name has no partner to be compared with.
      if (clip.step <= 0 || clip.look == a.name) continue;
      for (float t = 0; t <= a.duration; t += clip.step) {
        // Each call draws into a renderer of its own, so the list holds one pose only. The auto
        // return type copies the list, which has to outlive that local renderer.
        auto calls = [&](std::string_view animation) {
          NullRenderer r;
          SkeletonPose pose;
          // One skin, the last, stands for the whole skeleton, so the asset must have at least
          // one.
          pose.skin = data->Skins().back().name, pose.animation = animation, pose.time = t;
          art.Draw(r, data->Name(), pose);
          return r.calls();
        };
        EXPECT_TRUE(SameCalls(calls(a.name), calls(clip.look)))
            << data->Name() << " " << a.name << " t=" << t;
      }
    }
  }
}

TEST_F(ArtPicturesTest, AKeptPoseLooksLikeThatPosePaintedLive) {
  const SkeletonArt& art = engine->GetService<SkeletonArt>();
  auto fresh = [] {
    auto r = std::make_unique<SoftRenderer>(Vector2{1080, 1920});
    r->SetOutputSize(540, 960);
    r->Clear(Color::black());
    return r;
  };
  SkeletonPose pose;
  // The animation, time and unit are all chosen slightly off what the kept picture holds, so the
  // test also covers the settling: atkR2 to atkR, 0.27 to 0.25 and 100.1 to 100.
  pose.skin = "47", pose.animation = "atkR2", pose.time = 0.27f;
  pose.origin = {540, 960};  // a whole pixel
  pose.unit = 100.1f;
  auto kept = fresh();
  // The same renderer is used for all three frames because a picture can only be reused by the
  // renderer that keeps it. The last frame is the one compared.
  for (int i = 0; i < 3; ++i) {
    kept->Clear(Color::black());
    art.Draw(*kept, "plant", pose);
    kept->Present();
  }
  // Checked before the pixels, since without exactly one kept picture the comparison would not be
  // about keeping.
  ASSERT_EQ(kept->stats().pictures, 1u);
  // The pose kept: the start of its step, the figure's size to a quarter of a unit.
  SkeletonPose settled = pose;
  settled.animation = "atkR", settled.time = 0.25f, settled.unit = 100;
  auto live = fresh();
  Art::DrawPlant(*live, settled);
  int worst = 0, painted = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 540; ++x) {
      const Soft::Pixel a = kept->frame().Row(y)[x], b = live->frame().Row(y)[x];
      // Counts what differs from the opaque black both frames were cleared to, so that two blank
      // frames cannot pass as alike.
      if (b != 0xFF000000u) ++painted;
      // The shifts pick the three colour bytes and leave the top one out. Each is cast to int
      // before subtracting, so a darker minus a lighter value goes negative instead of wrapping.
      for (int shift : {0, 8, 16})
        worst = std::max(
            worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    }
  EXPECT_GT(painted, 2000);
  EXPECT_LE(worst, 3);
}

TEST(TexturePictures, EveryDrawnTextureLooksTheSameKept) {
  const std::vector<std::string> ids{"icon_shop",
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
                                     "icon_ads",
                                     "icon_boss_battle",
                                     "hand",
                                     "icon_drone",
                                     "icon_drone_plants",
                                     "timeline_arrow",
                                     "icon_gold",
                                     "icon_gem",
                                     "icon_key",
                                     "icon_water",
                                     "icon_plant_0",
                                     "icon_plant_69",
                                     "icon_boss_7",
                                     "timeline_back",
                                     "timeline_fill",
                                     "bullet_3",
                                     "bullet_65",
                                     "hp_back",
                                     "hp_fill",
                                     "panel",
                                     "panel_inner",
                                     "button_green",
                                     "button_red_pressed",
                                     "slot_glow"};
  // One renderer serves every id, so its pictures add up for the count at the end.
  SoftRenderer r({1080, 1920});
  r.SetOutputSize(540, 960);
  r.SetTexturePainter(&Art::DrawSprite);
  for (const std::string& id : ids) {
    for (bool flip : {false, true}) {
      TextureDraw draw;
      // Halved, 200, 400 and 260 give 100, 200 and 130, and the mirrored height of 120 gives 60.
      // The mirrored case is therefore also the one that is not square.
      draw.dest = {200, 400, 260, flip ? 120.0f : 260.0f};  // whole pixels at half scale
      draw.flipX = flip;
      // Each colour channel has a different factor, so a tint lost or put on the wrong channel in
      // the kept picture would show.
      draw.tint = {1, 0.9f, 0.8f, 1};
      std::vector<Soft::Pixel> live;
      for (int frame = 0; frame < 3; ++frame) {
        r.Clear(Color::black());
        r.DrawTexture(id, draw);
        // Copied out because the next frame clears and repaints the same renderer.
        if (frame == 0) live.assign(r.frame().pixels, r.frame().pixels + 540 * 960);  // before it is kept
        r.Present();
      }
      int worst = 0;
      for (size_t i = 0; i < live.size(); ++i)
        for (int shift : {0, 8, 16})
          worst = std::max(worst, std::abs(static_cast<int>((live[i] >> shift) & 0xFF) -
                                           static_cast<int>((r.frame().pixels[i] >> shift) & 0xFF)));
      EXPECT_LE(worst, 3) << id << (flip ? " mirrored" : "");
    }
  }
  // At least one picture per id, which shows that the comparisons above were not just live
  // painting against live painting.
  EXPECT_GE(r.stats().pictures, ids.size());
}

}  // namespace
