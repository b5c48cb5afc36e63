// The lab panel: opens on the main screen's lab button and keeps its counters and tracks up to date.
#include "ui/lab_research_panel.h"

#include <algorithm>
#include <string>

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "player/data_manager.h"
#include "tables/game_play_resource.h"
#include "ui/lab_research_ui_element.h"
#include "ui/ui_controller.h"

// Keeps the lab's shared parts in step with its two research cards: water, gems and the plant
// named by the manual track's next condition. A water change refreshes the cards as well while the
// panel is open. A card raises ShowChangePlantEffect when it finds a level being gained, and
// closing the panel turns that flag into the plant change on the main screen, half a second later
// in real time.
void LabResearchPanel::OnOpen() {
  PanelUIController::OnOpen();
  OnUpdate();
  OnWaterChange();
  OnGemChange();
  ShowChangePlantEffect = false;
}

void LabResearchPanel::OnUpdate() {
  for (LabResearchUIElement* element : {labAuto, labManual})
    if (element && element->gameObject().activeInHierarchy()) element->Check();
  const auto& manual = gpr()->LabResearchDatabase.Manual;
  const int c = LabResearchUIElement::AtLevel(manual.conditionLevel, dm()->GD.LabResearch.Manual.Level);
  // The condition level counts from 1, icons and HighestPlantLevel() from 0: a condition of 12
  // shows icon_plant_11 and stays grey while the highest level is below 11.
  if (imgPlant) imgPlant->sprite = "icon_plant_" + std::to_string(std::clamp(c - 1, 0, 69));
  if (txtPlantLevel) txtPlantLevel->text = std::to_string(c);
  const bool grey = dm()->HighestPlantLevel() < c - 1;
  for (Image* image : imgToGrey)
    if (image) image->material = grey ? uic()->MtGrey2 : nullptr;
}

void LabResearchPanel::OnWaterChange() {
  if (txtWater) txtWater->text = std::to_string(dm()->Water());
  if (IsOpen) OnUpdate();  // the water colour of each track follows
}

void LabResearchPanel::OnGemChange() {
  if (txtGem) txtGem->text = std::to_string(dm()->Gem());
}

void LabResearchPanel::OnClose() {
  PanelUIController::OnClose();
  UIController* ui = uic();
  if (ShowChangePlantEffect) {
    ShowChangePlantEffect = false;
    TChangePlant.Kill();
    TChangePlant = Tween::DelayedCall(
        0.5f,
        [ui] {
          ui->PlayChangePlant();
          ui->OnUpdateBtnAddPlant();
          ui->CheckButtons();
        },
        /*realTime=*/true);
    TChangePlant.SetTarget(&gameObject());
  }
  ui->CheckButtons();
}
