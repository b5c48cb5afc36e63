// The greedy player's boosters: a held one is used at once, a free video or spare gems buy one when the
// field makes it pay, and the offline panel is claimed with its best affordable multiplier.
#include <initializer_list>
#include <vector>

#include "ads/ads_manager.h"
#include "app/bots/greedy_bot.h"
#include "battlefield/gameplay_controller.h"
#include "battlefield/grid_plant_controller.h"
#include "battlefield/plant_controller.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "player/data_manager.h"
#include "tables/game_play_resource.h"
#include "ui/angry_panel.h"
#include "ui/auto_merge_panel.h"
#include "ui/double_rich_panel.h"
#include "ui/fast_gen_panel.h"
#include "ui/offline_reward_panel.h"
#include "ui/slow_down_panel.h"
#include "ui/ui_controller.h"

namespace {
constexpr int kGemReserve = 10;              // gems the bot keeps for slots and other chances
constexpr double kBoosterThinkSeconds = 20;  // between two booster decisions, real time

}  // namespace

// Runs from Decide on the main screen. The timestamp moves only when a tap has been queued, so a
// pass that finds nothing to use is repeated at the next decision instead of waiting twenty
// seconds.
bool GreedyBot::TryUseBooster() {
  const double now = Time::realtimeSinceStartup();
  if (now - lastBoosterDecision_ < kBoosterThinkSeconds) return false;
  UIController* ui = uic();
  DataManager* store = dm();
  const GameData& gd = store->GD;
  GameplayController* field = gpc();
  const bool zombies = !field->CurrentEnemySpawned.empty();
  // Counts every equal pairing, so three plants of level 4 give 3 and levels 1, 2, 5 give 0. Only
  // whether it is above zero matters below. Empty slots and plants with a negative level are left
  // out.
  int pairs = 0;
  std::vector<int> levels;
  for (GridPlantController* slot : field->GridPlants)
    if (PlantController* plant = slot ? slot->CurrentPlant() : nullptr; plant && plant->Level >= 0)
      levels.push_back(plant->Level);
  for (size_t i = 0; i < levels.size(); ++i)
    for (size_t j = i + 1; j < levels.size(); ++j) pairs += levels[i] == levels[j];
  const bool videoReady = AdsManager::Instance()->IsReady() && gd.AdsShowCount < gpr()->AdsConfig.MaxAdsShow;
  const bool spareGems = store->Gem() >= BoosterPanel::kGemPrice + kGemReserve;
  const bool fastGiftOpen =
      gd.CurrentStage >= gpr()->UnlockButtonConfig.FastGiftUnlockStage || gd.DoneFastGenTut;

  struct Offer {
    Button* button;
    bool pays;  // the field would gain from it now
    int stock;
    bool running;
    bool locked;
  };
  // The order is the priority: the first entry that pays, is idle and can be tapped wins. The
  // three that need zombies gain nothing on an empty field, auto-merge needs an equal pair, and
  // fast generation needs a free slot.
  const Offer offers[] = {
      {ui->BtnAngry, zombies, gd.BoostAngry, gd.TimeAngry > 0, false},
      {ui->BtnSlowDown, zombies, gd.BoostSlowDown, gd.TimeSlowDown > 0, !fastGiftOpen},
      {ui->BtnDoubleRich, zombies, gd.BoostDoubleRich, gd.TimeDoubleRich > 0, false},
      {ui->BtnAutoMerge, pairs > 0, gd.BoostAutoMerge, gd.TimeAutoMerge > 0, !fastGiftOpen},
      {ui->BtnFastGen, field->GetFreeGridPlant() != nullptr, gd.BoostFastGen, field->FastGen, !fastGiftOpen},
  };
  for (const Offer& offer : offers) {
    if (!offer.pays || offer.running || offer.locked) continue;
    // A held booster needs no means of payment. With none in stock the button is worth pressing
    // only if a video or spare gems can pay in the panel, which TryBoosterPanel then handles.
    if (offer.stock <= 0 && !videoReady && !spareGems) continue;
    // A hidden or disabled button does not end the search; the next offer gets its turn and the
    // wait is not started.
    if (!TapButton(offer.button)) continue;
    lastBoosterDecision_ = now;
    return true;
  }
  return false;
}

// Called while the time scale is zero. False lets Update go on to the tree, result and shop
// panels, so it must mean that no tap was queued here and nothing is being waited for.
bool GreedyBot::TryBoosterPanel() {
  UIController* ui = uic();
  DataManager* store = dm();
  if (OfflineRewardPanel* offline = ui->OfflineRewardPanel; offline && offline->IsOpen) {
    if (offline->Claimed) return true;  // counting up: wait
    // The video multiplier is tried once. If the panel is still unclaimed at a later decision, the
    // gem multiplier follows when the reserve survives it, then the plain claim.
    if (watchedPanel_ != offline && TapButton(offline->BtnX2)) {
      watchedPanel_ = offline;
      return true;
    }
    if (store->Gem() >= OfflineRewardPanel::kGemPrice + kGemReserve && TapButton(offline->BtnX3)) return true;
    return TapButton(offline->BtnClaim);
  }
  struct Open {
    PanelUIController* panel;
    Button *watch, *buy, *close;
    int price;
  };
  // Fast generation has its own panel type and gem price, so both kinds are copied into one shape
  // and share the loop below. Panels that are null are skipped.
  std::vector<Open> panels;
  for (BoosterPanel* p : std::initializer_list<BoosterPanel*>{ui->AngryPanel, ui->DoubleRichPanel,
                                                              ui->AutoMergePanel, ui->SlowDownPanel})
    if (p) panels.push_back({p, p->BtnWatch, p->BtnBuy, p->BtnClose, BoosterPanel::kGemPrice});
  if (FastGenPanel* p = ui->FastGenPanel)
    panels.push_back({p, p->BtnWatch, p->BtnBuy, p->BtnClose, FastGenPanel::kGemPrice});
  for (const Open& open : panels) {
    if (!open.panel->IsOpen) continue;
    // One video try per opening: a video that did not pay is not asked for again at once.
    if (watchedPanel_ != open.panel && AdsManager::Instance()->IsReady() && TapButton(open.watch)) {
      watchedPanel_ = open.panel;
      return true;
    }
    if (store->Gem() >= open.price + kGemReserve && TapButton(open.buy)) return true;
    // Cleared before closing, so the next opening of this panel may ask for its video again.
    watchedPanel_ = nullptr;
    return TapButton(open.close);
  }
  watchedPanel_ = nullptr;
  return false;
}
