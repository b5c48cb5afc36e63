// The angry booster's use: the plants turn angry, and the first use leads on to the double-gold tutorial.
#include "ui/angry_panel.h"

#include "battlefield/gameplay_controller.h"
#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "player/data_manager.h"
#include "shell/saturating.h"
#include "tables/game_play_resource.h"
#include "ui/tutorial_controller.h"
#include "ui/ui_controller.h"

// Feeds the shared booster panel with the angry booster's stock, seconds and label, and applies
// each use. The base decides whether a use is allowed and how it is paid for, then calls
// OnBuyDone, which starts the effect, adds the time and counts the daily mission. The timer is
// written as total minutes, so an hour reads 60:00.
AngryPanel::AngryPanel()
    : BoosterPanel({"BuyAngryBoost", "buy_angry_boost", true, false, false, Clock::TotalMinutes}) {}

int AngryPanel::TimeLeft() const {
  return dm()->TimeAngry();
}
int AngryPanel::Stock() const {
  return dm()->BoostAngry();
}
void AngryPanel::UseStock() {
  dm()->SetBoostAngry(dm()->BoostAngry() - 1);
  uic()->UpdateAngryBtn();
}
void AngryPanel::LoadSec() {
  sec = gpr()->BoosterConfig.AngryTime;
  totalsec = gpr()->BoosterConfig.AngryMaxTime;
}
std::string AngryPanel::AddTimeText() const {
  return FastGiftText(gpr()->BoosterConfig.AngryTime);
}

void AngryPanel::ShowMainTimer(int t, const std::string& text) {
  Text* label = uic()->TxtAngryTime;
  if (!label) return;
  label->text = text;
  // The label is switched only when its state differs from t > 0, because this runs at every timer
  // refresh.
  if (label->gameObject().activeSelf() != (t > 0)) label->gameObject().SetActive(t > 0);
}

void AngryPanel::OnBuyDone(bool close) {
  DataManager* store = dm();
  GameData& gd = store->GD;
  if (!gd.DoneAngryTut) gd.DoneAngryTut = true;
  // -1 means never used. Storing the current stage replaces it, so the tutorial is scheduled by
  // the first use only.
  if (gd.FirstTimeUseAngry == -1) {
    gd.FirstTimeUseAngry = gd.CurrentStage;
    uic()->CheckButtons();
    TDoubleRichTut.Kill();
    TDoubleRichTut = Tween::DelayedCall(
        5, [] { tc()->ShowDoubleRichTut(); }, /*realTime=*/false);
    TDoubleRichTut.SetTarget(&gameObject());
  }
  gpc()->StartAngry();
  // Adds to the time still left, so 40 seconds left and a 60-second use give 100. The cap is not
  // applied here; callers check it beforehand where it matters.
  store->SetTimeAngry(SaturatingAdd(store->TimeAngry(), sec));
  if (close) OnClose();
  StopBreathing();
  store->CheckAndIncreaseDailyMission(DailyMissionRequest::UseAngryBoost, 1);
}
