// Golden plant: the pot is swapped for a real plant on its own slot, free, for a video or for gems.
#include "ui/golden_plant_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/ads_manager.h"
#include "battlefield/gameplay_controller.h"
#include "battlefield/grid_plant_controller.h"
#include "battlefield/plant_controller.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "player/format_constants.h"
#include "player/tool_helper.h"
#include "tables/game_play_resource.h"

namespace {
// Runs the offer made for a golden pot. SetupData fills two plant cards and remembers the pot; a
// claim, a finished video or a gem payment then goes through Replace, which puts a plant on the
// pot's slot and closes the panel. The pot is held by a handle and looked up again at each step,
// because it can leave the grid while the panel or a video is showing. Closing without a choice
// discards the pot instead.
constexpr float kGrowDelay = 0.2f;  // real seconds between the swap and the new plant's growth effect

// Null for a level outside the plant table, so a caller must cope with a missing row; the cards
// and the price then work from 0.
const PlantData* Row(int level) {
  const auto& rows = CoreBehaviour::gpr()->PlantDatas;
  if (level < 0 || static_cast<size_t>(level) >= rows.size()) return nullptr;
  return &rows[static_cast<size_t>(level)];
}
}  // namespace

PlantController* GoldenPlantPanel::Plant() const {
  return static_cast<PlantController*>(plant_.Get());
}

// Levels count from 0 in the data and from 1 on the card: level 4 shows icon_plant_4 under "Level
// 5".
void GoldenPlantPanel::ShowPlant(int level, Image* picture, Text* txtLevel, Text* txtDmg, Text* txtFirerate) {
  const PlantData* row = Row(level);
  if (picture) picture->sprite = "icon_plant_" + std::to_string(std::max(0, level));
  if (txtLevel) txtLevel->text = "Level " + std::to_string(level + 1);
  if (txtDmg) txtDmg->text = ToolHelper::FormatDouble(row ? row->Damage : 0);
  if (txtFirerate) txtFirerate->text = Constants::FormatUpToTwoDecimals(row ? row->Firerate : 0);
}

void GoldenPlantPanel::SetupData(PlantController* plant) {
  PanelUIController::OnOpen();
  DataManager* store = dm();
  AutoLevel = store->AutoLevelPlant();
  VideoLevel = store->VideoLevelPlant();
  ShowPlant(AutoLevel, SkePlant1, TxtLevel1, TxtDmg1, TxtFirerate1);
  ShowPlant(VideoLevel, SkePlant2, TxtLevel2, TxtDmg2, TxtFirerate2);

  const PlantData* row = Row(VideoLevel);
  // Four fifths of the table price, rounded down and never below 2: 9 gives floor(7.2) = 7, while
  // 2 gives 1 and is raised to 2.
  GemPrice = std::max(2, static_cast<int>(std::floor(0.8 * (row ? row->GemPrice : 0))));
  if (TxtGemPrice) TxtGemPrice->text = std::to_string(GemPrice);

  const auto& taken = store->GD.PlantVideoBuy;
  // A plant level is offered for a video once; a level outside the saved list counts as not taken
  // yet.
  const bool takenBefore = VideoLevel >= 0 && static_cast<size_t>(VideoLevel) < taken.size() &&
                           taken[static_cast<size_t>(VideoLevel)];
  const bool video = AdsManager::Instance()->IsReady() && !takenBefore;
  if (GOBtnWatch) GOBtnWatch->SetActive(video);
  if (TfBtnGem) TfBtnGem->SetAnchoredPosition({video ? StartPosBtnGem : 0, TfBtnGem->anchoredPosition().y});

  plant_ = plant ? plant->handle() : Handle<Component>();
  if (plant) plant->TAutoSetupPlant.Kill();
}

int GoldenPlantPanel::PotSlot() const {
  PlantController* pot = Plant();
  const auto& slots = gpc()->GridPlants;
  const auto slot = pot ? std::find(slots.begin(), slots.end(), pot->GridPlantParent) : slots.end();
  // The parent link alone is not enough: the slot must also still name this pot as its current
  // plant.
  if (slot == slots.end() || !*slot || (*slot)->CurrentPlant() != pot) return -1;
  return static_cast<int>(slot - slots.begin());
}

bool GoldenPlantPanel::Replace(int level) {
  const int index = PotSlot();
  if (index < 0) {
    // The pot has left the grid meanwhile: no slot to fill, and nothing is paid for.
    PanelUIController::OnClose(false);
    return false;
  }
  PlantController* pot = Plant();
  // Plant() reads null from here on, so the pot is fetched first, and OnDisable finds no pot to
  // touch when the panel closes.
  plant_.Reset();
  pot->ThrowToTrash(/*animate=*/false);  // the pot turns into the plant: nothing goes into the trash can
  if (PlantController* grown = gpc()->AddPlant(PlantShowUpType::Straight, level, index, true)) {
    Tween::DelayedCall(
        kGrowDelay,
        [grown] {
          if (grown->GOEffectGrow) grown->GOEffectGrow->SetActive(true);
          if (grown->SkePlant) grown->SkePlant->SetAnimation(0, "income", false);
        },
        true)
        .SetTarget(&grown->gameObject());
  }
  PanelUIController::OnClose(false);
  return true;
}

void GoldenPlantPanel::OnClaim() {
  if (Replace(AutoLevel)) trc()->LogEvent("BuyGoldenPlant", "type", "claimNow");
}

void GoldenPlantPanel::OnWatch() {
  AdsManager::Instance()->ShowRewardVideo([this] { OnWatchDone(); });
}

// Runs some time after the press, so Replace looks for the pot again. The level is marked as taken
// only when that succeeded; otherwise its video offer remains.
void GoldenPlantPanel::OnWatchDone() {
  if (!Replace(VideoLevel)) return;
  auto& taken = dm()->GD.PlantVideoBuy;
  if (VideoLevel >= 0 && static_cast<size_t>(VideoLevel) < taken.size())
    taken[static_cast<size_t>(VideoLevel)] = true;
  trc()->LogEvent("BuyGoldenPlant", "type", "watchVideo");
}

void GoldenPlantPanel::OnBuyGem() {
  // Checked before any gems are taken, because Replace can still refuse and the payment below is
  // not undone.
  if (PotSlot() < 0) {
    PanelUIController::OnClose(false);
    return;
  }
  if (dm()->Gem() < GemPrice) return;
  dm()->SetGem(dm()->Gem() - GemPrice);
  trc()->LogSpendGem("buy_golden_plant", GemPrice);
  Replace(VideoLevel);
  trc()->LogEvent("BuyGoldenPlant", "type", "useGem");
}

float GoldenPlantPanel::OnClose(bool deletePot) {
  const float delay = PanelUIController::OnClose(false);
  if (!deletePot) return delay;
  trc()->LogEvent("BuyGoldenPlant", "type", "closePopup");
  if (PlantController* pot = Plant()) {
    plant_.Reset();
    pot->ThrowToTrash();
  }
  return delay;
}

void GoldenPlantPanel::OnDisable() {
  // Closed under another panel, the pot stays on offer: it must not run out behind the player's back.
  if (PlantController* pot = Plant()) pot->TAutoSetupPlant.Kill();
}
