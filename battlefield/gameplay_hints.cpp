// On-grid hints (merge hand, quick-buy hand, trash hint), pending drone plants and the per-frame timers.
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "battlefield/gameplay_controller.h"
#include "battlefield/grid_plant_controller.h"
#include "battlefield/plant_controller.h"
#include "battlefield/trash_can.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "player/data_manager.h"

namespace {

// Plants of level 0 or more per level; golden pots (level -1) are left out.
std::array<int, GameData::PlantLevelCount> CountByLevel(const std::vector<GridPlantController*>& slots) {
  std::array<int, GameData::PlantLevelCount> counts{};
  for (GridPlantController* slot : slots) {
    PlantController* plant = slot ? slot->CurrentPlant() : nullptr;
    // The upper bound keeps the index inside the array.
    if (plant && plant->Level >= 0 && plant->Level < GameData::PlantLevelCount)
      ++counts[static_cast<size_t>(plant->Level)];
  }
  return counts;
}

bool AnyPair(const std::array<int, GameData::PlantLevelCount>& counts) {
  return std::any_of(counts.begin(), counts.end(), [](int n) { return n >= 2; });
}

}  // namespace

void GameplayController::Update() {
  const float dt = Time::deltaTime();
  if (dm()->GD.DoneHardTut) {
    TimeShowHand += dt;
    // The timer starts over whether or not a hint came up, so the next try is another 15 s away.
    if (TimeShowHand >= 15) {
      ShowHand();
      if (screen().QuickBuyInteractable()) CheckQuickBuyTut();
      TimeShowHand = 0;
    }
  }
  TimeShowDrone += dt;
  // ShowDrone holds the announcement to one until ResetShowDrone clears both the flag and the
  // timer.
  if (TimeShowDrone >= 25 && !ShowDrone) {
    ShowDrone = true;
    OnDroneDue.Invoke();
  }
}

void GameplayController::ShowHand() {
  if (dm()->GD.AutoMergeing) return;
  std::vector<std::pair<int, GridPlantController*>> plants;
  for (GridPlantController* slot : GridPlants) {
    PlantController* plant = slot ? slot->CurrentPlant() : nullptr;
    if (plant && !plant->IsPot && plant->Level >= 0 && plant->Level < 69)
      plants.emplace_back(plant->Level, slot);
  }
  // Sorting from the highest level down puts equal levels side by side, so comparing neighbours
  // finds the highest pair: 2, 5, 3, 5, 2 becomes 5, 5, 3, 2, 2 and the hand links the two 5s. The
  // stable sort keeps slot order, so it moves from the later slot to the earlier.
  std::stable_sort(plants.begin(), plants.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = 1; i < plants.size(); ++i)
    if (plants[i].first == plants[i - 1].first) {
      OnShowHand.Invoke(plants[i].second, plants[i - 1].second);
      return;
    }
}

void GameplayController::CheckQuickBuyTut() {
  // With a pair on the grid merging comes first, which is the case ShowHand covers.
  if (AnyPair(CountByLevel(GridPlants))) return;
  if (GetFreeGridPlant()) OnQuickBuyHintDue.Invoke();
}

void GameplayController::CheckTrashTut() {
  GameData& gd = dm()->GD;
  if (AnyPair(CountByLevel(GridPlants))) {
    // A pair can make room by merging, so the trash can and its pending hint are withdrawn.
    if (gd.DoneTrashTut) {
      TrashCan::Instance()->TurnOffTrash();
      CancelShowHandTrashTut();
    }
    return;
  }
  GridPlantController* lowest = nullptr;
  for (GridPlantController* slot : GridPlants) {
    PlantController* plant = slot ? slot->CurrentPlant() : nullptr;
    if (plant && plant->Level >= 0 && (!lowest || plant->Level < lowest->CurrentPlant()->Level))
      lowest = slot;
  }
  // Happens when the grid holds no plant of level 0 or more, for instance only golden pots.
  if (!lowest) return;
  if (gd.DoneTrashTut) {
    TrashCan::Instance()->TurnOnTrash();
    // A timer already running is left alone. Otherwise repeated calls from a full grid, every 2 s
    // in fast generation, would keep pushing the 10 s hint back.
    if (!TShowHandTrashTut.IsActive()) {
      TShowHandTrashTut = Tween::DelayedCall(
          10.0f, [this, lowest] { OnShowHand.Invoke(lowest, TrashGridPlant); }, true);
      TShowHandTrashTut.SetTarget(&gameObject());
    }
    return;
  }
  const int last = gd.SlotUnlockedCount - 1;
  const bool popUps = screen().PopUpsShown();
  // Compares the gold with the price of the last unlocked slot: with 5 unlocked that is index 4.
  // An index outside the grid counts as not poor.
  const bool poor = last >= 0 && static_cast<size_t>(last) < GridPlants.size() &&
                    dm()->Gold() < GridPlants[static_cast<size_t>(last)]->Price;
  if (tutorial().IsCurrentTut("TrashTut") || popUps || poor) return;
  OnShowHand.Invoke(lowest, TrashGridPlant);
  PlantController* kept = lowest->CurrentPlant();
  // Only the lowest plant stays movable, so the guided step cannot be done with another one.
  // Nothing in this method gives the others their touch back.
  for (GridPlantController* slot : GridPlants)
    if (PlantController* plant = slot ? slot->CurrentPlant() : nullptr) plant->CanTouch = plant == kept;
  OnTrashTutDue.Invoke(kept, lowest->transform().position());
}

void GameplayController::CancelShowHandTrashTut() {
  // The timer goes first, so it cannot bring the hand back after the cancel.
  TShowHandTrashTut.Kill();
  OnCancelHand.Invoke();
}

void GameplayController::CheckGetDrone() {
  GameData& gd = dm()->GD;
  // The loop runs on a copy of the count, and the record drops by one only for a plant that found
  // a slot. With 3 pending and 2 free slots, 1 stays for a later call.
  for (int i = gd.DronePlantBought; i > 0; --i) {
    if (!AddPlant(PlantShowUpType::Drone, dm()->DroneLevelPlant(), false)) break;
    gd.DronePlantBought -= 1;
  }
}

void GameplayController::ResetShowDrone() {
  TimeShowDrone = 0;
  ShowDrone = false;
}
