// Slot set-up, the unlock flow across the timer states, pointer entry and the glow tile.
#include "battlefield/grid_plant_controller.h"

#include "battlefield/gameplay_controller.h"
#include "battlefield/plant_controller.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "player/tool_helper.h"
#include "tables/game_play_resource.h"

// Keeps one slot in step with its plant and with the saved unlock counters. CurrentPlant reads the
// holder's children, SetupData rebuilds lock, price and timer display from SlotUnlockedCount and
// TimeUnlockSlot, and OnBuy advances those two values. They are shared by the whole grid, so OnBuy
// ends by setting up this slot again and then the slot at the new count. TimeUnlockSlot is -1
// before a start and holds seconds while positive; at 0, -2 or -3 a press opens the slot without
// payment.
PlantController* GridPlantController::CurrentPlant() {
  if (!PlantHolder) return currentPlant_;
  bool hasChildren = PlantHolder->childCount() > 0;
  // A cached plant is kept while the holder has children, so code that takes a plant away has to
  // call SetCurrentPlant(nullptr) itself. Children without a PlantController are skipped.
  if (hasChildren && !currentPlant_) {
    for (int i = 0; i < PlantHolder->childCount() && !currentPlant_; ++i)
      currentPlant_ = PlantHolder->GetChild(i)->gameObject().GetComponent<PlantController>();
  } else if (!hasChildren && currentPlant_) {
    // An empty holder overrules the cache: a plant reparented elsewhere reads as gone.
    currentPlant_ = nullptr;
  }
  return currentPlant_;
}

void GridPlantController::PlayEffect(const char* animation, bool loop) {
  if (SkeEffect) SkeEffect->SetAnimation(0, animation, loop);
}

void GridPlantController::OnEffectComplete(const std::string& animation) {
  if (animation == "buy") PlayEffect("cooldown", true);
  if (animation == "done") PlayEffect("done_idle", true);
}

void GridPlantController::SetupData(int id) {
  GameData& gd = dm()->GD;
  if (!InitDone) {
    InitDone = true;
    if (SkeEffect) SkeEffect->Complete = [this](const std::string& a) { OnEffectComplete(a); };
    float flip = gpr()->FlipFlop ? -1.0f : 1.0f;
    for (Transform* t : TfToFlip)
      if (t) t->SetLocalScale({flip, 1, t->localScale().z});
  }

  ID = id;
  // With 4 slots unlocked, ids 0 to 3 are open, id 4 is locked but can be bought, and ids from 5
  // up are locked and refuse.
  Locked = id >= gd.SlotUnlockedCount;
  if (BtnBuy) BtnBuy->SetEnabled(Locked);
  CanBuy = id == gd.SlotUnlockedCount;
  if (GOLock) GOLock->SetActive(Locked);

  const auto& prices = gpr()->UnlockSlotCost.Price;
  // An id past the end of the table costs 0, which also makes it a gold slot below.
  Price = static_cast<size_t>(ID) < prices.size() ? prices[static_cast<size_t>(ID)] : 0;
  if (TxtPrice) TxtPrice->text = ToolHelper::FormatDouble(Price);
  if (TxtIndex) TxtIndex->text = std::to_string(ID + 1);

  const auto& ranges = gpr()->PlantRanges;
  PlantRange =
      static_cast<size_t>(ID) < ranges.size() ? ranges[static_cast<size_t>(ID)].Avail : std::vector<int>{};

  // SetupData runs repeatedly on the same slot, so the old routine stops before another may start;
  // otherwise two would write the same label.
  CUpdateTimer.Stop();

  // The size of the price decides the currency: 50 means gems, while 100 or 0 means gold.
  UnlockType = Price > 0 && Price < 100 ? UnlockType::Gem : UnlockType::Gold;
  if (ImgIcon) ImgIcon->sprite = UnlockType == UnlockType::Gem ? IconGem : IconGold;

  if (GOTextTimeWait) GOTextTimeWait->SetActive(false);
  if (GOTextOpenNow) GOTextOpenNow->SetActive(false);
  // At -1 and 0 no branch below applies, and the slot shows just its lock and price.
  if (CanBuy) {
    if (gd.TimeUnlockSlot > 0) {
      if (GOLock) GOLock->SetActive(false);
      if (GOTextTimeWait) GOTextTimeWait->SetActive(true);
      PlayEffect("buy", false);
      if (gameObject().activeInHierarchy()) CUpdateTimer = StartCoroutine(IUpdateTimer(), "IUpdateTimer");
    } else if (gd.TimeUnlockSlot == -3) {
      PlayEffect("open", false);
    } else if (gd.TimeUnlockSlot == -2) {
      if (GOTextOpenNow) GOTextOpenNow->SetActive(true);
      PlayEffect("done", false);
    }
  }

  // Locked and the unlocked count are read when the call fires, so an unlock made within the 0.3
  // seconds is respected.
  Tween::DelayedCall(
      0.3f,
      [this] {
        if (SkeEffect) SkeEffect->visible = Locked;
        if (BtnBuy && ID >= dm()->GD.SlotUnlockedCount) BtnBuy->SetEnabled(true);
      },
      true)
      .SetTarget(&gameObject());
}

