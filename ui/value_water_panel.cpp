// Water for gems: with too few gems nothing happens; otherwise the gems go and the water comes.
#include "ui/value_water_panel.h"

#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "shell/saturating.h"

void ValueWaterPanel::OnBuyWater(int water) {
  if (water <= 0) return;  // a pack of nothing is not for sale
  const int price = Price(water);
  if (dm()->Gem() < price) return;
  dm()->SetGem(dm()->Gem() - price);
  trc()->LogSpendGem("buy_water", price);
  dm()->SetWater(SaturatingAdd(dm()->Water(), water));
  OnClose();
}
