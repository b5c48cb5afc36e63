// The tutorials in the running game, through real taps and drags: the guided first game with its locks,
// the booster chains and the panels they keep or close, the lab chain, the banner lift and the step texts.
#include <gmock/gmock.h>

#include <string>

#include "ads/ads_manager.h"
#include "engine/input/event_system.h"
#include "engine/input/input_queue.h"
#include "engine/render/camera.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/game_fixture.h"
#include "ui/angry_panel.h"
#include "ui/auto_merge_panel.h"
#include "ui/claim_unlock_plant_panel.h"
#include "ui/double_rich_panel.h"
#include "ui/fast_gen_panel.h"
#include "ui/lab_research_panel.h"
#include "ui/lab_research_ui_element.h"
#include "ui/login_reward_panel.h"
#include "ui/setting_panel.h"
#include "ui/tutorial_controller.h"
#include "ui/tutorial_item.h"
#include "ui/ui_controller.h"

namespace {

// Plays the tutorials in a running game, mostly through taps and drags at real screen positions,
// and reads progress from the live step's ID and the saved flags. StartNew and StartVeteran boot
// the game and finish with Bind, which must run after each boot because the controllers belong to
// the game just started. TapStep and Drag then move a chain forward, each followed by a pause in
// which the next step appears. Chains that a new player would meet much later are started directly
// through the controller or by a record that meets their conditions. Locks are checked through the
// main buttons and through what a raycast hits.
class TutorialTest : public GameTest {
 protected:
  void StartNew() {
    StartGame();  // no record: a new player
    AdvanceReal(0.5);
    Bind();
  }
  void StartVeteran(int stage) {
    GameData gd = Veteran();
    gd.CurrentStage = stage;
    SeedRecord(gd);
    StartGame();
    AdvanceReal(0.5);
    // Without enemies no stage can end and put its result panel in the way of a tutorial.
    field->DespawnEnemies();
    field->CSpawnEnemy.Stop();
    Bind();
  }
  void Bind() {
    ui = UIController::Instance();
    tut = TutorialController::Instance();
  }
  static Vector2 ScreenOf(const Transform& t) {
    // Pending layout is applied first; otherwise a target that has just appeared could still
    // report its old position and the tap would miss.
    Canvas::ForceUpdateCanvases();
    Vector3 p = Camera::main()->WorldToScreenPoint(t.position());
    return {p.x, p.y};
  }
  // Taps the live step's highlighted target as a player does.
  void TapStep() {
    ASSERT_NE(tut->CurrentTut, nullptr);
    Tap(ScreenOf(tut->CurrentTut->BtnClick->transform()));
    // The pause has to pass even under booster steps, which hold the game's time scale at 0.
    AdvanceReal(0.5);
  }
  // Without a live step this is an empty string, so a comparison with an ID fails instead of
  // reading through null.
  std::string StepId() const { return tut->CurrentTut ? tut->CurrentTut->ID : ""; }
  int PlantsOnGrid() {
    int n = 0;
    for (GridPlantController* slot : field->GridPlants) n += slot->CurrentPlant() ? 1 : 0;
    return n;
  }
  // A new player taps the first two steps: two plants of the first level wait for the merge.
  void PlayToTheMerge() {
    StartNew();
    TapStep();
    TapStep();
    ASSERT_EQ(StepId(), "HardTut3");
    // Both plants sit in the first two slots, which the drags in the tests rely on.
    ASSERT_EQ(PlantsOnGrid(), 2);
  }
  std::vector<std::string> UnlockedMainButtons() {
    std::vector<std::string> names;
    // Looks at each button's own flag only. An empty result therefore means that every main button
    // is locked, whatever covers it on screen.
    for (Button* button : ui->BtnsUI)
      if (button->interactable) names.push_back(button->gameObject().name());
    return names;
  }
  static Vector2 At(RectTransform* rect) { return rect->anchoredPosition(); }

