// Pop-up panels: opening over each other and handing back, pausing, closing delays, self-close, every
// panel of the scene walked, the drone offer, the notice line and the floating number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/animator.h"
#include "engine/prefab.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "scenes/panels.h"
#include "tests/support/game_fixture.h"
#include "ui/achievement_item.h"
#include "ui/achievement_unlock_panel.h"
#include "ui/ads_free_gem_button_controller.h"
#include "ui/angry_panel.h"
#include "ui/auto_merge_panel.h"
#include "ui/booster_panel.h"
#include "ui/claim_lose_panel.h"
#include "ui/claim_unlock_plant_panel.h"
#include "ui/claim_win_panel.h"
#include "ui/daily_mission_item.h"
#include "ui/double_rich_panel.h"
#include "ui/drone_panel.h"
#include "ui/fast_gen_panel.h"
#include "ui/feedback_panel.h"
#include "ui/golden_plant_panel.h"
#include "ui/lab_research_panel.h"
#include "ui/lab_research_ui_element.h"
#include "ui/login_reward_panel.h"
#include "ui/map_item.h"
#include "ui/map_select_panel.h"
#include "ui/mission_panel.h"
#include "ui/money_tree_panel.h"
#include "ui/notice_ui.h"
#include "ui/offline_reward_panel.h"
#include "ui/panel_ui_controller.h"
#include "ui/rate_panel.h"
#include "ui/reward_panel.h"
#include "ui/setting_panel.h"
#include "ui/shop_panel.h"
#include "ui/shop_plant_item.h"
#include "ui/shop_ui_controller.h"
#include "ui/slow_down_panel.h"
#include "ui/text_gold.h"
#include "ui/tutorial_controller.h"
#include "ui/ui_controller.h"
#include "ui/unlock_slot_panel.h"
#include "ui/value_water_panel.h"

namespace {

// Starts a game from a veteran's record and gives the tests two kinds of panel: bare ones built by
// MakePanel for the opening and closing rules, and the scene's own from the registry. Opening a
// panel shows the shared pop-up layer and stops game time, so the tests move on with AdvanceReal.
// Hiding comes later than closing: IsOpen drops at once, while the object stays active until its
// closing animation is over.
class PanelTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SeedRecord(Veteran());
    StartGame();
    registry = UIController::Instance();
    // The helpers and tests below use the layer without checking it, so nothing may run without
    // it.
    ASSERT_NE(registry->GOPopUps, nullptr);
  }

  // A bare panel under the pop-up layer, hidden, closing through its animator unless told otherwise.
  PanelUIController* MakePanel(const std::string& name, bool animator = true) {
    GameObject* object = GameObject::Create(name, registry->GOPopUps);
    if (animator) {
      auto* anim = object->AddComponent<Animator>();
      // The panel plays these two states by name. The 0.3 s length is also the delay that OnClose
      // reports for a panel closing through its animator.
      anim->AddState("Panel Popup", 0.3f, false);
      anim->AddState("Panel Popdown", 0.3f, false);
    }
    // The animator is never handed over; the panel finds it on its own object and keeps it in
    // Anim.
    auto* panel = object->AddComponent<PanelUIController>();
    // Hidden only after its components are in place, so a test starts from the same state as a
    // closed panel of the scene.
    object->SetActive(false);
    return panel;
  }
  // Asks for the panel's own flag, so the answer does not depend on whether the layer above it is
  // shown.
  bool Shown(const PanelUIController* p) const { return p->gameObject().activeSelf(); }
  bool LayerShown() const { return registry->GOPopUps->activeSelf(); }

  UIController* registry = nullptr;  // the main screen keeps the panel registry
};

