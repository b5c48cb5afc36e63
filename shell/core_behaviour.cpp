// The controller accessors: each one is the controller's singleton lookup.
#include "shell/core_behaviour.h"

#include "battlefield/gameplay_controller.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "shell/sound_controller.h"
#include "tables/game_play_resource.h"
#include "ui/notice_ui.h"
#include "ui/tutorial_controller.h"
#include "ui/ui_controller.h"

// Static shortcuts through which components reach the scene's controllers, each forwarding to one
// Instance() call. Being static, they also work where no component object is at hand. The full
// controller headers are needed only here, so the class's own header gets by with forward
// declarations.
DataManager* CoreBehaviour::dm() {
  return DataManager::Instance();
}
GamePlayResource* CoreBehaviour::gpr() {
  return GamePlayResource::Instance();
}
UIController* CoreBehaviour::uic() {
  return UIController::Instance();
}
TutorialController* CoreBehaviour::tc() {
  return TutorialController::Instance();
}
TrackingController* CoreBehaviour::trc() {
  return TrackingController::Instance();
}
GameplayController* CoreBehaviour::gpc() {
  return GameplayController::Instance();
}
SoundController* CoreBehaviour::sc() {
  return SoundController::Instance();
}
NoticeUI* CoreBehaviour::nu() {
  return NoticeUI::Instance();
}
