// When the rating prompt comes, and what its answers do; the record keeps the counts.
#include "ui/rate_panel.h"

#include "engine/game_object.h"
#include "engine/platform/platform.h"
#include "player/data_manager.h"
#include "shell/saturating.h"
#include "ui/feedback_panel.h"
#include "ui/setting_panel.h"
#include "ui/tutorial_controller.h"

void RatePanel::OnOpen() {
  if (tc()->TutContentShowing()) return;
  PanelUIController::OnOpen();
  GameData& gd = dm()->GD;
  gd.ShowRateCount = SaturatingAdd(gd.ShowRateCount, 1);
}

void RatePanel::OnRate() {
  dm()->GD.Rated = true;
  Platform::OpenURL(SettingPanel::kStoreLink);
  OnClose();
}

void RatePanel::OnFeedback() {
  if (FeedbackPanel)
    FeedbackPanel->OnOpen();  // closes this one; the framework never hands back to the prompt
  else
    OnClose();
}

void RatePanel::OnStageWinClaimed(int stage) {
  GameData& gd = dm()->GD;
  if (stage < kFirstStage || gd.Rated) return;
  if (gd.CanShowRate) {
    gd.WinForShowRateCount = SaturatingAdd(gd.WinForShowRateCount, 1);
    if (gd.WinForShowRateCount < kWinsBetween) return;
    gd.WinForShowRateCount = 0;
  } else {
    gd.CanShowRate = true;
  }
  if (tc()->TutContentShowing()) return;
  TShowRate.Kill();
  TShowRate = Tween::DelayedCall(
      kOpenDelay, [this] { OnOpen(); }, true);
  TShowRate.SetTarget(&gameObject());
}
