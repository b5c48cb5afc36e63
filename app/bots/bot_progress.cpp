// The bot's moves on the progress screens: research when there is water, claim what is done, collect the
// daily gift; all by taps on what the screen shows.
#include <vector>

#include "ads/ads_manager.h"
#include "app/bots/greedy_bot.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "player/data_manager.h"
#include "tables/game_play_resource.h"
#include "ui/achievement_item.h"
#include "ui/achievement_unlock_panel.h"
#include "ui/daily_mission_item.h"
#include "ui/lab_research_panel.h"
#include "ui/lab_research_ui_element.h"
#include "ui/login_reward_panel.h"
#include "ui/mission_panel.h"
#include "ui/ui_controller.h"
#include "ui/value_water_panel.h"

namespace {
// Tests the whole parent chain, so an active object under a hidden parent does not count as shown.
// Null counts as hidden.
bool Shown(const GameObject* object) {
  return object && object->activeInHierarchy();
}
// May return null when the panel has no such child or the child has no button. Callers pass the
// result straight to TapButton, which turns null into false.
Button* CloseOf(const PanelUIController* panel) {
  Transform* close = panel->gameObject().transform().Find("BtnClose");
  return close ? close->gameObject().GetComponent<Button>() : nullptr;
}
// A research the player could start now on this track: its condition met and its water at hand.
bool CanResearch(const DataManager& store, const LabResearchSingleDatabase& table,
                 const LabResearchPlayerSingleData& track, int reached) {
  // Level is the index of the next research step, so a level equal to the table's size means there
  // is no step left. This also keeps the lookups below to steps that have a time entry.
  if (track.State != LabResearchState::Waiting || track.Level >= static_cast<int>(table.timeNeed.size()))
    return false;
  // The table's condition is one higher than the level it is compared with: a condition of 10 is
  // met once `reached` is 9.
  return reached >= LabResearchUIElement::AtLevel(table.conditionLevel, track.Level) - 1 &&
         store.Water() >= LabResearchUIElement::AtLevel(table.waterNeed, track.Level);
}
}  // namespace

bool GreedyBot::TryProgress() {
  UIController* ui = uic();
  const DataManager& store = *dm();
  const LabResearchDatabase& lab = gpr()->LabResearchDatabase;
  const LabResearchPlayerData& research = store.GD.LabResearch;
  // The two tracks measure progress differently: the manual one by the highest plant level, the
  // automatic one by the shop's plant level.
  const bool startable = CanResearch(store, lab.Manual, research.Manual, store.HighestPlantLevel()) ||
                         CanResearch(store, lab.Auto, research.Auto, store.ShopLevelPlant());
  // Both the dot and a startable research are required, so a dot alone does not make the bot open
  // the lab, find nothing to start and close it again.
  if (startable && Shown(ui->GOBtnLabNotice) && TapButton(ui->BtnLab)) return true;
  return Shown(ui->GOBtnMissionNotice) && TapButton(ui->BtnMission);
}

// Runs before the time scale is looked at, so these panels are served whether or not the game is
// paused. Each call queues at most one tap; the panel stays open and the next decision continues
// from its new state.
bool GreedyBot::TryProgressPanels() {
  UIController* ui = uic();
  if (AchievementUnlockPanel* popUp = ui->AchievementUnlockPanel; popUp && popUp->IsOpen) {
    const Transform* ok = popUp->transform().Find("BtnClaim");
    return ok && TapButton(ok->gameObject().GetComponent<Button>());
  }
  if (LoginRewardPanel* login = ui->LoginRewardPanel; login && login->IsOpen) {
    if (Shown(login->GORewardPanel)) {
      // The video doubles the gift when one is ready; the plain claim otherwise.
      if (AdsManager::Instance()->IsReady() && TapButton(login->BtnClaimX2)) return true;
      return TapButton(login->BtnClaim);
    }
    // Milestones come before the daily gifts. Both lists can be tried blindly because TapButton
    // refuses buttons that are hidden or not interactable.
    for (Button* milestone : login->Btn30Days)
      if (TapButton(milestone)) return true;
    for (Button* day : login->Btn7Days)
      if (TapButton(day)) return true;
    return true;  // the thirty-day bar is filling: wait for the panel
  }
  if (LabResearchPanel* lab = ui->LabResearchPanel; lab && lab->IsOpen) {
    // One research is started per call. The next decision tests both tracks again with the water
    // that is left, and the lab is closed once neither can start.
    for (LabResearchUIElement* track : {lab->labManual, lab->labAuto})
      if (track && Shown(track->research) && dm()->Water() >= track->waterNeed &&
          TapButton(track->btnResearch))
        return true;
    return TapButton(CloseOf(lab));
  }
  if (ValueWaterPanel* water = ui->ValueWaterPanel; water && water->IsOpen) return TapButton(CloseOf(water));
  if (MissionPanel* missions = ui->MissionPanel; missions && missions->IsOpen) {
    if (!missions->OnAchievementTab) {
      for (DailyMissionItem* row : missions->DailyMissions)
        if (TapButton(row->BtnClaim)) return true;
      // Daily rows are emptied first, one claim per decision. Then the tab is switched if
      // achievements have something to claim, and the next decision takes the other branch. When
      // neither branch finds a claim, the panel is closed.
      if (missions->AchieNotice()) return TapButton(missions->BtnTabAchie);
    } else {
      for (AchievementItem* row : missions->Achievements)
        if (TapButton(row->BtnClaim)) return true;
    }
    return TapButton(CloseOf(missions));
  }
  return false;
}
