// Missions panel: ordering today's missions and the achievement rows, tabs, and their notice dots.
#include "ui/mission_panel.h"

#include <algorithm>
#include <numeric>

#include "engine/animator.h"
#include "engine/date_time.h"
#include "engine/game_object.h"
#include "engine/ui/scroll_rect.h"
#include "player/data_manager.h"
#include "ui/achievement_item.h"
#include "ui/daily_mission_item.h"
#include "ui/ui_controller.h"

namespace {
void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}
bool Shown(const GameObject* object) {
  return object && object->activeSelf();
}
}  // namespace

void MissionPanel::OnEnable() {
  // Back on screen after another panel: the achievement tab is laid out again.
  if (!OnAchievementTab) return;
  // OnTabAchievement returns early while its tab is showing, so switching to the daily tab first
  // is what makes the second call do its work.
  OnTabDailyMission();
  OnTabAchievement();
}

void MissionPanel::OnOpen() {
  PanelUIController::OnOpen();
  if (TabAnim) {
    TabAnim->Rebind();
    TabAnim->Play("TabDailyMissionIdle");
  }
  // Set directly, since the tab methods do nothing when their tab already shows and would play the
  // switching animation otherwise.
  SetActive(GOTabAchievement, false);
  SetActive(GOTabDailyMission, true);
  OnAchievementTab = false;

  DataManager* store = dm();
  // Comes before the missions are read, because a new day replaces the list.
  store->SetLastOnlineDay(DateTime::Now().DayOfYear());
  const auto& missions = store->GD.DailyMission;
  // Indices are sorted, not the missions, so the stored order stays as it is and each row receives
  // its mission's index in the store.
  std::vector<int> order(missions.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&missions](int a, int b) {
    const DailyMissionPlayerData& x = missions[static_cast<size_t>(a)];
    const DailyMissionPlayerData& y = missions[static_cast<size_t>(b)];
    // Claimed missions sink to the end, finished ones waiting for a claim lead, and the rest go by
    // falling Quantity. If mission 0 is claimed, 1 unfinished and 2 finished but unclaimed, the
    // order is 2, 1, 0.
    if (x.Claim != y.Claim) return !x.Claim;
    const bool xWaits = x.Done && !x.Claim, yWaits = y.Done && !y.Claim;
    if (xWaits != yWaits) return xWaits;
    return x.Quantity() > y.Quantity();
  });
  for (size_t i = 0; i < DailyMissions.size(); ++i) {
    DailyMissionItem* row = DailyMissions[i];
    if (!row) continue;
    // Rows beyond the number of missions are hidden.
    row->gameObject().SetActive(i < order.size());
    if (i < order.size()) row->SetupData(order[i]);
  }
  CheckAllQuestFinished();  // a new day's list was drawn above
  // The rows are set up before the sort and the dots, which read Done and Fill from them.
  SetupAchieData(AchievementRequest::None);
  SortAchie();
  CheckNotiTab();
}

void MissionPanel::OnClose() {
  PanelUIController::OnClose();
  uic()->ShowMissionNotice(dm()->DailyMissionNotice());
}

void MissionPanel::OnTabDailyMission() {
  if (Shown(GOTabDailyMission)) return;
  // Without this, a delayed call from OnTabAchievement could switch the scroll back on after its
  // tab was hidden.
  TEnableScroll.Kill();
  if (SrAchievement) {
    SrAchievement->StopMovement();
    SrAchievement->SetEnabled(false);
  }
  if (TabAnim) TabAnim->Play("TabDailyMission");
  SetActive(GOTabDailyMission, true);
  SetActive(GOTabAchievement, false);
  OnAchievementTab = false;
}

void MissionPanel::OnTabAchievement() {
  if (Shown(GOTabAchievement)) return;
  TEnableScroll.Kill();
  // Scrolling comes on 0.2 seconds after the switch, in real time, so it works while the game
  // clock is paused.
  TEnableScroll = Tween::DelayedCall(
      0.2f,
      [this] {
        if (SrAchievement) SrAchievement->SetEnabled(true);
      },
      /*realTime=*/true);
  TEnableScroll.SetTarget(&gameObject());
  if (TabAnim) TabAnim->Play("TabAchievement");
  SetActive(GOTabAchievement, true);
  SetActive(GOTabDailyMission, false);
  OnAchievementTab = true;
}

void MissionPanel::CheckAllQuestFinished() {
  const auto& missions = dm()->GD.DailyMission;
  const auto done = std::count_if(missions.begin(), missions.end(), [](const auto& m) { return m.Done; });
  // Counts finished missions, claimed or not. An empty list does not count as all finished.
  SetActive(GOAllQuestFinished, !missions.empty() && static_cast<size_t>(done) == missions.size());
}

void MissionPanel::CheckNotiTab() {
  const auto& missions = dm()->GD.DailyMission;
  // A claimed mission no longer lights the dot, whereas the achievement dot goes by Done alone.
  SetActive(GONotiTabMission,
            std::any_of(missions.begin(), missions.end(), [](const auto& m) { return m.Done && !m.Claim; }));
  SetActive(GONotiTabAchie, AchieNotice());
}

void MissionPanel::SetupAchieData(AchievementRequest request) {
  for (AchievementItem* row : Achievements)
    if (row) row->SetupData(request, false);
}

// Sorts a copy without the null rows, so Achievements keeps its list order. Finished rows come
// first, then those with the fullest bars.
void MissionPanel::SortAchie() {
  std::vector<AchievementItem*> rows;
  for (AchievementItem* row : Achievements)
    if (row) rows.push_back(row);
  std::stable_sort(rows.begin(), rows.end(), [](const AchievementItem* a, const AchievementItem* b) {
    if (a->Done != b->Done) return a->Done;
    return a->Fill() > b->Fill();
  });
  // Going upwards matters: each row is put in its final place and later moves do not shift it.
  for (size_t i = 0; i < rows.size(); ++i) rows[i]->transform().SetSiblingIndex(static_cast<int>(i));
}

bool MissionPanel::AchieNotice() const {
  return std::any_of(Achievements.begin(), Achievements.end(),
                     [](const AchievementItem* row) { return row && row->Done; });
}
