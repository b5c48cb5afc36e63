// The double-gem offer: the doubled amount counts up in real time before it is paid.
#include "ui/double_gem_panel.h"

#include "ads/ads_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "player/tool_helper.h"

// Pays free gems once, or twice the amount after a video. SetupData stores the offer in GemEarn;
// OnClaim pays it directly, while OnWatchDone starts IDouble, which raises GemEarn itself before
// paying. Both close the panel before crediting, and OnClose reports GemEarn to the daily mission.
void DoubleGemPanel::SetButtons(bool usable) {
  if (BtnClaim) BtnClaim->interactable = usable;
  if (BtnWatch) BtnWatch->interactable = usable;
}

void DoubleGemPanel::SetupData(int gems) {
  SetButtons(true);
  PanelUIController::OnOpen();
  GemEarn = gems;
  if (TxtGem) TxtGem->text = std::to_string(GemEarn);
}

void DoubleGemPanel::OnClaim() {
  SetButtons(false);
  OnClose();
  dm()->SetGem(dm()->Gem() + GemEarn);
  trc()->LogEvent("FreeGem", "type", "watch1Time", "stage", "st" + std::to_string(dm()->CurrentStage()));
}

void DoubleGemPanel::OnWatch() {
  // A false return makes the buttons usable again, so the plain claim remains possible.
  if (!AdsManager::Instance()->ShowRewardVideo([this] { OnWatchDone(); })) SetButtons(true);
}

void DoubleGemPanel::OnWatchDone() {
  SetButtons(false);
  StartCoroutine(IDouble(), "IDouble");
}

// Real time: the game stays paused behind the panel.
Routine DoubleGemPanel::IDouble() {
  // Fixed before the loop because GemEarn itself grows: 3 gems reach 6 in three steps, whereas a
  // target recomputed each time would keep moving away.
  const int target = GemEarn * 2;
  while (GemEarn < target) {
    ++GemEarn;
    if (TxtGem) TxtGem->text = ToolHelper::FormatDouble(GemEarn);
    co_await RealSeconds(0.1);
  }
  co_await RealSeconds(1);
  OnClose();
  dm()->SetGem(dm()->Gem() + GemEarn);
  trc()->LogEvent("FreeGem", "type", "watch2Time", "stage", "st" + std::to_string(dm()->CurrentStage()));
}

void DoubleGemPanel::OnClose() {
  PanelUIController::OnClose();
  dm()->CheckAndIncreaseDailyMission(DailyMissionRequest::GetFreeGem, GemEarn);
}
