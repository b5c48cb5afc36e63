// The free-gem button's cap and cooldown, both kept in the saved record by the store.
#include "ui/ads_free_gem_button_controller.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "tables/game_play_resource.h"
#include "ui/ads_button_controller.h"

// Decides whether the free-gem button can be pressed and what its labels say. Check compares the
// watched count with the configured cap: below the cap the button is usable and no countdown runs,
// at the cap ICountDown rewrites the waiting text once a second. InMoneyTree picks which saved
// count and cooldown are used throughout.
int AdsFreeGemButtonController::Count() const {
  return InMoneyTree ? dm()->CountWatchFreeGemMoneyTree() : dm()->CountWatchFreeGem();
}

// Returns a reference into the saved record, so Check's assignment changes the stored cooldown
// itself.
int& AdsFreeGemButtonController::Cooldown() const {
  GameData& gd = dm()->GD;
  return InMoneyTree ? gd.TimeWatchFreeGemMoneyTree : gd.TimeWatchFreeGem;
}

void AdsFreeGemButtonController::Check() {
  const int count = Count();
  // Stopped before any early return, so repeated checks never leave two countdowns writing the
  // same text.
  CCountDown.Stop();
  const AdsConfig& config = gpr()->AdsConfig;
  if (TxtGemGet)
    TxtGemGet->text = std::to_string(config.MinAdsGem) + "-" + std::to_string(config.MaxAdsGem) + " Gems";
  // With a cap of 5, counts 0 to 4 leave the button usable and 5 locks it.
  const bool usable = count < config.MaxFreeGemAds;
  if (BtnWatch) BtnWatch->interactable = usable;
  if (usable) trc()->LogEvent("ads_show", "source", "FreeGem");
  if (TxtTime) TxtTime->text.clear();
  if (GOTextName && !UIMain) GOTextName->SetActive(usable);
  if (GOTextName2) GOTextName2->SetActive(usable);
  if (usable) return;
  int& cooldown = Cooldown();
  if (cooldown < 0) {
    // The store's next one-second tick ends the cooldown at once.
    cooldown = 0;
    return;
  }
  CCountDown = StartCoroutine(ICountDown(), "ICountDown");
}

Routine AdsFreeGemButtonController::ICountDown() {
  // The loop has no end of its own; it runs until a later Check stops its handle.
  for (;;) {
    const std::string prefix = InMoneyTree ? "Available in " : "Available in\n";
    if (TxtTime) TxtTime->text = prefix + AdsCountdownText(std::max(0, Cooldown()));
    co_await RealSeconds(1);
  }
}
