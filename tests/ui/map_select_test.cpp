// The map selection in the real scene: locks and looks by chapter, a map's key progress, the maps still
// to come, the centred map's look, and settling on the nearest map.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/input/input_queue.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/game_fixture.h"
#include "ui/map_item.h"
#include "ui/map_select_panel.h"
#include "ui/scroll_rect_ensure_visible.h"
#include "ui/ui_controller.h"

namespace {

// Opens the map selection in the running game at a chosen stage and key count, then checks the
// text, locks, progress and scroll position. Start sets the record before the game loads and waits
// after opening, because the list is centred and filled a moment later. The panel's current index
// decides whose progress is displayed: tests either set it and call SetupKeyProgress, or let a tap
// or a scroll change it. Text follows that choice at once, while the list itself needs time to
// glide into place.
class MapSelectTest : public GameTest {
 protected:
  void Start(int stage, int keys) {
    GameData gd = Veteran();
    gd.CurrentStage = stage;
    gd.KeyEarn = keys;
    SeedRecord(gd);
    StartGame();
    Frames(2);
    panel = UIController::Instance()->MapSelectPanel;
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->Maps.size(), 4u);
    panel->OnOpen();
    AdvanceReal(0.3);  // centred and filled 0.25 s later
  }
  MapItem* Item(int i) { return panel->Maps[static_cast<size_t>(i)]; }
  // Distance from the centre of the view to the map, as the scroll helper measures it; close to 0
  // means that the map is centred.
  float Distance(int i) { return panel->srev->GetDistanceToCenter(Item(i)->Rect); }

  MapSelectPanel* panel = nullptr;
};

TEST_F(MapSelectTest, OpeningCentresTheCurrentChapterWithItsLocksAndLooks) {
  Start(60, 60);
  ASSERT_EQ(store->Chapter(), 1);
  EXPECT_EQ(panel->CurrentMapIndex, 1);
  EXPECT_NEAR(Distance(1), 0, 0.5f);
  // The current map is starred, an unlocked one that is not displayed is idle, and a locked one is
  // off.
  const MapSelectType types[] = {MapSelectType::idle, MapSelectType::star, MapSelectType::off};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Item(i)->MapSelectType, types[i]) << i;
    EXPECT_EQ(Item(i)->GOLock->activeSelf(), i > 1) << i;
  }
  EXPECT_FALSE(Item(3)->GOLock->activeSelf()) << "the maps still to come never show a lock";
  EXPECT_TRUE(Item(1)->SkeMap->IsInState("star"));
  EXPECT_EQ(panel->TxtMapName->text, "Ruined City");
  // Keys spent on earlier maps are taken off: 60 earned less the 50 of the first map leaves 10 of
  // the 70 needed here.
  EXPECT_EQ(panel->TxtKey->text, "10/70");
  EXPECT_TRUE(panel->GObtnGo->activeSelf());
}

TEST_F(MapSelectTest, AFinishedMapShowsEveryMilestonePassed) {
  Start(60, 60);
  panel->CurrentMapIndex = 0;
  panel->SetupKeyProgress();
  EXPECT_EQ(panel->TxtMapName->text, "Hawaii");
  // The text keeps the real count of 60 while the bar stops at full, although 60/50 would be 1.2.
  EXPECT_EQ(panel->TxtKey->text, "60/50");
  EXPECT_FLOAT_EQ(panel->PrgKey->fillAmount(), 1);
  EXPECT_FALSE(panel->GObtnGo->activeSelf()) << "not the current chapter";
  const int need[] = {10, 20, 40, 50};
  for (size_t j = 0; j < 4; ++j) {
    EXPECT_EQ(panel->TxtKeyLevel[j]->text, std::to_string(need[j]));
    EXPECT_TRUE(panel->GOTickKey[j]->activeSelf()) << j;
    // A milestone's mark sits at its share of a bar 884 units long: 10 of 50 is at 176.8, 40 at
    // 707.2 and 50 at the very end.
    EXPECT_NEAR(panel->TfChapterProgress[j]->anchoredPosition().x, need[j] / 50.0f * 884, 1e-3f);
    // The first three milestones are boxes, and the fourth is the picture of the map it unlocks,
    // so the fourth check reads another field.
    const Image* picture = j < 3 ? panel->SkeBoxKey[j] : panel->ImgMapUnlock;
    EXPECT_EQ(picture->color, MapSelectPanel::kPassedTint) << j;
  }
  EXPECT_EQ(Item(0)->MapSelectType, MapSelectType::star) << "the map shown";
  EXPECT_EQ(Item(1)->MapSelectType, MapSelectType::idle);
}

