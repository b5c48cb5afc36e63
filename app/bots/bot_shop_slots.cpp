// The greedy player's use of the plant shop and the slot unlock panel, by taps and drags like a person.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ads/ads_manager.h"
#include "app/bots/greedy_bot.h"
#include "battlefield/gameplay_controller.h"
#include "battlefield/grid_plant_controller.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "player/data_manager.h"
#include "tables/game_play_resource.h"
#include "ui/map_select_panel.h"
#include "ui/panel_ui_controller.h"
#include "ui/shop_panel.h"
#include "ui/shop_plant_item.h"
#include "ui/shop_ui_controller.h"
#include "ui/ui_controller.h"
#include "ui/unlock_slot_panel.h"

namespace {

// Update takes thinkInterval off the rest at each decision that gets past the ad card and the
// tutorial, so at the default 0.25 this is 80 such decisions.
constexpr float kShopRest = 20;  // seconds between looks into a shop that had nothing worth buying

// Gold per unit of merge value: a plant of level l is worth 2^l of level 0.
double PricePerValue(double price, int level) {
  // A level 3 plant at 400 gold costs 400 / 8 = 50 per unit, which beats a level 0 plant at 60.
  return price / std::ldexp(1.0, level);
}

}  // namespace

// A panel may hold several buttons of this name in nested parts, so the search goes on past those
// that cannot be pressed. False means no tap was queued.
bool GreedyBot::TapClose(PanelUIController* panel) {
  std::vector<Button*> buttons;
  panel->gameObject().GetComponentsInChildren(buttons);
  for (Button* button : buttons)
    if (button->gameObject().name() == "BtnClose" && TapButton(button)) return true;
  return false;
}

// Asked both before the shop is opened and again inside it, so the two decisions follow the same
// rule. A full grid gives -1, since a bought plant would have nowhere to go.
int GreedyBot::BestShopLevel() const {
  DataManager* store = dm();
  GameplayController* field = gpc();
  if (!field->GetFreeGridPlant()) return -1;
  const int shopLevel = store->ShopLevelPlant(), highest = store->HighestPlantLevel();
  const int video = store->VideoLevelPlant();
  // An unused video plant is returned at once, ahead of any gold comparison. The size check comes
  // before the lookup because the level indexes PlantVideoBuy directly.
  if (video > 3 && video <= shopLevel && static_cast<size_t>(video) < store->GD.PlantVideoBuy.size() &&
      !store->GD.PlantVideoBuy[static_cast<size_t>(video)] && AdsManager::Instance()->IsReady())
    return video;
  const UIController* ui = uic();
  const double quick = PricePerValue(ui->plantPriceQuickBuy, ui->plantIndexBtnQuickBuy);
  int best = -1;
  double bestValue = quick;
  const int gemMin = gpr()->GemMinUnlock();
  for (int level = 0; level <= std::min(shopLevel, highest); ++level) {
    const int above = highest - level;
    // With a highest level of 10, levels 8 and 7 are skipped once they reach gemMin, while level 9
    // is still compared. Level 0 is exempt.
    if (level > 0 && (above == 2 || above == 3) && level >= gemMin) continue;  // a gem offer there
    const double price = field->PlantPrice(level);
    if (price > store->Gold()) continue;
    // Only clearly cheaper: quick-buy is one tap away.
    const double value = PricePerValue(price, level);
    // The bar drops with each pick, so a later level must beat the best so far by a tenth, not
    // just quick-buy. With quick-buy at 100, a value of 85 is taken (below 90), but a following 80
    // is not, as it would have to be below 76.5.
    if (value < bestValue * 0.9) bestValue = value, best = level;
  }
  return best;
}

bool GreedyBot::SlotTimerFreeToFinish() const {
  const GameData& gd = dm()->GD;
  const SlotDatabase& table = gpr()->UnlockSlotCost;
  const size_t c = static_cast<size_t>(gd.SlotUnlockedCount);
  // The unlocked count is also the index of the next slot, so it selects that slot's row in the
  // tables. Zero and negative times are states without a running timer.
  if (gd.TimeUnlockSlot <= 0 || c >= table.Time.size() || c >= table.GemTimePrice.size()) return false;
  // The panel's own price for finishing now.
  const float left = UnlockSlotPanel::TimeLeftFraction(gd.TimeUnlockSlot, table.Time[c]);
  // Rounding up makes any part of a gem cost a whole one: a tenth of the time left at a price of 5
  // is 0.5, hence 1, and not free. A price of 0 is free at any time left.
  return std::ceil(left * static_cast<float>(table.GemTimePrice[c])) <= 0;
}

bool GreedyBot::SlotTimerWorthAVideo() const {
  const GameData& gd = dm()->GD;
  const auto& cuts = gpr()->UnlockSlotCost.TimeReduce;
  const size_t c = static_cast<size_t>(gd.SlotUnlockedCount);
  return gd.TimeUnlockSlot > 0 && c < cuts.size() && cuts[c] > 0 && AdsManager::Instance()->IsReady();
}

