// The auto-merge booster's use: the merge loop starts at once.
#include "ui/auto_merge_panel.h"

#include "battlefield/gameplay_controller.h"
#include "engine/ui/text.h"
#include "player/data_manager.h"
#include "shell/saturating.h"
#include "tables/game_play_resource.h"
#include "ui/ui_controller.h"

// Connects the auto-merge booster's stock, time and main-screen label to the shared booster panel.
// A use extends the remaining time, raises the merging flag and starts the merge. The timer shows
// minutes within the hour, so 3700 seconds read 01:40.
AutoMergePanel::AutoMergePanel()
    : BoosterPanel({"BuyAutoMergeBoost", "buy_auto_merge", true, false, true, Clock::MinutesOfHour}) {}

int AutoMergePanel::TimeLeft() const {
  return dm()->TimeAutoMerge();
}
int AutoMergePanel::Stock() const {
  return dm()->BoostAutoMerge();
}
void AutoMergePanel::UseStock() {
  dm()->SetBoostAutoMerge(dm()->BoostAutoMerge() - 1);
  uic()->UpdateAutoMergeBtn();
}
void AutoMergePanel::LoadSec() {
  sec = gpr()->BoosterConfig.AutoMergeTime;
  totalsec = gpr()->BoosterConfig.AutoMergeMaxTime;
}
std::string AutoMergePanel::AddTimeText() const {
  return AddMinutesText(gpr()->BoosterConfig.AutoMergeTime);
}

void AutoMergePanel::ShowMainTimer(int t, const std::string& text) {
  Text* label = uic()->TxtAutoMergeTime;
  if (label) label->text = text;
  // A missing label is passed on as null, which SwitchMainTimer ignores. The last argument resets
  // the skeleton's pose before "off" plays.
  SwitchMainTimer(label, t > 0, true);
}

void AutoMergePanel::OnBuyDone(bool close) {
  DataManager* store = dm();
  store->GD.DoneAutoMergeTut = true;
  // The time and the flag are set before MergeAuto runs, so the merge starts with the booster
  // already marked as running.
  store->SetTimeAutoMerge(SaturatingAdd(store->TimeAutoMerge(), sec));
  store->GD.AutoMergeing = true;
  gpc()->MergeAuto();
  if (close) OnClose();
  uic()->CancelShowHand();
  StopBreathing();
  store->CheckAndIncreaseDailyMission(DailyMissionRequest::UseAutoMergeBoost, 1);
}