  UIController* ui = nullptr;
  TutorialController* tut = nullptr;
};

TEST_F(TutorialTest, ANewRecordStartsTheFirstGameWithItsLocksAndItsShadowTakesTheTaps) {
  StartNew();
  EXPECT_TRUE(tut->TutContentShowing());
  EXPECT_EQ(StepId(), "HardTut1");
  EXPECT_TRUE(field->CurrentEnemySpawned.empty()) << "no stage runs during the first game";
  EXPECT_FALSE(field->CSpawnEnemy.IsRunning());
  // The missions button keeps its own lock by stage; every other main button is locked by the guide.
  EXPECT_THAT(UnlockedMainButtons(), testing::IsEmpty());
  // Enough gold is checked first, so the locked button below can only come from the guide and not
  // from the price.
  ASSERT_GE(store->Gold(), ui->plantPriceQuickBuy);
  EXPECT_FALSE(ui->BtnAddPlant->interactable) << "even with enough gold";
  EXPECT_TRUE(tut->ImgShadow->raycastTarget);
  // The raycast returns what a tap would reach: the step's own target over quick-buy, and the
  // shadow over the shop button.
  const GameObject* hit = EventSystem::Get().Raycast(ScreenOf(ui->BtnAddPlant->transform()));
  EXPECT_EQ(hit, &tut->CurrentTut->BtnClick->gameObject()) << "the step's target lies over quick-buy";
  EXPECT_EQ(EventSystem::Get().Raycast(ScreenOf(ui->BtnShop->transform())), &tut->ImgShadow->gameObject());
}

TEST_F(TutorialTest, TheFirstGamePlaysThroughItsSevenStepsAndThenTheStageStarts) {
  PlayToTheMerge();
  EXPECT_FALSE(tut->ImgShadow->raycastTarget) << "the drag steps let touches through";
  // The merged plant ends up in slot 0, where the drag lets go; that is why the later move to slot
  // 3 starts there.
  Drag(ScreenOf(Slot(1)->transform()), ScreenOf(Slot(0)->transform()));
  AdvanceReal(0.5);
  EXPECT_EQ(StepId(), "HardTut4");
  ClaimUnlockPlantPanel* panel = ui->ClaimUnlockPlantPanel;
  ASSERT_TRUE(panel->IsOpen);
  AdvanceReal(10);
  EXPECT_TRUE(panel->IsOpen) << "the new-plant panel waits for the tap";
  TapStep();
  EXPECT_FALSE(panel->IsOpen);
  ASSERT_EQ(StepId(), "HardTut5");
  EXPECT_EQ(ui->HandTo, Slot(3)) << "the hand shows the slot of index 3";
  EXPECT_THAT(UnlockedMainButtons(), testing::IsEmpty()) << "the claim does not unlock";
  Drag(ScreenOf(Slot(0)->transform()), ScreenOf(Slot(3)->transform()));
  AdvanceReal(0.5);
  EXPECT_EQ(StepId(), "HardTut6");
  // Five steps are done at this point. The flag must wait for the last two taps, or a player who
  // quits now would not get the guide again.
  EXPECT_FALSE(GD().DoneHardTut);
  TapStep();
  TapStep();
  EXPECT_TRUE(GD().DoneHardTut);
  EXPECT_FALSE(tut->TutContentShowing());
  // The merge turned two plants into one, and the last two taps added one each: 1 + 2 = 3.
  EXPECT_EQ(PlantsOnGrid(), 3);
  AdvanceReal(2);
  EXPECT_TRUE(field->CSpawnEnemy.IsRunning()) << "the first stage starts";
  EXPECT_THAT(UnlockedMainButtons(), testing::Contains("BtnShop"));
  // The button is compared with the rule itself, so the check holds whether or not the remaining
  // gold covers the price.
  EXPECT_EQ(ui->BtnAddPlant->interactable, store->Gold() >= ui->plantPriceQuickBuy)
      << "buying is open once the guide is done";
}

TEST_F(TutorialTest, AnyMergeCompletesTheMergeStepNotOnlyTheHintedPair) {
  PlayToTheMerge();
  // A second pair of the same level goes into slots 2 and 3 without passing through the guide.
  field->AddPlant(PlantShowUpType::Straight, 0, false);
  field->AddPlant(PlantShowUpType::Straight, 0, false);
  AdvanceReal(1);
  ASSERT_EQ(PlantsOnGrid(), 4);
  // More plants alone do not finish the step; it waits for a merge.
  EXPECT_EQ(StepId(), "HardTut3");
  // The hint points at the first pair; the last two are merged instead.
  Drag(ScreenOf(Slot(3)->transform()), ScreenOf(Slot(2)->transform()));
  AdvanceReal(0.5);
  // Two plants of level 0 make one of level 1, in the slot where the drag ended.
  EXPECT_EQ(Slot(2)->CurrentPlant()->Level, 1);
  EXPECT_EQ(StepId(), "HardTut4");
}

TEST_F(TutorialTest, AnUnfinishedFirstGameStartsAgainFromItsFirstStep) {
  PlayToTheMerge();
  // This merge reveals the plant of level 1, and the saved record keeps that knowledge for the
  // second attempt.
  Drag(ScreenOf(Slot(1)->transform()), ScreenOf(Slot(0)->transform()));
  AdvanceReal(0.5);
  ASSERT_EQ(StepId(), "HardTut4");
  store->SetGold(0);  // the first attempt spent everything
  // Writes the empty purse to the record that the next start loads.
  store->Save();
  EXPECT_FALSE(GD().DoneHardTut) << "saved only after the seventh step";
  // Seeds nothing, so this time the game loads the record just saved.
  StartNew();  // the next launch
  EXPECT_EQ(StepId(), "HardTut1");
  EXPECT_EQ(PlantsOnGrid(), 0);
  // The record held no gold, so the restart itself must have raised the balance; without that the
  // player could not buy the pair and would be stuck at the first steps.
  EXPECT_GE(store->Gold(), tut->MergePairCost()) << "the pair for the merge stays affordable";
  TapStep();
  TapStep();
  EXPECT_EQ(PlantsOnGrid(), 2);
  Drag(ScreenOf(Slot(1)->transform()), ScreenOf(Slot(0)->transform()));
  AdvanceReal(0.5);
  // The ID jumps from the third step to the fifth, because step four only claims the new-plant
  // panel.
  EXPECT_EQ(StepId(), "HardTut5") << "the plant level is known: no new-plant panel to claim";
}

// Each booster chain: its first tap opens the panel in its free mode, which stays open under the second
// step and closes with the free use; the second step closes any other booster panel left open.
TEST_F(TutorialTest, ABoosterPanelSurvivesItsOwnSecondStepAndOthersAreClosed) {
  using Pick = PanelUIController* (*)(UIController*);
  // Pointers to members let one loop run all four chains: Show starts a chain, Chain is its list
  // of steps, and Done is its flag in the record. Own and Other are functions rather than panels
  // because the table is filled before the game starts, when ui is still null.
  struct Case {
    const char* Name;
    void (TutorialController::*Show)();
    const std::vector<const Prefab*> TutorialController::*Chain;
    Pick Own, Other;
    bool GameData::*Done;
  };
  // The return type is spelled out so that four different panel classes fit the one function
  // pointer type.
  const Pick angry = [](UIController* u) -> PanelUIController* { return u->AngryPanel; };
  const Pick fast = [](UIController* u) -> PanelUIController* { return u->FastGenPanel; };
  const Pick rich = [](UIController* u) -> PanelUIController* { return u->DoubleRichPanel; };
  const Pick merge = [](UIController* u) -> PanelUIController* { return u->AutoMergePanel; };
  // Ordered so that what one chain schedules finds its own chain done.
  const Case cases[] = {
      {"double rich", &TutorialController::ShowDoubleRichTut, &TutorialController::DoubleRichTuts, rich,
       merge, &GameData::DoneDoubleRichTut},
      {"auto-merge", &TutorialController::ShowAutoMergeTut, &TutorialController::AutoMergeTuts, merge, fast,
       &GameData::DoneAutoMergeTut},
      {"angry", &TutorialController::ShowAngryTut, &TutorialController::AngryTuts, angry, rich,
       &GameData::DoneAngryTut},
      {"fast generation", &TutorialController::ShowFastGenTut, &TutorialController::FastGenTuts, fast, angry,
       &GameData::DoneFastGenTut},
  };
  StartVeteran(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    PanelUIController* own = c.Own(ui);
    PanelUIController* other = c.Other(ui);
    other->OnOpen();
    AdvanceReal(0.5);
    // Index 1 is the second step. It is put up directly, with the other panel open, to test the
    // closing apart from the rest of the chain.
    tut->HardTutSetup((tut->*c.Chain)[1]);
    AdvanceReal(0.5);
    EXPECT_FALSE(other->IsOpen) << "another booster panel is closed";
    // Ends the step put up by hand, so that the chain below starts clean from its first step.
    tut->FinishChain();
    AdvanceReal(0.5);

    (tut->*c.Show)();
    ASSERT_TRUE(tut->CurrentTut);
    EXPECT_EQ(Time::timeScale(), 0) << "booster steps stop the game";
    TapStep();
    EXPECT_THAT(StepId(), testing::EndsWith("Tut2"));
    EXPECT_TRUE(own->IsOpen) << "its own panel stays open under its second step";
    TapStep();
    // The flag is set with the second tap, while the panel needs the second that follows to close
    // and let time run again.
    EXPECT_TRUE(GD().*c.Done);
    EXPECT_FALSE(tut->TutContentShowing());
    AdvanceReal(1);
    EXPECT_FALSE(own->IsOpen) << "the free use closes the panel";
    EXPECT_EQ(Time::timeScale(), 1) << "and the game runs again";
  }
  // The stage at which the chain was finished is kept too: 10, as given to StartVeteran.
  EXPECT_EQ(GD().DoneAngryTutStage, 10);
  EXPECT_EQ(GD().DoneDoubleRichTutStage, 10);
}

TEST_F(TutorialTest, TheLabChainResearchesAndSkipsForFreeThenHidesTheFreeSkip) {
  GameData gd = Veteran();
  gd.CurrentStage = 6;
  gd.HighestPlantLevel = 10;
  gd.LabResearch.Water = 10000;
  SeedRecord(gd);
  StartGame();
  AdvanceReal(0.5);
  Bind();
  // The chain is started directly, so the test does not depend on what normally triggers it.
  tut->ShowLabTut();
  EXPECT_EQ(StepId(), "LabTut1");
  TapStep();
  ASSERT_TRUE(ui->LabResearchPanel->IsOpen);
  EXPECT_EQ(StepId(), "LabTut2");
  LabResearchUIElement* manual = ui->LabResearchPanel->labManual;
  TapStep();
  // The second tap starts the research, which leaves it in its cooldown; the third step exists to
  // end that cooldown without payment.
  EXPECT_EQ(GD().LabResearch.Manual.State, LabResearchState::Cooldown);
  ASSERT_EQ(StepId(), "LabTut3");
  // The whole hierarchy is checked, so the button counts as visible only while its parents are
  // active too.
  EXPECT_TRUE(manual->btnSkipFree->gameObject().activeInHierarchy());
  TapStep();
  EXPECT_TRUE(GD().DoneLabTut);
  EXPECT_FALSE(tut->TutContentShowing());
  EXPECT_NE(GD().LabResearch.Manual.State, LabResearchState::Cooldown) << "skipped for free";
  EXPECT_FALSE(manual->btnSkipFree->gameObject().activeInHierarchy());
}

TEST_F(TutorialTest, ClosingAPanelOpenedAloneLeadsToTheAutomaticLabChain) {
  GameData gd = Veteran();
  gd.CurrentStage = 6;
  gd.HighestPlantLevel = 10;
  gd.LabResearch.Water = 10000;
  gd.LabResearch.Manual.Level = 3;  // the shop sells the level the automatic research asks for
  // The manual chain is marked as done, so the automatic one is next in line.
  gd.DoneLabTut = true;
  SeedRecord(gd);
  StartGame();
  AdvanceReal(0.5);
  Bind();
  ui->SettingPanel->OnOpen();
  AdvanceReal(0.2);
  // Opening the panel must not start the chain; closing it is what does.
  EXPECT_FALSE(tut->TutContentShowing());
  ui->SettingPanel->OnClose();
  AdvanceReal(0.5);
  ASSERT_EQ(StepId(), "LabAutoTut1");
  TapStep();
  TapStep();
  EXPECT_EQ(GD().LabResearch.Auto.State, LabResearchState::Cooldown);
  ASSERT_EQ(StepId(), "LabAutoTut3");
  TapStep();
  EXPECT_TRUE(GD().DoneLabAutoTut);
  EXPECT_NE(GD().LabResearch.Auto.State, LabResearchState::Cooldown) << "skipped for free";
  // This closes a panel opened alone once more, the same event that started the chain, and now the
  // done flag has to hold it back.
  ui->LabResearchPanel->OnClose();
  AdvanceReal(0.5);
  EXPECT_FALSE(tut->TutContentShowing()) << "once only";
}

TEST_F(TutorialTest, AChainDueWhileTheLoginCalendarIsOpenWaitsForItToClose) {
  StartVeteran(10);
  PanelUIController* calendar = ui->LoginRewardPanel;
  calendar->OnOpen();
  AdvanceReal(0.2);
  // The chain is asked for while the calendar is open. The request must be kept, not dropped,
  // because closing the calendar is all that happens before the first step appears.
  tut->ShowAngryTut();
  AdvanceReal(0.5);
  EXPECT_FALSE(tut->TutContentShowing()) << "the calendar is not covered";
  EXPECT_TRUE(calendar->IsOpen);
  calendar->OnClose();
  AdvanceReal(0.5);
  EXPECT_EQ(StepId(), "AngryTut1");
}

TEST_F(TutorialTest, TheDiscardStepLetsTheDragThroughAndUnlocksTheButtonsWhenDone) {
  GameData gd = Veteran();
  // All five levels differ, so nothing on the grid can be merged. Slot 1 holds the lowest, level
  // 2, and is the plant dragged to the trash below.
  for (auto [slot, level] : {std::pair{0, 4}, {1, 2}, {2, 3}, {3, 5}, {4, 6}})
    gd.GridPlant[static_cast<size_t>(slot)] = level;
  gd.HighestPlantLevel = 6;
  SeedRecord(gd);
  StartGame();
  AdvanceReal(0.5);
  field->DespawnEnemies();  // no stage result to pause the game under its panel
  field->CSpawnEnemy.Stop();
  Bind();
  // Nothing asks for the step here; it has to come up by itself within twenty seconds of play, and
  // the extra tenth clears the boundary.
  Advance(20.1);
  ASSERT_EQ(StepId(), "TrashTut");
  EXPECT_FALSE(tut->ImgShadow->raycastTarget);
  EXPECT_THAT(UnlockedMainButtons(), testing::IsEmpty());
  EXPECT_TRUE(tut->CurrentTut->TfHoleExtend->gameObject().activeSelf()) << "the plant to discard is ringed";
  Drag(ScreenOf(Slot(1)->transform()), ScreenOf(field->TrashGridPlant->transform()));
  AdvanceReal(0.5);
  EXPECT_TRUE(GD().DoneTrashTut);
  EXPECT_FALSE(tut->TutContentShowing());
  EXPECT_FALSE(tut->ShowingTrashTut);
  // The same list was empty during the step, so the shop button appearing in it shows that
  // finishing the step lifted the lock.
  EXPECT_THAT(UnlockedMainButtons(), testing::Contains("BtnShop"));
}

TEST_F(TutorialTest, TheBannerLiftsEveryStepItsHandAndItsTextByTheSameAmount) {
  StartVeteran(10);
  RectTransform* bar = ui->RtBottomUI;
  // Shows the same step afresh and returns where the step, the hand and the text landed. The chain
  // is finished first so that each call places them anew.
  auto show = [&] {
    tut->FinishChain();
    TutorialItem* step = tut->HardTutSetup(tut->Tutorials[0]);
    return std::array<Vector2, 3>{At(step->RectTransform), At(tut->RTHand), At(tut->RTText)};
  };
  const auto rest = show();
  AdsManager::Instance()->SetBottomBarHeight(-50);
  // The lift is measured from how far the bottom bar really moved, not taken from the height
  // passed in.
  const float lift = bar->anchoredPosition().y - tut->BottomBarRestY;
  // With no lift, the raised and resting positions would be equal and the comparison would prove
  // nothing.
  ASSERT_GT(lift, 0);
  const auto raised = show();
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(raised[i].x, rest[i].x);
    EXPECT_FLOAT_EQ(raised[i].y, rest[i].y + lift) << "part " << i;
  }
  ui->SettingPanel->OnOpen();
  // The banner is still up here, so the return to the resting positions comes from the open panel
  // alone.
  EXPECT_EQ(show(), rest) << "not while a panel is open";
}

TEST_F(TutorialTest, ABackslashNInAStepTextIsALineBreak) {
  StartVeteran(10);
  tut->HardTutSetup(tut->Tutorials[2]);
  EXPECT_EQ(tut->TxtTutText->text, "Drag one plant onto the other\nto merge them into a stronger plant!");
  // In the source, two backslashes and an n stand for the two characters a text table holds, and
  // the expected string has one real line break. The unknown key comes back as its own text, still
  // converted.
  EXPECT_EQ(TutorialController::StepText("NO_SUCH_KEY\\nSECOND"), "NO_SUCH_KEY\nSECOND")
      << "also in a key without a text";
}

}  // namespace
