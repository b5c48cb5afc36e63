// The bot follows a tutorial step as a new player does: it taps what the step highlights, or makes the
// drag the step asks for on the grid.
#include "app/bots/greedy_bot.h"

#include "battlefield/gameplay_controller.h"
#include "battlefield/grid_plant_controller.h"
#include "battlefield/plant_controller.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "player/data_manager.h"
#include "ui/tutorial_controller.h"
#include "ui/tutorial_item.h"
#include "ui/ui_controller.h"

bool GreedyBot::TryTutorial() {
  TutorialController* tut = TutorialController::Find();
  if (!tut || !tut->TutContentShowing() || !tut->CurrentTut) return false;
  const TutorialItem& step = *tut->CurrentTut;
  GameplayController* field = gpc();
  if (step.ID == "HardTut3") {
    TryMerge();
    return true;  // until the pair has landed there is nothing else to do
  }
  if (step.ID == "HardTut5") {
    UIController* ui = uic();
    GridPlantController* from = ui->HandFrom;
    GridPlantController* to = ui->HandTo;
    if (!from || !to) {
      for (GridPlantController* slot : field->GridPlants)
        if (slot && !from && Movable(slot->CurrentPlant())) from = slot;
      const int unlocked = dm()->GD.SlotUnlockedCount;
      for (int i = 0; i < unlocked && static_cast<size_t>(i) < field->GridPlants.size(); ++i)
        if (GridPlantController* slot = field->GridPlants[static_cast<size_t>(i)];
            slot && !slot->CurrentPlant()) {
          to = slot;
          break;
        }
    }
    if (from && to && Movable(from->CurrentPlant()))
      Drag(ScreenOf(from->CurrentPlant()->transform()), ScreenOf(to->transform()));
    return true;
  }
  if (step.ID == "TrashTut") {
    const PlantController* kept = tut->CurrentTrashTutPlant;
    if (kept && field->TrashGridPlant)
      Drag(ScreenOf(kept->transform()), ScreenOf(field->TrashGridPlant->transform()));
    return true;
  }
  const Button* target = step.BtnClick;
  const Image* face = target ? target->gameObject().GetComponent<Image>() : nullptr;
  if (face && face->raycastTarget && Usable(target)) {
    Canvas::ForceUpdateCanvasOf(target->gameObject());
    Tap(ScreenOf(target->transform()));
  }
  return true;  // the shadow covers everything else
}