TEST_F(MapSelectTest, TheFirstChapterHalfwayAndTheMapsStillToCome) {
  Start(15, 15);
  EXPECT_EQ(panel->TxtKey->text, "15/50");
  EXPECT_FLOAT_EQ(panel->PrgKey->fillAmount(), 0.3f);
  // With 15 keys only the milestone at 10 is passed; the next one is at 20.
  for (size_t j = 0; j < 4; ++j) EXPECT_EQ(panel->GOTickKey[j]->activeSelf(), j == 0) << j;
  EXPECT_EQ(panel->SkeBoxKey[1]->color, Color::white());
  for (int i = 1; i < 3; ++i) EXPECT_TRUE(Item(i)->GOLock->activeSelf()) << i;

  panel->CurrentMapIndex = 3;
  panel->SetupKeyProgress();
  EXPECT_EQ(panel->TxtMapName->text, "Coming soon...");
  EXPECT_FALSE(panel->GOKeyProgress->activeSelf());
  EXPECT_FALSE(Item(3)->GOLock->activeSelf());
}

TEST_F(MapSelectTest, TheCentredMapIsWholeAndItsNeighboursFadeWithDistance) {
  Start(0, 0);
  ASSERT_FLOAT_EQ(Distance(0), 0);
  panel->SetOpacityScale();
  EXPECT_FLOAT_EQ(Item(0)->CG->alpha(), 1) << "distance 0: no division";
  EXPECT_EQ(Item(0)->transform().localScale(), (Vector3{1, 1, 1}));
  for (int i = 1; i < 4; ++i) {
    const float d = Distance(i);
    ASSERT_GT(d, 0);
    // Opacity is the panel's limit divided by the distance, capped at 1: a map at twice the limit
    // is half opaque. Scale follows the same rule with its own limit.
    EXPECT_NEAR(Item(i)->CG->alpha(), std::min(1.0f, panel->opacitymax / d), 1e-5f) << i;
    const float scale = std::min(1.0f, panel->scalemax / d);
    EXPECT_NEAR(Item(i)->transform().localScale().x, scale, 1e-5f) << i;
    // Each map must be strictly smaller than the one before it, so the cap of 1 may not flatten
    // two of them to the same size.
    EXPECT_LT(Item(i)->transform().localScale().x, Item(i - 1)->transform().localScale().x) << i;
  }
}

TEST_F(MapSelectTest, ATapOrTheNearestMapScrollsThereAndShowsItsProgress) {
  Start(0, 0);
  Item(2)->OnSelectMap();
  EXPECT_EQ(panel->CurrentMapIndex, 2);
  EXPECT_EQ(panel->TxtMapName->text, "Africa");
  // The index and name changed at once; the scroll needs this time to bring the map to the centre.
  AdvanceReal(2);
  EXPECT_NEAR(Distance(2), 0, 0.5f);

  // Left between maps 0 and 1, nearer 1: the list settles on 1.
  RectTransform* content = panel->srev->content;
  panel->srev->CenterOnItem(Item(0)->Rect);
  const float spacing = Item(1)->Rect->anchoredPosition().x - Item(0)->Rect->anchoredPosition().x;
  // Moving the content left brings later maps in. After 0.6 of the spacing, map 0 is 0.6 away and
  // map 1 only 0.4, so 1 is the nearest.
  content->SetAnchoredPosition(
      {content->anchoredPosition().x - spacing * 0.6f, content->anchoredPosition().y});
  panel->ScrollToNearest();
  EXPECT_EQ(panel->CurrentMapIndex, 1);
  EXPECT_EQ(panel->TxtMapName->text, "Ruined City");
  AdvanceReal(2);
  EXPECT_NEAR(Distance(1), 0, 0.5f);
}

TEST_F(MapSelectTest, ReleasingADragSettlesOnTheNearestMap) {
  Start(0, 0);
  Canvas::ForceUpdateCanvases();
  auto screen = [](Vector3 world) { return Camera::MainView().WorldToScreen(world).xy(); };
  // Drag the list leftwards by a little more than one map's spacing.
  const Vector2 from = screen(Item(0)->transform().position());
  const Vector2 to = screen(Item(1)->transform().position());
  // The drag goes from map 0 away from map 1, for 1.2 spacings. That leaves map 1 about 0.2 past
  // the centre and map 2 about 0.8 short of it.
  const Vector2 end = from + (from - to) * 1.2f;
  Input::PushPointerDown(from);
  Frames(1);
  // Six moves in six frames make this a drag and not a single jump of the pointer.
  for (int i = 1; i <= 6; ++i) {
    Input::PushPointerMove(Vector2::Lerp(from, end, static_cast<float>(i) / 6));
    Frames(1);
  }
  Input::PushPointerUp(end);
  Frames(2);
  EXPECT_EQ(panel->CurrentMapIndex, 1);
  EXPECT_EQ(panel->TxtMapName->text, "Ruined City");
  // The player is still in chapter 0, so the go button is hidden while map 1 is displayed.
  EXPECT_FALSE(panel->GObtnGo->activeSelf());
  AdvanceReal(2);
  EXPECT_NEAR(Distance(1), 0, 0.5f);
  EXPECT_FLOAT_EQ(Item(1)->CG->alpha(), 1) << "the look follows the list";
}

}  // namespace