TEST_F(PanelTest, APanelOpenedOnTopHandsBackWhenItCloses) {
  PanelUIController* a = MakePanel("A");
  PanelUIController* b = MakePanel("B");
  a->OnOpen();
  EXPECT_EQ(registry->LastPanelOpen, a);
  EXPECT_TRUE(LayerShown());
  EXPECT_EQ(Time::timeScale(), 0);

  // B closes A without being asked. A keeps its object active for the 0.3 s of its animation, so
  // both panels are visible for a moment.
  b->OnOpen();
  EXPECT_FALSE(a->IsOpen);
  EXPECT_TRUE(Shown(a)) << "still playing its closing animation";
  // The 0.3 s animation plus a small margin. Real time is needed because the open panel holds the
  // time scale at 0.
  AdvanceReal(0.35);
  EXPECT_FALSE(Shown(a));
  EXPECT_TRUE(Shown(b));
  EXPECT_TRUE(LayerShown());
  EXPECT_EQ(Time::timeScale(), 0) << "B is still open";
  // While B is open this names the panel to go back to, not the one on top.
  EXPECT_EQ(registry->LastPanelOpen, a);

  // The return value is the time until the object is hidden. Closing B also opens A again, which
  // is why the layer and the pause outlast it.
  EXPECT_FLOAT_EQ(b->OnClose(false), 0.3f);
  AdvanceReal(0.35);
  EXPECT_FALSE(Shown(b));
  EXPECT_TRUE(a->IsOpen && Shown(a)) << "A is back";
  EXPECT_EQ(registry->LastPanelOpen, a);
  EXPECT_EQ(Time::timeScale(), 0);

  // No other panel waits behind A, so this close ends the chain: the layer goes and game time runs
  // again.
  a->OnClose();
  AdvanceReal(0.35);
  EXPECT_FALSE(Shown(a));
  EXPECT_FALSE(LayerShown());
  EXPECT_EQ(Time::timeScale(), 1) << "the last open panel is gone";
  // Each panel is listed once, in the order of first opening, although A was opened twice.
  EXPECT_EQ(registry->Panels, (std::vector<PanelUIController*>{a, b})) << "kept after closing";
}