// On the main screen this only opens things; the purchase itself is made by TrySlotPanel or
// TryShopPanel at a later decision.
bool GreedyBot::TryShopAndSlots() {
  DataManager* store = dm();
  const GameData& gd = store->GD;
  UIController* ui = uic();
  if (gd.SlotUnlockedCount < GameData::GridSize) {
    GridPlantController* next = gpc()->GridPlants[static_cast<size_t>(gd.SlotUnlockedCount)];
    // Gold slots are bought here because TryUnlockSlot pays only for gem slots.
    const bool goldSlot = next && next->UnlockType == UnlockType::Gold && next->Price > 0;
    // A slot the gold pays for, or a running timer a video can cut (its panel opens from the seventh slot).
    if (goldSlot && gd.TimeUnlockSlot == -1 && store->Gold() >= next->Price && ui->UnlockSlotPanel) {
      Tap(ScreenOf(next->transform()));
      return true;
    }
    // TrySlotPanel acts on the same two tests. Opening the panel on a looser condition would make
    // the bot open and close it over and over.
    if (next && gd.SlotUnlockedCount >= 6 && (SlotTimerFreeToFinish() || SlotTimerWorthAVideo())) {
      Tap(ScreenOf(next->transform()));
      return true;
    }
  }
  // BestShopLevel walks the price list, so it comes last, after the cheap tests. While the rest
  // lasts, the shop is not looked into.
  if (shopRest_ > 0 || !ui->ShopUIController || !Usable(ui->BtnShop) || BestShopLevel() < 0) return false;
  return TapButton(ui->BtnShop);
}

bool GreedyBot::TryShopSlotPanels() {
  UIController* ui = uic();
  if (ui->UnlockSlotPanel && ui->UnlockSlotPanel->IsOpen) return TrySlotPanel(ui->UnlockSlotPanel);
  if (ui->ShopUIController && ui->ShopUIController->IsOpen) return TryShopPanel(ui->ShopUIController);
  // The bot has no use for these two, but left open they would block its play, so they are closed.
  // The casts give the list a single element type.
  for (PanelUIController* panel :
       {static_cast<PanelUIController*>(ui->ShopPanel), static_cast<PanelUIController*>(ui->MapSelectPanel)})
    if (panel && panel->IsOpen) return TapClose(panel);
  return false;
}

// Each section is used only while its object is visible. If no button in it can be tapped, the
// panel is closed so the bot does not stay stuck in it.
bool GreedyBot::TrySlotPanel(UnlockSlotPanel* panel) {
  if (panel->GOUnlock && panel->GOUnlock->activeInHierarchy() && TapButton(panel->BtnGold)) return true;
  if (panel->GOReduce && panel->GOReduce->activeInHierarchy() && dm()->GD.TimeUnlockSlot > 0) {
    Transform* gem = panel->TfBtnGemReduce;
    // Finishing for nothing, as the short first timer offers; else a video, when it cuts any time.
    if (SlotTimerFreeToFinish() && gem && TapButton(gem->gameObject().GetComponent<Button>())) return true;
    Transform* watch = panel->TfBtnWatchReduce;
    if (SlotTimerWorthAVideo() && watch && TapButton(watch->gameObject().GetComponent<Button>())) return true;
  }
  return TapClose(panel);
}

bool GreedyBot::TryShopPanel(ShopUIController* shop) {
  const int level = BestShopLevel();
  if (level < 0 || static_cast<size_t>(level) >= shop->ShopPlantItems.size()) {
    shopRest_ = kShopRest;
    return TapClose(shop);
  }
  ShopPlantItem* row = shop->ShopPlantItems[static_cast<size_t>(level)];
  Button* offer = Usable(row->BtnBuyVideo) ? row->BtnBuyVideo : row->BtnBuy;
  if (!Usable(offer) || row->Level != level) {
    shopRest_ = kShopRest;
    return TapClose(shop);
  }
  // Out of the list's view: drag the list until the row shows.
  ScrollRect* scroll = shop->scrollRect;
  RectTransform* view = scroll && scroll->viewport ? scroll->viewport : nullptr;
  if (view) {
    // The offer's row lies in the list, under the view's canvas: one layout places both.
    Canvas::ForceUpdateCanvasOf(view->gameObject());
    const auto corners = view->GetWorldCorners();
    const Vector2 bottom = Camera::MainView().WorldToScreen(corners[0]).xy();
    const Vector2 top = Camera::MainView().WorldToScreen(corners[2]).xy();
    const Vector2 at = Camera::MainView().WorldToScreen(offer->transform().position()).xy();
    const float low = std::min(bottom.y, top.y), high = std::max(bottom.y, top.y);
    if (at.y < low + 40 || at.y > high - 40) {
      const Vector2 centre{(bottom.x + top.x) / 2, (low + high) / 2};
      const float half = (high - low) * 0.4f;
      const float shift = std::clamp(centre.y - at.y, -half, half);
      Drag({centre.x - 300, centre.y - shift / 2}, {centre.x - 300, centre.y + shift / 2});
      return true;
    }
  }
  return TapButton(offer);
}
