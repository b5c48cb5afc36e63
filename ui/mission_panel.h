// The missions panel: today's five daily missions on one tab, the achievements on the other.
#pragma once

#include <vector>

#include "engine/event.h"
#include "engine/tween.h"
#include "player/progress_queries.h"
#include "tables/achievement_data.h"
#include "ui/panel_ui_controller.h"

class AchievementItem;
class Animator;
class Button;
class DailyMissionItem;
class GameObject;
class ScrollRect;

class MissionPanel : public PanelUIController, public AchievementNotices {
 public:
  Animator* TabAnim = nullptr;  // "TabDailyMissionIdle", "TabDailyMission", "TabAchievement"
  GameObject* GOTabDailyMission = nullptr;
  GameObject* GOTabAchievement = nullptr;
  GameObject* GOAllQuestFinished = nullptr;
  ScrollRect* SrMission = nullptr;
  ScrollRect* SrAchievement = nullptr;
  Button* BtnTabMission = nullptr;
  Button* BtnTabAchie = nullptr;
  GameObject* GONotiTabMission = nullptr;  // the tab buttons' notice dots
  GameObject* GONotiTabAchie = nullptr;
  std::vector<DailyMissionItem*> DailyMissions;
  std::vector<AchievementItem*> Achievements;  // in list order; the display order is SortAchie's
  bool OnAchievementTab = false;

  // Go buttons that lead to other screens; the scene connects them.
  Event<> OnGoFreeGem;
  Event<> OnGoAngry;
  Event<> OnGoFastGen;
  Event<> OnGoDoubleRich;
  Event<> OnGoAutoMerge;
  Event<> OnGoShop;

  void OnOpen();
  void OnClose() override;
  void OnTabDailyMission();
  void OnTabAchievement();
  void CheckAllQuestFinished();
  void CheckNotiTab();
  void SetupAchieData(AchievementRequest request);
  void SortAchie();
  bool AchieNotice() const override;
  void OnEnable() override;

 private:
  TweenHandle TEnableScroll;
};
