// The first-run tutorial's hand-back to play.
#include "ui/tutorial_controller.h"

#include "ads/ads_manager.h"
#include "battlefield/gameplay_controller.h"
#include "player/data_manager.h"
#include "ui/ui_controller.h"

void TutorialController::StartHardTut() {
  HardTutStarted = true;
  Debug::Log("Tutorial: guided start");
  // The last guided step: the tutorial counts as done, the battlefield starts and the main buttons unlock.
  dm()->GD.DoneHardTut = true;
  AdsManager::Instance()->LoadBanner();
  gpc()->FirstStart();
  uic()->EnableAllButtons();
}

void TutorialController::TrashTutDone() {
  ShowingTrashTut = false;
  CurrentTrashTutPlant = nullptr;
  dm()->GD.DoneTrashTut = true;
  CurrentTut = nullptr;
}
