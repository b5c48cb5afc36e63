// The base of nearly every game component, with accessors to the scene's controllers.
#pragma once

#include "engine/component.h"

class DataManager;
class GamePlayResource;
class UIController;
class TutorialController;
class TrackingController;
class GameplayController;
class SoundController;
class NoticeUI;

// Each accessor asks the controller's singleton base every time; none keeps a reference of its own. A
// controller the scene did not build is an error: logged, and thrown to the calling frame callback.
class CoreBehaviour : public Component {
 public:
  static DataManager* dm();
  static GamePlayResource* gpr();
  static UIController* uic();
  static TutorialController* tc();
  static TrackingController* trc();
  static GameplayController* gpc();
  static SoundController* sc();
  static NoticeUI* nu();
};
