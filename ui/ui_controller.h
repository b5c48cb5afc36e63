// The main screen. Its screen arrives with its own change; the calls the rest of the game makes into it
// are here already and show nothing until then.
#pragma once

#include "engine/log.h"
#include "shell/singleton.h"
#include "tables/achievement_data.h"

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
};
