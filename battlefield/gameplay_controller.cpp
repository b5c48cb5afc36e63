// Start of play, placing plants on slots, the gold price of a plant and the interstitial pacing of buys.
#include "battlefield/gameplay_controller.h"

#include <cmath>

#include "battlefield/grid_plant_controller.h"
#include "battlefield/plant_controller.h"
#include "engine/log.h"
#include "engine/random.h"
#include "player/data_manager.h"
#include "shell/saturating.h"
#include "shell/smart_pool.h"
#include "tables/game_play_resource.h"

namespace {
// Stands in for a query the scene forgot to connect, after the error is logged: nothing is on show.
struct NothingShown final : FieldScreen, FieldTutorial {
  // Answers true, unlike the other queries, so the quick-buy hint that Update gates on this still
  // works without a main screen.
  bool QuickBuyInteractable() const override { return true; }
  bool PopUpsShown() const override { return false; }
  bool MissionPanelOpen() const override { return false; }
  bool PanelOpen() const override { return false; }
  bool IsCurrentTut(const char*) const override { return false; }
  bool TutContentShowing() const override { return false; }
  bool IsShowingTrashTut() const override { return false; }
  const PlantController* TrashTutPlant() const override { return nullptr; }
};
const NothingShown kNothingShown;

// One NothingShown object converts to either query type, so callers of screen() and tutorial()
// always get a usable reference and need no null check. The error is logged on each call, not
// once.
template <class T>
const T& Wired(const T* query, const char* name) {
  if (query) return *query;
  Debug::LogError(std::string("Missing controller: GameplayController.") + name +
                  " was not connected by the scene");
  return kNothingShown;
}
}  // namespace

const FieldScreen& GameplayController::screen() const {
  return Wired(Screen, "Screen");
}
const FieldTutorial& GameplayController::tutorial() const {
  return Wired(Tutorial, "Tutorial");
}

// A slot without a plant is written as -1, the value StartGameplay skips when it puts the stored
// plants back. A plant whose own Level is -1 is stored the same way.
void GameplayController::SaveGridPlants() {
  std::vector<int> levels(GridPlants.size(), -1);
  for (size_t i = 0; i < GridPlants.size(); ++i)
    if (PlantController* plant = GridPlants[i] ? GridPlants[i]->CurrentPlant() : nullptr)
      levels[i] = plant->Level;
  dm()->UpdateGridPlant(levels);
}

void GameplayController::StartGameplay() {
  for (size_t i = 0; i < GridPlants.size(); ++i)
    if (GridPlants[i]) GridPlants[i]->SetupData(static_cast<int>(i));
  GameData& gd = dm()->GD;
  if (!gd.DoneHardTut) {
    OnHardTutRequested.Invoke();
    return;
  }
  // This only schedules the start, so the loop below places the stored plants before the stage and
  // the generator begin.
  FirstStart();
  for (int i = 0; i < GameData::GridSize; ++i) {
    int level = gd.GridPlant[static_cast<size_t>(i)];
    // Restoring uses the slot-index overload: with check false it does not offer the plant to the
    // achievement again, and it does not rewrite the stored grid halfway through.
    if (level >= 0) AddPlant(PlantShowUpType::Straight, level, i, false);
  }
}

void GameplayController::FirstStart() {
  // The stored stage is read when the delay ends, not when it is scheduled.
  Tween::DelayedCall(
      0.5f,
      [this] {
        StartStage(dm()->GD.CurrentStage);
        StartPlantAuto();
      },
      true)
      .SetTarget(&gameObject());
}

GridPlantController* GameplayController::GetFreeGridPlant() {
  for (GridPlantController* slot : GridPlants)
    if (slot && !slot->Locked && !slot->CurrentPlant()) return slot;
  return nullptr;
}

// Null means nothing was placed: no template, nothing from the pool, or an object without a
// PlantController. Both AddPlant overloads then leave counts and achievements alone.
PlantController* GameplayController::SpawnPlant(PlantShowUpType type, int level, GridPlantController* slot) {
  if (!PfPlant) {
    Debug::LogError("GameplayController has no plant template");
    return nullptr;
  }
  GameObject* object = Quorvane::Tools::SmartPool::Instance()->Spawn(PfPlant, slot->transform().position());
  auto* plant = object ? object->GetComponent<PlantController>() : nullptr;
  if (plant) plant->SetupData(level, slot, type);
  return plant;
}

bool GameplayController::AddPlant(PlantShowUpType type, int level, bool increase) {
  GridPlantController* slot = GetFreeGridPlant();
  if (!slot) return false;
  if (!SpawnPlant(type, level, slot)) return false;
  if (increase) {
    // Counted before the buyer pays, so the next buy, however soon, already costs the raised price.
    auto& counts = dm()->GD.PlantBuyCount;
    // A level outside the table of counts is skipped here, yet the buy still counts towards the
    // interstitial below.
    if (level >= 0 && static_cast<size_t>(level) < counts.size())
      counts[static_cast<size_t>(level)] = SaturatingAdd(counts[static_cast<size_t>(level)], 1);
    // Raised after the level's count has moved, so a listener that calls PlantPrice gets the new
    // price.
    OnQuickBuyPriceChange.Invoke();
    SetPlantBuyCount(SaturatingAdd(PlantBuyCount(), 1));
  }
  SaveGridPlants();
  dm()->CheckAndIncreaseAchieGetPlant(level);
  return true;
}

PlantController* GameplayController::AddPlant(PlantShowUpType type, int level, int slotIndex, bool check) {
  if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= GridPlants.size() ||
      !GridPlants[static_cast<size_t>(slotIndex)])
    return nullptr;
  PlantController* plant = SpawnPlant(type, level, GridPlants[static_cast<size_t>(slotIndex)]);
  if (plant && check) dm()->CheckAndIncreaseAchieGetPlant(level);
  return plant;
}

// Counts up to a drawn threshold and starts over. With a threshold of 4, the values 1, 2 and 3 are
// stored, and 4 sets the count back to 0 and draws the next threshold.
void GameplayController::SetPlantBuyCount(int value) {
  const AdsConfig& ads = gpr()->AdsConfig;
  auto draw = [&] { return Random::Range(ads.MinNumberBuyPlant, ads.MaxNumberBuyPlant + 1); };
  if (RandomPlantBuyCount == 0) RandomPlantBuyCount = draw();
  plantBuyCount_ = value;
  if (plantBuyCount_ >= RandomPlantBuyCount) {
    RandomPlantBuyCount = draw();
    plantBuyCount_ = 0;
    // The count starts over even when the stage is too low for an ad. Stages count from 0: with
    // StageStartShowFullBuyPlant at 3, index 2 is the first to pass (2 > 1).
    if (dm()->GD.CurrentStage > ads.StageStartShowFullBuyPlant - 2) dm()->ShowInterstitialAds();
  }
}

double GameplayController::PlantPrice(int level) const {
  const auto& rows = gpr()->PlantDatas;
  const auto& next = gpr()->PlantDatabase.CostNext;
  const auto& counts = dm()->GD.PlantBuyCount;
  // A level without a row in both tables costs 0, which covers the negative level too.
  if (level < 0 || static_cast<size_t>(level) >= rows.size() || static_cast<size_t>(level) >= next.size())
    return 0;
  // With CostBase 100, CostNext 1.5 and two earlier buys, the growth is 2.25 and the price 225. A
  // power in double precision would round differently and shift prices at higher counts.
  float growth =
      powf(next[static_cast<size_t>(level)], static_cast<float>(counts[static_cast<size_t>(level)]));
  return rows[static_cast<size_t>(level)].CostBase * static_cast<double>(growth);
}
