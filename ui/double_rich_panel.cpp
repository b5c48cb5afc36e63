// The double-gold booster's use and its hours-minutes-seconds timer.
#include "ui/double_rich_panel.h"

#include "engine/ui/text.h"
#include "player/data_manager.h"
#include "shell/saturating.h"
#include "tables/game_play_resource.h"
#include "ui/ui_controller.h"

// Adapts the shared booster panel to the double-gold booster. The overrides supply its time left,
// stock, durations and main-screen label, and OnBuyDone starts or extends the effect. LoadSec must
// have run before OnBuyDone, which adds sec to the time left.
DoubleRichPanel::DoubleRichPanel()
    : BoosterPanel({"BuyDoubleRichBoost", "buy_double_rich", true, false, false, Clock::Hours}) {}

int DoubleRichPanel::TimeLeft() const {
  return dm()->TimeDoubleRich();
}
int DoubleRichPanel::Stock() const {
  return dm()->BoostDoubleRich();
}
void DoubleRichPanel::UseStock() {
  dm()->SetBoostDoubleRich(dm()->BoostDoubleRich() - 1);
  uic()->UpdateDoubleRichBtn();
}
void DoubleRichPanel::LoadSec() {
  sec = gpr()->BoosterConfig.DoubleRichTime;
  totalsec = gpr()->BoosterConfig.DoubleRichMaxTime;
}
std::string DoubleRichPanel::AddTimeText() const {
  return AddMinutesText(gpr()->BoosterConfig.DoubleRichTime);
}

void DoubleRichPanel::ShowMainTimer(int t, const std::string& text) {
  Text* label = uic()->TxtDoubleRichTime;
  if (label) label->text = text;
  SwitchMainTimer(label, t > 0, true);
}

void DoubleRichPanel::OnBuyDone(bool close) {
  DataManager* store = dm();
  store->GD.DoneDoubleRichTut = true;
  // Extends the running time instead of replacing it: 100 left plus a sec of 60 gives 160. The
  // saturating sum cannot overflow.
  store->SetTimeDoubleRich(SaturatingAdd(store->TimeDoubleRich(), sec));
  // The claim panels pass this flag to ClaimRewardPanel::SetupData along with their gold.
  store->GD.DoubleRiching = true;
  if (close) OnClose();
  StopBreathing();
  store->CheckAndIncreaseDailyMission(DailyMissionRequest::UseDoubleRichBoost, 1);
}
