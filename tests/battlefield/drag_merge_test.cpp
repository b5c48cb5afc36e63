// Handling plants with real pointer events: merging, moving, swapping, snapping back, the trash can,
// double taps and tapping a pot open.
#include <gmock/gmock.h>

#include <map>

#include "battlefield/trash_can.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/input/input_queue.h"
#include "engine/render/camera.h"
#include "engine/time.h"
#include "tests/support/game_fixture.h"
#include "ui/claim_unlock_plant_panel.h"
#include "ui/golden_plant_panel.h"
#include "ui/notice_ui.h"
#include "ui/panel_ui_controller.h"
#include "ui/tutorial_controller.h"
#include "ui/ui_controller.h"

namespace {

// Each test saves a record, starts the real game from it and then handles plants by sending
// pointer events at the screen positions of slots, or by calling a plant or the can directly. It
// checks the slots and often the saved record too, since a drop has to change both alike.
// StartWith must run first, because the slots and the camera used for aiming are looked up in the
// running game. Time is advanced by hand, which lets a test stop just before or after a delay.
class DragMergeTest : public GameTest {
 protected:
  // A veteran with these plants (slot -> level) saved on the grid.
  void StartWith(const std::map<int, int>& plants, int highest = 0) {
    GameData gd = Veteran();
    for (auto [slot, level] : plants) gd.GridPlant[static_cast<size_t>(slot)] = level;
    gd.HighestPlantLevel = highest;
    // The record has to be in place before the game starts, since the plants are put on the grid
    // from it.
    SeedRecord(gd);
    StartGame();
    AdvanceReal(1);  // past the first tap window of a fresh clock
  }
  static Vector2 ScreenOf(Vector3 world) {
    Vector3 p = Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  Vector2 ScreenOf(int slot) { return ScreenOf(Slot(slot)->transform().position()); }
  // An empty slot gives -1, the same mark the record uses, so the two can be compared directly. A
  // golden pot also has level -1, so this cannot tell it from an empty slot.
  int LevelOn(int slot) {
    PlantController* plant = Slot(slot)->CurrentPlant();
    return plant ? plant->Level : -1;
  }
};

TEST_F(DragMergeTest, TwoEqualPlantsMergeIntoOneOfTheNextLevelOnTheTarget) {
  // With 5 as the highest so far, the merged 6 is a new record, which is what opens the panel and
  // makes a golden plant due.
  StartWith({{0, 5}, {1, 5}}, 5);
  Drag(ScreenOf(0), ScreenOf(1));
  EXPECT_EQ(LevelOn(1), 6);
  EXPECT_EQ(Slot(0)->CurrentPlant(), nullptr);
  EXPECT_EQ(store->HighestPlantLevel(), 6);
  EXPECT_THAT(GamePrefs::GetString(Constants::PP_PLAYER_DATA),
              ::testing::HasSubstr("\"HighestPlantLevel\":6"))
      << "the new highest level is saved";
  EXPECT_TRUE(GD().GoldenPlantBorn);
  ClaimUnlockPlantPanel* panel = UIController::Instance()->ClaimUnlockPlantPanel;
  EXPECT_TRUE(panel->IsOpen);
  EXPECT_EQ(panel->Level, 6);
  EXPECT_FALSE(Slot(1)->CurrentPlant()->IsPot) << "the result stands straight on the target";
  AdvanceReal(0.1);
  EXPECT_EQ(GD().GridPlant[0], -1);
  EXPECT_EQ(GD().GridPlant[1], 6);
  EXPECT_FALSE(TrashCan::Instance()->isTouching);
}

TEST_F(DragMergeTest, ANewHighestLevelTwoDoesNotMakeAGoldenPlantDue) {
  // The highest level rises here too, from 1 to 2, but that is too low for a golden plant.
  StartWith({{0, 1}, {1, 1}}, 1);
  Drag(ScreenOf(0), ScreenOf(1));
  EXPECT_EQ(store->HighestPlantLevel(), 2);
  EXPECT_FALSE(GD().GoldenPlantBorn);
}

TEST_F(DragMergeTest, DropsThatDoNotMergeMoveSwapOrSnapBack) {
  struct Case {
    const char* what;
    std::map<int, int> plants;
    int from, to;
    std::map<int, int> after;  // slot -> level, -1 empty
  };
  const Case cases[] = {
      {"empty slot: moves", {{0, 3}}, 0, 2, {{0, -1}, {2, 3}}},
      {"other level: swaps", {{0, 3}, {4, 7}}, 0, 4, {{0, 7}, {4, 3}}},
      {"level 69 pair: swaps", {{0, 69}, {1, 69}}, 0, 1, {{0, 69}, {1, 69}}},
      {"locked slot: snaps back", {{0, 3}}, 0, 8, {{0, 3}, {8, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The test framework sets up once per test, so each case rebuilds the fixture by hand. Tearing
    // down first ends the previous game, and the framework itself tears down the last one.
    TearDown();
    SetUp();
    StartWith(c.plants);
    // The pointer is taken before the drag, so the same plant can be followed to whichever slot it
    // ends on.
    PlantController* moved = Slot(c.from)->CurrentPlant();
    Drag(ScreenOf(c.from), ScreenOf(c.to));
    for (auto [slot, level] : c.after) {
      EXPECT_EQ(LevelOn(slot), level) << "slot " << slot;
      EXPECT_EQ(GD().GridPlant[static_cast<size_t>(slot)], level) << "record of slot " << slot;
    }
    EXPECT_EQ(moved->transform().localPosition().x, 0) << "sits on its slot";
    EXPECT_EQ(moved->transform().localPosition().y, 0);
    // Plant and slot refer to each other, and a drop must update both sides.
    EXPECT_EQ(moved->GridPlantParent->CurrentPlant(), moved);
  }
}

// Levels alone cannot tell a swap of two equal plants from a snap back, so this test compares the
// plants themselves.
TEST_F(DragMergeTest, ALevel69PairSwapsAndGetsNoMergePartner) {
  StartWith({{0, 69}, {1, 69}});
  PlantController* a = Slot(0)->CurrentPlant();
  PlantController* b = Slot(1)->CurrentPlant();
  Drag(ScreenOf(0), ScreenOf(1));
  EXPECT_EQ(Slot(1)->CurrentPlant(), a);
  EXPECT_EQ(Slot(0)->CurrentPlant(), b);
  EXPECT_FALSE(a->MergeAuto());
}

TEST_F(DragMergeTest, ADropOnAPotOfTheSameLevelSwaps) {
  StartWith({{0, 2}});
  // Level 2 goes on slot 1 beside an equal plant on slot 0. The levels would allow a merge, and
  // only the pot prevents it.
  PlantController* pot = field->AddPlant(PlantShowUpType::Shop, 2, 1, false);
  ASSERT_TRUE(pot->IsPot);
  PlantController* plant = Slot(0)->CurrentPlant();
  Drag(ScreenOf(0), ScreenOf(1));
  EXPECT_EQ(Slot(1)->CurrentPlant(), plant);
  EXPECT_EQ(Slot(0)->CurrentPlant(), pot);
}

TEST_F(DragMergeTest, AShortDragBackOntoItsOwnSlotSnapsBackWithoutWritingTheRecord) {
  StartWith({{0, 3}});
  GD().GridPlant[0] = 42;  // a marker: any write would replace it
  Drag(ScreenOf(0), ScreenOf(0) + Vector2{40, 30});
  EXPECT_EQ(LevelOn(0), 3);
  EXPECT_EQ(Slot(0)->CurrentPlant()->transform().localPosition().x, 0);
  EXPECT_EQ(GD().GridPlant[0], 42);
}

TEST_F(DragMergeTest, APlantDroppedOnTheTrashCanIsThrownAway) {
  StartWith({{0, 3}, {1, 4}});
  TrashCan* can = TrashCan::Instance();
  Vector2 trash = ScreenOf(can->transform().position());
  // The events are sent one by one because the can comes out only after the plant has been dragged
  // for a while.
  Input::PushPointerDown(ScreenOf(1));
  Frames(1);
  Input::PushPointerMove(ScreenOf(1) + Vector2{0, 60});
  Frames(20);
  EXPECT_TRUE(can->isEnable) << "out after 0.2 s of dragging";
  // The pointer travels in quarters of the way, 0.25, 0.5, 0.75 and 1, and the last step lands
  // exactly on the can.
  for (int i = 1; i <= 4; ++i) {
    Input::PushPointerMove(ScreenOf(1) + (trash - ScreenOf(1)) * (static_cast<float>(i) / 4));
    Frames(1);
  }
  // Contact has to be registered before the release, which then decides what happens to the plant.
  EXPECT_TRUE(field->TrashColling);
  Input::PushPointerUp(trash);
  Frames(1);
  EXPECT_EQ(Slot(1)->CurrentPlant(), nullptr);
  EXPECT_EQ(GD().GridPlant[1], -1);
  EXPECT_EQ(GD().GridPlant[0], 3);
  EXPECT_FALSE(can->isEnable);
  AdvanceReal(1);
  EXPECT_FALSE(can->SkeTrash->visible) << "hidden 0.1 s after its closing animation";
}

TEST_F(DragMergeTest, TappingTheCanExplainsItUnlessAPanelIsOpen) {
  StartWith({{0, 3}});
  TrashCan* can = TrashCan::Instance();
  NoticeUI* notice = NoticeUI::Instance();
  Time::SetTimeScale(0);  // as while an ad plays: time stops, but no panel is open
  can->OnPointerClick(PointerEventData{});
  EXPECT_EQ(notice->LastNotice, "Drag plant here to throw it away!");
  EXPECT_EQ(can->SkeTrash->AnimationName(), "click");
  // Time runs again before the second half, so the open panel is the only thing left that can hold
  // the notice back.
  Time::SetTimeScale(1);

  // The old text is wiped first, otherwise it could not be told from a new notice.
  notice->LastNotice.clear();
  ASSERT_FALSE(UIController::Instance()->AllPanels.empty());
  UIController::Instance()->AllPanels.front()->OnOpen();
  can->OnPointerClick(PointerEventData{});
  EXPECT_EQ(notice->LastNotice, "");
}

TEST_F(DragMergeTest, OverTheCanWhileOtherTutorialContentShowsTheDropGoesToTheLastSlot) {
  StartWith({{0, 3}});
  GameObject* content = GameObject::Create("TutContent");
  // While this is set, a release over the can does not throw the plant away.
  TutorialController::Instance()->TutContent = content;
  Vector2 trash = ScreenOf(TrashCan::Instance()->transform().position());
  Input::PushPointerDown(ScreenOf(0));
  Frames(1);
  Input::PushPointerMove(ScreenOf(2));  // enters slot 2 on the way
  Frames(20);
  Input::PushPointerMove(trash);
  Frames(2);
  Input::PushPointerUp(trash);
  Frames(1);
  EXPECT_EQ(LevelOn(2), 3) << "moved to the slot entered last";
  EXPECT_EQ(LevelOn(0), -1);
}

TEST_F(DragMergeTest, TwoTapsWithinTheTapTimeMergeWithTheFirstPartnerInGridOrder) {
  // Slots 0 and 3 both hold a partner for slot 4. The highest level of 5 keeps the merged 3 from
  // being a new record, which would open a panel.
  StartWith({{0, 2}, {3, 2}, {4, 2}}, 5);
  Tap(ScreenOf(4));
  AdvanceReal(0.3);
  Tap(ScreenOf(4));
  EXPECT_TRUE(field->mergingAuto);
  // The merge is not instant: mergingAuto stays set while the partner is on its way and is cleared
  // within this time.
  Advance(0.35);
  EXPECT_FALSE(field->mergingAuto);
  EXPECT_EQ(LevelOn(4), 3);
  EXPECT_EQ(LevelOn(0), -1) << "the first partner in grid order flew over";
  EXPECT_EQ(LevelOn(3), 2);
}

TEST_F(DragMergeTest, TwoTapsHalfASecondApartDoNotMerge) {
  StartWith({{0, 2}, {4, 2}});
  Tap(ScreenOf(4));
  // Together with the 0.3 s of the test before, this brackets the tap time: 0.3 s still pairs two
  // taps, 0.5 s does not.
  AdvanceReal(0.5);
  Tap(ScreenOf(4));
  Advance(0.5);
  EXPECT_EQ(LevelOn(0), 2);
  EXPECT_EQ(LevelOn(4), 2);
}

TEST_F(DragMergeTest, TappingAPotOpensItBeforeItsAutomaticOpening) {
  StartWith({});
  PlantController* pot = field->AddPlant(PlantShowUpType::Shop, 0, 0, false);
  Advance(0.6);  // it has landed
  ASSERT_TRUE(pot->IsPot);
  Tap(ScreenOf(0));
  EXPECT_TRUE(pot->ClickedOpenPot);
  Advance(0.5);
  EXPECT_FALSE(pot->IsPot);
  // Opening by hand must also stop the timer, or it would fire later on a plant that is already
  // out.
  EXPECT_FALSE(pot->TAutoSetupPlant.IsActive());
}

TEST_F(DragMergeTest, ADiscardedPotLeavesNothingPendingForTheNextLifeOfItsObject) {
  StartWith({});
  PlantController* pot = field->AddPlant(PlantShowUpType::Shop, 0, 0, false);
  // The pot is thrown away while its automatic opening is still pending.
  pot->ThrowToTrash(false);
  PlantController* again = field->AddPlant(PlantShowUpType::Straight, 4, 0, false);
  ASSERT_EQ(again, pot) << "the pool hands the same object back";
  // Six seconds go past the five after which the discarded pot would have opened.
  AdvanceReal(6);
  EXPECT_EQ(again->Level, 4);
  EXPECT_FALSE(again->IsPot);
  EXPECT_FALSE(again->ClickedOpenPot) << "the old pot's opening never fired";
}

TEST_F(DragMergeTest, AGoldenPotIsNeverAMergePartnerAndOpensItsPanelWhenTapped) {
  StartWith({{1, 0}});
  PlantController* golden = field->AddPlant(PlantShowUpType::Gold, 0, 0, false);
  ASSERT_EQ(golden->Level, -1);
  // The exclusion is checked from both sides: the golden pot finds no partner, and the ordinary
  // plant does not find the golden pot.
  EXPECT_TRUE(golden->MergePartnerSlots().empty());
  EXPECT_TRUE(Slot(1)->CurrentPlant()->MergePartnerSlots().empty());
  Advance(0.6);
  Tap(ScreenOf(0));
  GoldenPlantPanel* panel = UIController::Instance()->GoldenPlantPanel;
  ASSERT_TRUE(panel->IsOpen);
  EXPECT_EQ(panel->Plant(), golden);
  // Left alone, a golden pot is discarded after seven seconds, so this wait shows that the open
  // panel holds that back.
  AdvanceReal(7);
  EXPECT_EQ(Slot(0)->CurrentPlant(), golden) << "while the offer is open the pot waits";
  panel->OnClose();
  EXPECT_EQ(Slot(0)->CurrentPlant(), nullptr) << "declined, the pot is thrown away";
}

}  // namespace
