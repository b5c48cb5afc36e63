// Money tree: half the current price of the best shop plant, or three gems, each for a watched video.
#include "ui/money_tree_panel.h"

#include <string>

#include "ads/ads_manager.h"
#include "battlefield/gameplay_controller.h"
#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "player/tool_helper.h"
#include "tables/game_play_resource.h"
#include "ui/ads_free_gem_button_controller.h"
#include "ui/notice_ui.h"
#include "ui/tutorial_controller.h"
#include "ui/ui_controller.h"

namespace {
std::string StageParam() {
  return "st" + std::to_string(CoreBehaviour::dm()->CurrentStage());
}
}  // namespace

void MoneyTreePanel::OnOpen() {
  if (tc()->TutContentShowing()) return;
  PanelUIController::OnOpen();
  CoinGet = gpc()->PlantPrice(dm()->ShopLevelPlant()) * 0.5;
  if (TxtCoin) TxtCoin->text = ToolHelper::FormatDouble(CoinGet);
  if (GemWatch) GemWatch->Check();
}

void MoneyTreePanel::OnWatchGold() {
  AdsManager::Instance()->ShowRewardVideo([this] { OnWatchGoldDone(); });
}

void MoneyTreePanel::OnWatchGem() {
  // The button is greyed at the cap; a call past it must not run the count beyond the cooldown's start.
  if (dm()->CountWatchFreeGemMoneyTree() >= gpr()->AdsConfig.MaxFreeGemAds) {
    nu()->ShowNotice("Reward video is not available!");
    return;
  }
  AdsManager::Instance()->ShowRewardVideo([this] { OnWatchGemDone(); });
}

void MoneyTreePanel::OnWatchGoldDone() {
  OnClose();
  const Vector3 at = TxtCoin ? TxtCoin->transform().position() : Vector3{};
  uic()->AddGold(CoinGet, at, true, false, at);
  trc()->LogEvent("FreeCoin", "stage", StageParam());
}

void MoneyTreePanel::OnWatchGemDone() {
  OnClose();
  uic()->AddGem(kGemReward, {0, 0}, true);
  trc()->LogEvent("FreeGem", "type", "watchWhenLessCoin", "stage", StageParam());
  dm()->SetCountWatchFreeGemMoneyTree(dm()->CountWatchFreeGemMoneyTree() + 1);
}
