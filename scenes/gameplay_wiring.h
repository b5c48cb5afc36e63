// Connects what the store and the battlefield announce to the screens that listen, in the order play
// needs, and runs the gameplay scene's start-up.
#pragma once

#include "engine/component.h"

class ClaimLosePanel;
class ClaimUnlockPlantPanel;
class ClaimWinPanel;
class DataManager;
class GameplayController;
class GoldenPlantPanel;
class NoticeUI;
class TutorialController;
class UIController;

namespace GameplayWiring {

// Every controller of the gameplay scene that takes part in the connections; none may be missing.
struct Controllers {
  DataManager* Store = nullptr;
  GameplayController* Field = nullptr;
  UIController* Screen = nullptr;
  TutorialController* Tutorial = nullptr;
  NoticeUI* Notice = nullptr;
  ClaimWinPanel* WinPanel = nullptr;
  ClaimLosePanel* LosePanel = nullptr;
  ClaimUnlockPlantPanel* NewPlantPanel = nullptr;
  GoldenPlantPanel* GoldenPanel = nullptr;
};

// Each listener is bound to its own component's life.
void Connect(const Controllers& c);

}  // namespace GameplayWiring

// The gameplay scene's start-up, once every component is awake: notifications cancelled, the record
// loaded or made, play started, the main screen started, and only then saves accepted.
class GameplayStartup : public Component {
 public:
  void Start() override;
};
