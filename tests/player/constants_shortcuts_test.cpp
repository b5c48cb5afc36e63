// SetAnim and SetSkin: clearing, resetting the pose, then playing on track 0.
#include "player/constants_shortcuts.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/animation/skeleton_data.h"
#include "tests/support/engine_fixture.h"

namespace {

// The views built here share one small skeleton whose anchor position tells which skin and pose
// are in force: x is 10 at rest in the default skin and 20 in "gold".
class ShortcutsTest : public EngineTest {
 protected:
  SkeletonAnimation* MakeView() {
    auto parsed = SkeletonData::Parse(R"({
      "skins": {"default": {"anchors": {"bullet": [10, 0]}}, "gold": {"anchors": {"bullet": [20, 0]}}},
      "animations": {"idleL": {"duration": 1},
                     "atkR": {"duration": 1, "anchors": {"bullet": [[0, 0, 0], [1, 100, 0]]}}}})",
                                      "animations/test");
    EXPECT_TRUE(parsed) << parsed.error;
    auto* view = GameObject::Create("plant")->AddComponent<SkeletonAnimation>();
    view->skeletonDataAsset = parsed.data;
    // Must follow the assignment of the asset, which it builds the view from.
    view->Initialize(true);
    return view;
  }
};

TEST_F(ShortcutsTest, SetAnimWithClearAndResetRestartsFromTheSetupPose) {
  SkeletonAnimation* view = MakeView();
  Constants::SetAnim(view, "atkR", false, false, false);
  AdvanceReal(0.5);
  // Halfway through "atkR" the anchor's offset is 50 of 100, added to the 10 of the default skin:
  // 60. The tolerance of 1 leaves room for frame steps.
  EXPECT_NEAR(view->AnchorPosition("bullet").x, 60, 1);
  Constants::SetAnim(view, "idleL", true, true, true);
  EXPECT_EQ(view->AnimationName(), "idleL");
  // "idleL" has no keys for the anchor, so without the reset it could stay near 60.
  EXPECT_NEAR(view->AnchorPosition("bullet").x, 10, 1e-3) << "the pose went back to rest";
  EXPECT_TRUE(view->GetCurrent(0)->Loop());
}

TEST_F(ShortcutsTest, SetSkinMovesTheAnchorsAndAMissingViewIsIgnored) {
  SkeletonAnimation* view = MakeView();
  Constants::SetSkin(view, "gold");
  EXPECT_NEAR(view->AnchorPosition("bullet").x, 20, 1e-3);
  // These two calls have no result to check; the test passes if they return.
  Constants::SetAnim(nullptr, "idleL", true, true, true);
  Constants::SetSkin(nullptr, "gold");
}

}  // namespace
