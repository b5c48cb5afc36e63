// The free-gem video: refused during the cooldown, else a random offer of gems to claim or double.
#include "ui/gem_shop_handler.h"

#include "ads/ads_manager.h"
#include "engine/random.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "tables/game_play_resource.h"
#include "ui/ads_free_gem_button_controller.h"
#include "ui/double_gem_panel.h"
#include "ui/notice_ui.h"

void GemShopHandler::OnWatch() {
  if (dm()->GD.TimeWatchFreeGem > 0) {
    nu()->ShowNotice("Reward video is not available!");
    return;
  }
  AdsManager::Instance()->ShowRewardVideo([this] { OnWatchDone(); });
}

void GemShopHandler::OnWatchDone() {
  const AdsConfig& config = gpr()->AdsConfig;
  PanelDoubleGem->SetupData(Random::Range(config.MinAdsGem, config.MaxAdsGem + 1));
  trc()->LogEvent("ads_viewed", "source", "FreeGem");
  dm()->SetCountWatchFreeGem(dm()->CountWatchFreeGem() + 1);
  // The double-gem offer is on screen now; its close gives the game its time back.
  if (FreeGemButton) FreeGemButton->Check();
}

void GemShopHandler::ShowDisable() {
  nu()->ShowNotice("You must connect to internet to get video ad");
}