std::string GridPlantController::FormatTimeLeft(int seconds) {
  // 90061 seconds gives "1d 1h 1m", dropping the last second; 3661 gives "1h 1m 1s".
  int days = seconds / 86400, hours = seconds / 3600 % 24, minutes = seconds / 60 % 60, secs = seconds % 60;
  if (days > 0)
    return std::to_string(days) + "d " + std::to_string(hours) + "h " + std::to_string(minutes) + "m";
  if (seconds >= 3600)
    return std::to_string(seconds / 3600) + "h " + std::to_string(minutes) + "m " + std::to_string(secs) +
           "s";
  if (seconds >= 60) return std::to_string(seconds / 60) + "m " + std::to_string(secs) + "s";
  return std::to_string(seconds) + "s";
}

// Only refreshes the label. It neither changes TimeUnlockSlot nor ends by itself; SetupData stops
// it through the handle.
Routine GridPlantController::IUpdateTimer() {
  for (;;) {
    if (TxtTimeLeft) {
      TxtTimeLeft->text = " ";
      TxtTimeLeft->text += FormatTimeLeft(dm()->GD.TimeUnlockSlot);
    }
    co_await RealSeconds(1);
  }
}

void GridPlantController::OnBuy() {
  DataManager* store = dm();
  GameData& gd = store->GD;
  if (!CanBuy) {
    if (Locked) gpc()->Refuse("You must unlock slot " + std::to_string(gd.SlotUnlockedCount + 1) + " first!");
    return;
  }
  // An unstarted gold slot only raises the event here; this method takes no gold for it and starts
  // no timer.
  if (gd.TimeUnlockSlot == -1 && UnlockType == UnlockType::Gold) {
    gpc()->OnUnlockSlotRequested.Invoke(ID);
    return;
  }
  if (gd.TimeUnlockSlot > 0) {
    // During a running timer a press does nothing until six slots are unlocked.
    if (gd.SlotUnlockedCount >= 6) gpc()->OnUnlockSlotRequested.Invoke(ID);
    return;
  }
  // A gem slot not started, or any slot at 0, -2 or -3. Only -1 pays, so only -1 checks the purse.
  const bool pays = gd.TimeUnlockSlot == -1;
  if (UnlockType == UnlockType::Gold && pays && Price > store->Gold()) {
    gpc()->Refuse("Not enough gold!");
    return;
  }
  if (UnlockType == UnlockType::Gem && pays && Price > store->Gem()) return;
  if (pays) {
    if (UnlockType == UnlockType::Gem) {
      int gems = static_cast<int>(Price);
      store->SetGem(store->Gem() - gems);
      trc()->LogSpendGem("unlock_slot", gems);
    } else {
      store->SetGold(store->Gold() - Price);
    }
  }
  const auto& times = gpr()->UnlockSlotCost.Time;
  int time = static_cast<size_t>(ID) < times.size() ? times[static_cast<size_t>(ID)] : 0;
  // With a waiting time the payment only starts the timer. The slot stays locked until a later
  // press arrives with TimeUnlockSlot at 0, -2 or -3 and takes the other branch.
  if (time > 0 && gd.TimeUnlockSlot == -1) {
    gd.TimeUnlockSlot = time;
  } else {
    // The achievement check receives the count from before this unlock.
    store->CheckAndIncreaseAchieUnlockSlot(gd.SlotUnlockedCount);
    ++gd.SlotUnlockedCount;
    gd.TimeUnlockSlot = -1;
    // SetupData below sees an unlocked slot and plays nothing over this animation; its delayed
    // call then hides the effect.
    PlayEffect("unlock_now", false);
  }
  SetupData(ID);
  if (gd.SlotUnlockedCount <= 11) {
    auto& slots = gpc()->GridPlants;
    if (static_cast<size_t>(gd.SlotUnlockedCount) < slots.size() &&
        slots[static_cast<size_t>(gd.SlotUnlockedCount)])
      slots[static_cast<size_t>(gd.SlotUnlockedCount)]->SetupData(gd.SlotUnlockedCount);
  }
}

void GridPlantController::OnPointerEnter(const PointerEventData&) {
  GameplayController* field = gpc();
  // CurrentGridPlant is where a merge lands, so it must not follow the pointer while one is in
  // flight.
  if (field->MergingAuto || field->mergingAuto || IsTrash) return;
  field->CurrentGridPlant = this;
}

void GridPlantController::ShowGlow(bool show) {
  // The tile is made on the first call, even a hiding one, and reused afterwards.
  if (!GlowTile && PfGlowTile) {
    GlowTile = PfGlowTile->Instantiate({}, 0, &gameObject());
    GlowTile->transform().SetLocalPosition({0, 0, 0});
    GlowTile->transform().SetLocalScale({1, 1, 1});
    GlowTile->transform().SetSiblingIndex(1);
  }
  if (GlowTile) GlowTile->SetActive(show);
}