TEST_F(PanelTest, TheRatingPanelIsNotReopened) {
  // Only the object's name sets this panel apart; its class is the same as B's. A panel called
  // "Rating" is left out when a closing panel looks for one to hand back to.
  PanelUIController* rating = MakePanel("Rating");
  PanelUIController* b = MakePanel("B", /*animator=*/false);
  rating->OnOpen();
  b->OnOpen();
  AdvanceReal(0.35);
  // Without an animator the delay is 0, so the panel and the layer are checked with no time
  // passing in between.
  EXPECT_EQ(b->OnClose(false), 0) << "no animation: hidden at once";
  EXPECT_FALSE(Shown(b));
  EXPECT_FALSE(rating->IsOpen || Shown(rating));
  EXPECT_FALSE(LayerShown());
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(PanelTest, TheClosingDelayFollowsTheFrameAndTheAnimator) {
  // A skeleton frame that shows its end decides the delay, 0.2 s, even when an animator is
  // present. Otherwise the animator gives 0.3 s, and with neither the panel is hidden at once.
  struct Case {
    bool ske, skeShowEnd, animator;
    float delay;
  } cases[] = {
      {true, true, true, 0.2f},
      {true, false, true, 0.3f},
      {false, true, true, 0.3f},
      {false, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ske " << c.ske << " showEnd " << c.skeShowEnd << " anim "
                                    << c.animator);
    PanelUIController* p = MakePanel("P", c.animator);
    if (c.ske) {
      p->Ske = GameObject::Create("Frame", &p->gameObject())->AddComponent<SkeletonAnimation>();
      // The panel plays "end" on its frame when it closes, so the test needs a skeleton that has
      // an animation of that name; the trash can's does.
      p->Ske->skeletonDataAsset = engine->GetService<AnimationSystem>().LoadSkeleton("animations/trash");
    }
    p->SkeShowEnd = c.skeShowEnd;
    p->OnOpen();
    EXPECT_FLOAT_EQ(p->OnClose(false), c.delay);
    // Checks that the delay and the animation come from the same source: the skeleton where it
    // wins, else the animator.
    if (c.ske && c.skeShowEnd) {
      EXPECT_EQ(p->Ske->AnimationName(), "end");
    } else if (c.animator) {
      EXPECT_TRUE(p->Anim->IsInState("Panel Popdown"));
    }
    AdvanceReal(c.delay - 0.05);
    // For the 0.2 s frame this looks at 0.15 s, still shown, and again at 0.25 s, hidden. The case
    // without a delay is hidden at both looks.
    EXPECT_EQ(Shown(p), c.delay > 0);
    AdvanceReal(0.1);
    EXPECT_FALSE(Shown(p));
    EXPECT_EQ(Time::timeScale(), 1);
  }
}

TEST_F(PanelTest, APanelReopenedWhileClosingStaysOpen) {
  PanelUIController* a = MakePanel("A");
  a->OnOpen();
  a->OnClose();
  // Well inside the 0.3 s closing animation, so a hide is still pending when the panel is opened
  // again.
  AdvanceReal(0.1);
  a->OnOpen();
  // Runs 0.6 s past the close, twice as long as the pending hide needed. If that hide still took
  // effect, the panel would vanish and game time would start while IsOpen was true.
  AdvanceReal(0.5);
  EXPECT_TRUE(a->IsOpen);
  EXPECT_TRUE(Shown(a)) << "the earlier close must not hide it";
  EXPECT_TRUE(LayerShown());
  EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(PanelTest, TheSelfCloseCountsDownOnRealTime) {
  PanelUIController* p = MakePanel("P");
  p->TxtTimeLeftClose = GameObject::Create("TxtTime", &p->gameObject())->AddComponent<Text>();
  // Both flags are needed for the countdown; the test after this one shows that
  // StartCloseFromStart alone does nothing.
  p->AutoCloseBase = p->StartCloseFromStart = true;
  p->TimeClose = 3;
  p->OnOpen();
  EXPECT_EQ(p->TxtTimeLeftClose->text, "3");
  // The extra hundredth puts this look and the next two just past a whole second, at 1.01, 2.01
  // and 3.01 s, so rounding at the tick cannot change the result.
  AdvanceReal(1.01);
  EXPECT_EQ(p->TxtTimeLeftClose->text, "2");
  AdvanceReal(1);
  EXPECT_EQ(p->TxtTimeLeftClose->text, "1");
  EXPECT_TRUE(p->IsOpen);
  AdvanceReal(1);
  EXPECT_FALSE(p->IsOpen) << "closing after three seconds";
  // The countdown only begins the close. The object goes after the usual animation.
  AdvanceReal(0.35);
  EXPECT_FALSE(Shown(p));
}

TEST_F(PanelTest, ANonPositiveCountdownClosesAtOnceWithoutANumber) {
  // Zero and below take the same path: OnOpen closes the panel before it returns, and the label is
  // left empty, not showing "0" or "-2".
  for (int timeClose : {0, -2}) {
    PanelUIController* p = MakePanel("P");
    p->TxtTimeLeftClose = GameObject::Create("TxtTime", &p->gameObject())->AddComponent<Text>();
    p->AutoCloseBase = p->StartCloseFromStart = true;
    p->TimeClose = timeClose;
    p->OnOpen();
    EXPECT_FALSE(p->IsOpen) << timeClose;
    EXPECT_EQ(p->TxtTimeLeftClose->text, "");
    // Lets the closing animation finish before the next panel opens.
    AdvanceReal(0.35);
  }
  PanelUIController* p = MakePanel("NoAuto");
  p->StartCloseFromStart = true;  // without AutoCloseBase there is no countdown
  p->OnOpen();
  AdvanceReal(2);
  EXPECT_TRUE(p->IsOpen);
}

// Takes the panels one after another, and each must be closed and hidden again before the next
// opens. The blocks after the close are not chained with else, so a panel also passes through the
// block of any base class it has.
TEST_F(PanelTest, EveryPanelOpensShowsItsContentAndCloses) {
  // With an empty list the loop would check nothing and the test would pass.
  ASSERT_FALSE(registry->AllPanels.empty());
  EXPECT_FALSE(LayerShown()) << "hidden from the start";
  for (PanelUIController* p : registry->AllPanels) {
    ASSERT_NE(p, nullptr);
    SCOPED_TRACE(p->gameObject().name());
    EXPECT_FALSE(Shown(p));
    EXPECT_EQ(p->gameObject().parent(), registry->GOPopUps);

    p->OnOpen();
    // One frame runs so that the panel is updated once before its texts are read.
    Frames(1);
    EXPECT_TRUE(p->gameObject().activeInHierarchy());
    EXPECT_EQ(Time::timeScale(), 0);
    std::vector<Text*> texts;
    // Collects the labels at any depth below the panel. A single one with text is enough.
    p->gameObject().GetComponentsInChildren(texts);
    bool content = false;
    for (Text* t : texts) content |= !t->text.empty();
    EXPECT_TRUE(content) << "some text on show";
    ASSERT_TRUE(p->Anim || p->Ske) << "closes with an animation";

    // OnClose reports how long this panel takes, so the wait fits both skeleton frames and
    // animators without a fixed number.
    float delay = p->OnClose(false);
    if (p->Ske && p->SkeShowEnd) {
      EXPECT_EQ(p->Ske->AnimationName(), "end");
    } else {
      EXPECT_TRUE(p->Anim->IsInState("Panel Popdown"));
    }
    AdvanceReal(delay + 0.05);
    EXPECT_FALSE(Shown(p));
    // Game time running again also shows that the close did not bring back a panel opened earlier
    // in the walk.
    EXPECT_EQ(Time::timeScale(), 1);

    if (auto* claim = dynamic_cast<ClaimRewardPanel*>(p)) {
      // The fields have different types, so they are gathered as untyped pointers for one null
      // check. A failure is reported under the panel's name from SCOPED_TRACE, without the field's
      // name.
      const std::vector<const void*> refs{claim->TxtGold, claim->BtnClaim, claim->TxtCloseTime,
                                          claim->AnimShowBtnClaim};
      for (const void* ref : refs) EXPECT_NE(ref, nullptr);
    }
    if (auto* win = dynamic_cast<ClaimWinPanel*>(p)) {
      // Compares the walked panel with the registry's field, so an empty field or a second panel
      // of the same type in the list fails here.
      EXPECT_EQ(registry->ClaimWinPanel, win);
      std::vector<const void*> refs{win->BtnWatch, win->TxtWatch, win->TxtClaimTime, win->TxtWater,
                                    win->TxtKey,   win->PrgKey,   win->GOKey,        win->ImgMapUnlock};
      for (size_t i = 0; i < ClaimWinPanel::kMilestones; ++i) {
        refs.insert(refs.end(), {win->TxtKeyLevel[i], win->GOTickKey[i], win->TfChapterProgress[i]});
        // The boxes lie between milestones, so there is one fewer of them; five milestones would
        // have four. The last index must not be read from the box array.
        if (i + 1 < ClaimWinPanel::kMilestones) refs.push_back(win->GOSkeBoxKey[i]);
      }
      for (const void* ref : refs) EXPECT_NE(ref, nullptr);
    }
    if (auto* lose = dynamic_cast<ClaimLosePanel*>(p)) {
      EXPECT_EQ(registry->ClaimLosePanel, lose);
      const std::vector<const void*> refs{lose->TxtQty,     lose->GOBoost,        lose->GOBHave,
                                          lose->GOBWatch,   lose->GOBGem,         lose->GOBtnSkip,
                                          lose->TxtStage,   lose->GOReward,       lose->TxtBestTotalDamaqge,
                                          lose->SkeNewBest, lose->TxtTotalDamaqge};
      for (const void* ref : refs) EXPECT_NE(ref, nullptr);
    }
    if (auto* plant = dynamic_cast<ClaimUnlockPlantPanel*>(p)) {
      EXPECT_EQ(registry->ClaimUnlockPlantPanel, plant);
      const std::vector<const void*> refs{plant->SkePlant, plant->TxtLevel, plant->TxtGem, plant->BtnWatch,
                                          plant->TxtWatch};
      for (const void* ref : refs) EXPECT_NE(ref, nullptr);
    }
    if (auto* list = dynamic_cast<RewardPanel*>(p)) {
      EXPECT_EQ(registry->RewardPanel, list);
      // The five reward kinds each have an object to show or hide and a text for the amount, and
      // both halves of each pair must be linked.
      const std::vector<const void*> refs{list->TxtTitle, list->GOAB,  list->TxtAB,  list->GOFG,
                                          list->TxtFG,    list->GOAM,  list->TxtAM,  list->GODR,
                                          list->TxtDR,    list->GOGem, list->TxtGem, list->BtnClaim};
      for (const void* ref : refs) EXPECT_NE(ref, nullptr);
    }
    if (auto* shop = dynamic_cast<ShopUIController*>(p)) {
      EXPECT_EQ(registry->ShopUIController, shop);
      // The size is checked first because a short or empty list would slip through the loop below.
      // As an ASSERT it ends the whole walk, so the panels after the shop are not visited when it
      // fails.
      ASSERT_EQ(shop->ShopPlantItems.size(), 70u);
      for (const ShopPlantItem* row : shop->ShopPlantItems) {
        const std::vector<const void*> refs{
            row->rt,          row->TxtLevel,    row->TxtSkill,     row->TxtPrice,           row->TxtDamage,
            row->TxtFirerate, row->TxtPriceGem, row->ImgIconPlant, row->ImgIconPlantUnlock, row->BtnBuy,
            row->BtnBuyGem,   row->BtnBuyVideo, row->BtnOpenLab,   row->goGraphic,          row->anchor,
            row->MtGrey};
        for (const void* ref : refs) EXPECT_NE(ref, nullptr);
      }
    }
    if (auto* gems = dynamic_cast<ShopPanel*>(p)) {
      EXPECT_EQ(registry->ShopPanel, gems);
      EXPECT_NE(gems->BtnGemWatch, nullptr);
      EXPECT_NE(gems->Handler, nullptr);
    }
    if (auto* slot = dynamic_cast<UnlockSlotPanel*>(p)) {
      EXPECT_EQ(registry->UnlockSlotPanel, slot);
      const std::vector<const void*> refs{slot->ImgProcess,      slot->TxtTimeLeft, slot->TxtGem,
                                          slot->TxtMinute,       slot->TxtGold,     slot->TxtGemUnlockNow,
                                          slot->TxtTotalTime,    slot->GOUnlock,    slot->GOReduce,
                                          slot->GOFirstSlot,     slot->BtnGold,     slot->TfBtnGemReduce,
                                          slot->TfBtnWatchReduce};
      for (const void* ref : refs) EXPECT_NE(ref, nullptr);
    }
    if (auto* maps = dynamic_cast<MapSelectPanel*>(p)) {
      EXPECT_EQ(registry->MapSelectPanel, maps);
      // Not const, unlike most of the lists here, because the milestones and the map items add to
      // it.
      std::vector<const void*> refs{maps->srev,   maps->GOKeyProgress,  maps->TxtMapName,   maps->TxtKey,
                                    maps->PrgKey, maps->ImgMapToUnlock, maps->ImgMapUnlock, maps->GObtnGo};
      for (size_t j = 0; j < MapSelectPanel::kMilestones; ++j) {
        refs.insert(refs.end(), {maps->TxtKeyLevel[j], maps->GOTickKey[j], maps->TfChapterProgress[j]});
        if (j + 1 < MapSelectPanel::kMilestones) refs.push_back(maps->SkeBoxKey[j]);
      }
      for (const MapItem* item : maps->Maps)
        refs.insert(refs.end(),
                    {item->Rect, item->CG, item->ImgMap, item->SkeMap, item->GOLock, item->Panel});
      for (const void* ref : refs) EXPECT_NE(ref, nullptr);
      // The two lists run side by side, with one entry in SrMaps for each map.
      EXPECT_EQ(maps->SrMaps.size(), maps->Maps.size());
    }
    if (auto* settings = dynamic_cast<SettingPanel*>(p)) {
      EXPECT_EQ(registry->SettingPanel, settings);
      const std::vector<const void*> refs{settings->TBSFX,  settings->TBBGM,       settings->TBVIB,
                                          settings->TxtVer, settings->TxtDeviceID, settings->BtnCheckUpdate};
      for (const void* ref : refs) EXPECT_NE(ref, nullptr);
      // Text and not a pointer, so it is tested for content apart from the links above.
      EXPECT_FALSE(settings->EMAIL_ADDRESS.empty());
    }
    if (auto* lab = dynamic_cast<LabResearchPanel*>(p)) {
      EXPECT_EQ(registry->LabResearchPanel, lab);
      std::vector<const void*> refs{lab->labAuto, lab->labManual, lab->txtWater,
                                    lab->txtGem,  lab->imgPlant,  lab->txtPlantLevel};
      for (const LabResearchUIElement* e : {lab->labAuto, lab->labManual}) {
        // A missing element is already in the list and fails in the loop below. Skipping it here
        // only keeps its fields from being read through null.
        if (!e) continue;
        refs.insert(refs.end(), {e->research, e->cooldown, e->maxLevel, e->txtWaterNeed, e->txtPlantLevelNeed,
                                 e->txtTimeResearch, e->btnResearch, e->imgProcessCooldown,
                                 e->txtTimeCooldown, e->txtGemNeed, e->btnSkip, e->btnWatch, e->btnSkipFree,
                                 e->imgPlant, e->txtPlantLevel, e->skeEffectUpgrade, e->txtDes});
      }
      for (const void* ref : refs) EXPECT_NE(ref, nullptr);
    }
    if (auto* missions = dynamic_cast<MissionPanel*>(p)) {
      EXPECT_EQ(registry->MissionPanel, missions);
      std::vector<const void*> refs{missions->TabAnim,          missions->GOTabDailyMission,
                                    missions->GOTabAchievement, missions->GOAllQuestFinished,
                                    missions->SrMission,        missions->SrAchievement,
                                    missions->BtnTabMission,    missions->BtnTabAchie,
                                    missions->GONotiTabMission, missions->GONotiTabAchie};
      // Each list's size is checked as well as its rows, since a missing row would leave no null
      // behind to find.
      EXPECT_EQ(missions->DailyMissions.size(), 5u);
      for (const DailyMissionItem* row : missions->DailyMissions)
        refs.insert(refs.end(), {row->ImgRewardIcon, row->TxtRewardQty, row->TxtName, row->ImgProcess,
                                 row->TxtProcess, row->BtnGo, row->BtnClaim, row->GOClear, row->GOTextClaim});
      EXPECT_EQ(missions->Achievements.size(), 8u) << "three plant tracks and five kinds";
      for (const AchievementItem* row : missions->Achievements) {
        refs.insert(refs.end(), {row->Anim, row->TxtName, row->TxtRewardQty, row->TxtProgress,
                                 row->ImgProgress, row->BtnClaim, row->BtnGo, row->ImgIconAchievement});
        // Both star arrays are read with the index of the first, so StarOn must be at least as
        // long as Star.
        for (size_t i = 0; i < row->Star.size(); ++i) refs.insert(refs.end(), {row->Star[i], row->StarOn[i]});
      }
      for (const void* ref : refs) EXPECT_NE(ref, nullptr);
    }
    if (auto* login = dynamic_cast<LoginRewardPanel*>(p)) {
      EXPECT_EQ(registry->LoginRewardPanel, login);
      std::vector<const void*> refs{
          login->ImgBGDay7,      login->Txt30Days,   login->Prg30Days,    login->GORewardPanel,
          login->GORwAngry,      login->GORwFastGen, login->GORwX2,       login->GORwAutoMerge,
          login->GORwGem,        login->TxtRwAngry,  login->TxtRwFastGen, login->TxtRwX2,
          login->TxtRwAutoMerge, login->TxtRwGem,    login->BtnClaim,     login->BtnClaimX2};
      for (size_t i = 0; i < 6; ++i)
        refs.insert(refs.end(), {login->TxtDay16Qty[i], login->ImgDay16[i], login->ImgBGDay16[i]});
      // The Day7 fields and the 30Days fields have nothing in common here but their length of
      // four, which lets one loop cover both.
      for (size_t i = 0; i < 4; ++i)
        refs.insert(refs.end(), {login->TxtDay7Qty[i], login->ImgDay7[i], login->GOTick30Days[i],
                                 login->Ske30Days[i], login->Btn30Days[i]});
      for (size_t i = 0; i < 7; ++i)
        refs.insert(refs.end(), {login->GOTick7Days[i], login->Btn7Days[i], login->Anim7Days[i]});
      for (const void* ref : refs) EXPECT_NE(ref, nullptr);
    }
    if (auto* popUp = dynamic_cast<AchievementUnlockPanel*>(p)) {
      EXPECT_EQ(registry->AchievementUnlockPanel, popUp);
      for (const void* ref :
           std::vector<const void*>{popUp->TxtAchieTitle, popUp->TxtAchieDes, popUp->ImgIcon})
        EXPECT_NE(ref, nullptr);
      // The icons are counted only; their content is not looked at.
      EXPECT_EQ(popUp->SprIcon.size(), 6u);
    }
    if (auto* booster = dynamic_cast<BoosterPanel*>(p)) {
      const std::vector<const void*> refs{booster->ImgProcess, booster->TxtTimeLeft, booster->Free,
                                          booster->NotFree,    booster->GOEffectUse, booster->TxtUnlock,
                                          booster->TxtAddTime, booster->BtnWatch,    booster->BtnBuy,
                                          booster->BtnClose};
      for (const void* ref : refs) EXPECT_NE(ref, nullptr);
      // One block serves four panels, so it asks whether this is one of the four that the registry
      // knows. A fifth panel of this base class would fail until it is added here.
      const bool listed = booster == registry->AngryPanel || booster == registry->DoubleRichPanel ||
                          booster == registry->AutoMergePanel || booster == registry->SlowDownPanel;
      EXPECT_TRUE(listed);
      // Comparing two truth values checks both directions: the slow-down panel must have no ads
      // controller, and the other three must have one.
      EXPECT_EQ(booster->AdsButtonController == nullptr, booster == registry->SlowDownPanel);
    }
    // Has a block of its own because this panel is not among the four accepted above, so it cannot
    // share their base class.
    if (auto* fast = dynamic_cast<FastGenPanel*>(p)) {
      EXPECT_EQ(registry->FastGenPanel, fast);
      const std::vector<const void*> refs{
          fast->ImgProcess,  fast->TxtTimeLeft, fast->NotFree,    fast->BtnFree,
          fast->GOEffectUse, fast->TxtUnlock,   fast->TxtAddTime, fast->AdsButtonController,
          fast->BtnWatch,    fast->BtnBuy,      fast->BtnClose};
      for (const void* ref : refs) EXPECT_NE(ref, nullptr);
    }
    if (auto* offline = dynamic_cast<OfflineRewardPanel*>(p)) {
      EXPECT_EQ(registry->OfflineRewardPanel, offline);
      const std::vector<const void*> refs{offline->AdsButtonController, offline->TxtX2, offline->TxtX3,
                                          offline->BtnX2, offline->BtnX3};
      for (const void* ref : refs) EXPECT_NE(ref, nullptr);
    }
    if (auto* tree = dynamic_cast<MoneyTreePanel*>(p)) {
      EXPECT_EQ(registry->MoneyTreePanel, tree);
      const std::vector<const void*> refs{tree->TxtCoin, tree->GemWatch, tree->BtnWatchGold, tree->BtnClose};
      for (const void* ref : refs) EXPECT_NE(ref, nullptr);
      // A missing controller was reported just above; the guard keeps the walk going to the
      // remaining panels.
      if (tree->GemWatch) {
        // The flag marks this controller as the tree's, whose gem videos are counted apart from
        // the shop's.
        EXPECT_TRUE(tree->GemWatch->InMoneyTree);
        EXPECT_NE(tree->GemWatch->BtnWatch, nullptr);
        EXPECT_NE(tree->GemWatch->TxtTime, nullptr);
      }
    }
    if (auto* golden = dynamic_cast<GoldenPlantPanel*>(p)) {
      EXPECT_EQ(registry->GoldenPlantPanel, golden);
      const std::vector<const void*> refs{golden->SkePlant1,    golden->TxtLevel1,    golden->TxtDmg1,
                                          golden->TxtFirerate1, golden->SkePlant2,    golden->TxtLevel2,
                                          golden->TxtDmg2,      golden->TxtFirerate2, golden->TxtGemPrice,
                                          golden->TfBtnGem,     golden->GOBtnWatch,   golden->BtnClaim,
                                          golden->BtnClose};
      for (const void* ref : refs) EXPECT_NE(ref, nullptr);
      // Zero is where the button goes when no video is offered, so a starting place of zero would
      // make the two layouts look alike.
      EXPECT_NE(golden->StartPosBtnGem, 0) << "the gem button moves aside for the video";
    }
    if (auto* rate = dynamic_cast<RatePanel*>(p)) {
      EXPECT_EQ(registry->RatePanel, rate);
      EXPECT_EQ(rate->gameObject().name(), "Rating") << "the framework never hands back to it by this name";
      const std::vector<const void*> refs{rate->BtnRate, rate->BtnFeedback, rate->BtnClose,
                                          rate->FeedbackPanel};
      for (const void* ref : refs) EXPECT_NE(ref, nullptr);
    }
    if (auto* feedback = dynamic_cast<FeedbackPanel*>(p)) {
      EXPECT_EQ(registry->FeedbackPanel, feedback);
      EXPECT_NE(feedback->BtnSend, nullptr);
      EXPECT_NE(feedback->BtnClose, nullptr);
      EXPECT_FALSE(feedback->EMAIL_ADDRESS.empty());
    }
    if (auto* drone = dynamic_cast<DronePanel*>(p)) {
      EXPECT_EQ(registry->DronePanel, drone);
      const std::vector<const void*> refs{drone->BtnGem, drone->BtnVideo, drone->BtnClose, drone->TxtPrice};
      for (const void* ref : refs) EXPECT_NE(ref, nullptr);
    }
  }
}

// Adds a plant count to the panel fixture, because buying from the drone is judged by how many
// slots fill up and how many plants are left waiting.
class DronePanelTest : public PanelTest {
 protected:
  int Plants() {
    int n = 0;
    // Looks at all twelve slots, locked ones included, and each filled slot adds one.
    for (int i = 0; i < 12; ++i) n += Slot(i)->CurrentPlant() != nullptr;
    return n;
  }
  DronePanel* Drone() { return registry->DronePanel; }
};

TEST_F(DronePanelTest, TheBackKeyClosesTheOpenPanelAsItsCloseButtonWould) {
  EXPECT_FALSE(registry->CloseTopPanel()) << "nothing to close on the main screen";
  // Set as if the drone had been flying for a while, so that the reset caused by the close can be
  // seen.
  field->TimeShowDrone = 30, field->ShowDrone = true;
  Drone()->OnOpen();
  ASSERT_TRUE(Drone()->IsOpen);
  // Returns true because it closed something. It must go through the drone panel's own closing
  // code, or the drone's timer and flag would keep their values.
  EXPECT_TRUE(registry->CloseTopPanel());
  EXPECT_FALSE(field->ShowDrone) << "the drone comes back 25 s later, as after the close button";
  EXPECT_EQ(field->TimeShowDrone, 0);
  AdvanceReal(0.5);
  EXPECT_FALSE(Shown(Drone()));
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(DronePanelTest, GemsBuyFourPlantsAndWhatDoesNotFitWaits) {
  // Takes up slots so that the four bought plants cannot all fit.
  for (int i = 0; i < 3; ++i) field->AddPlant(PlantShowUpType::Straight, 9, i, false);
  const int before = Plants();
  const int free = GD().SlotUnlockedCount - before;
  // Both limits matter: with no free slot nothing would be placed, and with four or more nothing
  // would wait. With one free slot, one plant is placed and three are kept in DronePlantBought.
  ASSERT_GT(free, 0);
  ASSERT_LT(free, DronePanel::kPlants);
  store->SetGem(2);
  field->TimeShowDrone = 30, field->ShowDrone = true;
  Drone()->OnOpen();
  EXPECT_EQ(Drone()->BtnVideo->gameObject().activeSelf(), AdsManager::Instance()->IsReady())
      << "the video button shows with a ready ad";

  Drone()->OnBuyGem();
  EXPECT_TRUE(Drone()->IsOpen) << "two gems buy nothing";
  EXPECT_EQ(store->Gem(), 2);

  // The price is three gems, so 2 were too few and 5 leave 2. The panel is still open from the
  // refused try and counts the gems anew.
  store->SetGem(5);
  Drone()->OnBuyGem();
  EXPECT_EQ(store->Gem(), 2);
  EXPECT_FALSE(Drone()->IsOpen);
  EXPECT_EQ(Plants(), before + free);
  EXPECT_EQ(GD().DronePlantBought, DronePanel::kPlants - free);
  // A purchase resets the drone just as closing the panel does.
  EXPECT_EQ(field->TimeShowDrone, 0);
  EXPECT_FALSE(field->ShowDrone);
  AdvanceReal(0.35);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(DronePanelTest, OpensNotDuringATutorialAndCountsAVideoAtTheDailyLimit) {
  GameObject* tut = GameObject::Create("TutContent");
  // The created object is active, which is all that OnOpen looks for before it refuses. Switching
  // it off below lifts the block.
  TutorialController::Instance()->TutContent = tut;
  Drone()->OnOpen();
  EXPECT_FALSE(Drone()->IsOpen);
  tut->SetActive(false);

  // The count starts exactly at the limit, so opening the panel takes it one past. No video can be
  // shown from there, and asking for one leaves the panel open.
  GD().AdsShowCount = GamePlayResource::Instance()->AdsConfig.MaxAdsShow;
  Drone()->OnOpen();
  EXPECT_TRUE(Drone()->IsOpen);
  EXPECT_EQ(GD().AdsShowCount, GamePlayResource::Instance()->AdsConfig.MaxAdsShow + 1);
  Drone()->OnBuyVideo();
  EXPECT_TRUE(Drone()->IsOpen) << "no video was shown";
}

TEST_F(PanelTest, ANoticeShowsItsTextAndANewOneGetsItsFullTime) {
  NoticeUI* notice = NoticeUI::Instance();
  ASSERT_NE(notice->GOContent, nullptr);
  // An open panel stops game time, and notices appear over panels, so their timer has to run on
  // real time.
  Time::SetTimeScale(0);  // works while the game is paused
  notice->ShowNotice("Not enough gold!");
  EXPECT_EQ(notice->TxtContent->text, "Not enough gold!");
  EXPECT_EQ(notice->LastNotice, "Not enough gold!");
  EXPECT_TRUE(notice->GOContent->activeInHierarchy());
  AdvanceReal(1);
  notice->ShowNotice("Not enough space!");
  EXPECT_EQ(notice->TxtContent->text, "Not enough space!");
  // Now 2 s after the first notice and 1 s after the second. A hide still pending from the first
  // would have struck by now.
  AdvanceReal(1);
  EXPECT_TRUE(notice->GOContent->activeSelf()) << "the first hide does not cut the second short";
  // The second notice has then had 1.55 s, just more than its full time.
  AdvanceReal(0.55);
  EXPECT_FALSE(notice->GOContent->activeSelf());
}

TEST_F(PanelTest, TheFloatingNumberShowsGoldOrDamage) {
  // The icon decides between gold and damage. Gold has a plus sign, size 60 and one colour whether
  // critical or not, and adds " x2" while double rich runs, without doubling the number. Damage
  // has a minus sign and size 50, turns orange on a critical hit and ignores double rich.
  struct Case {
    double value;
    bool showIcon, crit, doubleRich;
    const char* text;
    float fontSize;
    Color color;
  } cases[] = {
      {100, true, false, true, "+100 x2", 60, Color::FromRgb(0xE1EB4C)},
      {100, true, true, false, "+100", 60, Color::FromRgb(0xE1EB4C)},
      {1500, false, true, true, "-1.50 K", 50, Color::FromRgb(0xFF874C)},
      {7, false, false, false, "-7", 50, Color::white()},
  };
  // One object goes through all the cases, so SetText must set the sign, size, colour and icon
  // every time. Anything left from the case before would show up here.
  GameObject* object = PanelsScene::TextGoldPrefab().Instantiate();
  auto* gold = object->GetComponent<TextGold>();
  ASSERT_TRUE(gold && gold->IconGold && gold->TxtGold);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The double state is not an argument; SetText reads it from the game data, so it has to be
    // set first.
    GD().DoubleRiching = c.doubleRich;
    gold->SetText(c.value, c.showIcon, c.crit);
    EXPECT_EQ(gold->TxtGold->text, c.text);
    EXPECT_EQ(gold->TxtGold->fontSize, c.fontSize);
    EXPECT_EQ(gold->TxtGold->color, c.color);
    EXPECT_EQ(gold->IconGold->activeSelf(), c.showIcon);
  }
}

}  // namespace
