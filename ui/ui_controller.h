// The main screen. Its screen arrives with its own change; the calls the rest of the game makes into it
// are here already and show nothing until then.
#pragma once

#include "engine/log.h"
#include "player/data_manager.h"
#include "shell/singleton.h"
#include "tables/achievement_data.h"

class Canvas;
class GameObject;
class GridPlantController;

class UIController : public SingletonCore<UIController> {
 public:
  void StartUI() {}
  void OnUpdateBtnAddPlant() {}
  void CheckNotiButtons(AchievementRequest /*request*/) {}
  // The missions button's notice dot.
  void ShowMissionNotice(bool /*show*/) {}
  // Sets the main screen's daily-mission row up again with its current mission.
  void RefreshDailyMissionItem() {}
  // The slot unlock panel takes the gold and starts the timer; until it exists the request is logged.
  void OpenUnlockSlotPanel(int slotId) { Debug::Log("Unlock slot panel requested for slot " + std::to_string(slotId)); }

  // ---- fight ----
  ::Canvas* Canvas = nullptr;  // the main canvas: bullets and floating texts live under it when set
  std::string TxtStageCurrent, TxtStageBefore, TxtStageAfter, TxtWave;  // what the stage labels show
  void SetStageTimeline() {}
  bool AnimSuccessShown = false, AnimDefeatShown = false;  // the wave banners
  void PlayWarningBoss(std::string_view animation) { Debug::Log("Boss warning " + std::string(animation)); }
  void CheckButtons() {}
  bool ShowingBtn = false;  // the booster-button highlight
  void ShowBtn() { ShowingBtn = true; }
  void StopShowBtn() { ShowingBtn = false; }
  void PlayCloud(std::string_view /*animation*/) {}
  void GenerateBGChapter() {}
  bool MissionPanelOpen() const { return false; }
  // Gold earned at a place on the field; the fly-in effect arrives with the screen.
  void AddGold(double amount, Vector3 /*at*/, bool /*show*/, bool /*spawn*/, Vector3 /*txt*/) {
    AddGold(amount);
  }
  // ---- end fight ----

  // ---- handling ----
  // The hint hand moving between two slots; remembered so the main screen can draw it.
  void ShowHand(GridPlantController* from, GridPlantController* to) {
    HandFrom = from;
    HandTo = to;
  }
  void CancelShowHand() { HandFrom = HandTo = nullptr; }
  GridPlantController* HandFrom = nullptr;
  GridPlantController* HandTo = nullptr;
  GameObject* GOHandTapQuickBuy = nullptr;  // the quick-buy hint hand
  GameObject* GOPopUps = nullptr;           // the pop-up layer
  bool QuickBuyInteractable() const { return true; }
  // Generation progress, 0 to 1, of the current period.
  void SetProcessFastGen(float fraction) { ProcessFastGen = fraction; }
  float ProcessFastGen = 0;
  void UpdateFastGenBtn() {}
  // Fast generation's countdown text, "mm:ss"; the main screen shows it.
  std::string TxtFastGenTimeLeft;
  float PrgFastGenActive = 0;  // the ring's fill
  bool FastGenActiveLook = false;  // ring and time shown, icon and button text hidden
  // The fast-generation panel's "mm:ss" and its bar width (at most 690).
  std::string FastGenPanelTimeLeft;
  float FastGenPanelBarWidth = 0;
  void ShowDrone() { Debug::Log("Drone flies over"); }
  void AddGold(double amount) { dm()->SetGold(dm()->Gold() + amount); }
  // ---- end handling ----
};
