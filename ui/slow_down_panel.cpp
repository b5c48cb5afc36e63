// The slow-down booster's use, and the zombies' return to speed when its timer row switches off.
#include "ui/slow_down_panel.h"

#include "battlefield/gameplay_controller.h"
#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "player/data_manager.h"
#include "shell/saturating.h"
#include "ui/ui_controller.h"

// Supplies the shared booster panel with the slow-down's time, stock and lengths, and switches the
// zombies' slowness on and off. OnBuyDone adds time and slows them when no slow-down is running;
// ShowMainTimer gives them their speed back when the time is used up.
SlowDownPanel::SlowDownPanel()
    : BoosterPanel({"BuySlowDownBoost", nullptr, false, true, true, Clock::MinutesOfHour}) {}

int SlowDownPanel::TimeLeft() const {
  return dm()->TimeSlowDown();
}
int SlowDownPanel::Stock() const {
  return dm()->BoostSlowDown();
}
void SlowDownPanel::UseStock() {
  dm()->SetBoostSlowDown(dm()->BoostSlowDown() - 1);
  uic()->UpdateSlowDownBtn();
}
void SlowDownPanel::LoadSec() {
  sec = kSec;
  totalsec = kTotalSec;
}
std::string SlowDownPanel::AddTimeText() const {
  return AddMinutesText(kSec);
}

void SlowDownPanel::ShowMainTimer(int t, const std::string& text) {
  Text* label = uic()->TxtSlowDownTime;
  if (label) label->text = text;
  GameObject* holder = label ? label->gameObject().parent() : nullptr;
  // Read before SwitchMainTimer can change the holder, as its still being active marks the moment
  // the timer ends.
  const bool switchingOff = holder && t <= 0 && holder->activeSelf();
  SwitchMainTimer(label, t > 0, false);
  if (switchingOff) gpc()->UnslowDownEnemies();
}

void SlowDownPanel::OnBuyDone(bool close) {
  DataManager* store = dm();
  // New time is added to what is left: 20 s plus a use of 60 gives 80.
  store->SetTimeSlowDown(SaturatingAdd(store->TimeSlowDown(), sec));
  if (!store->GD.SlowDowning) {
    store->GD.SlowDowning = true;
    gpc()->SlowDownEnemies();
  }
  gpc()->MergeAuto();
  if (close) OnClose();
  uic()->CancelShowHand();
  StopBreathing();
}
