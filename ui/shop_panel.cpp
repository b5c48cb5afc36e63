// The gem shop's opening: the free-gems video needs the network.
#include "ui/shop_panel.h"

#include "ads/ads_manager.h"
#include "engine/ui/button.h"

void ShopPanel::OnOpen() {
  PanelUIController::OnOpen();
  if (BtnGemWatch) BtnGemWatch->interactable = AdsManager::Instance()->HaveInternet();
}
