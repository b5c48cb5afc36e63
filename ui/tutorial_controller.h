// The first-run tutorial. Its guided steps arrive with their own change; until then it hands the
// battlefield straight back, as its last step does, so a new player's first stage starts.
#pragma once

#include <string>

#include "battlefield/field_queries.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/math.h"
#include "shell/singleton.h"

class PlantController;

class TutorialController : public SingletonCore<TutorialController>, public FieldTutorial {
 public:
  // Until the guided steps exist, play goes straight to what their last step does.
  void StartHardTut();
  bool HardTutStarted = false;

  // ---- fight ----
  void ShowAngryTut() { Debug::Log("Tutorial: angry"); }
  void ShowFastGenTut() { Debug::Log("Tutorial: fast generation"); }
  void ShowDoubleRichTut() { Debug::Log("Tutorial: double rich"); }
  void ShowAutoMergeTut() { Debug::Log("Tutorial: auto-merge"); }
  // ---- end fight ----

  // ---- handling ----
  struct TutStep {
    std::string ID;
  };
  const TutStep* CurrentTut = nullptr;  // the guided step on show, if any
  GameObject* TutContent = nullptr;     // tutorial content on screen
  bool TutContentShowing() const override { return TutContent && TutContent->activeInHierarchy(); }
  bool ShowingTrashTut = false;
  PlantController* CurrentTrashTutPlant = nullptr;
  bool IsCurrentTut(const char* id) const override { return CurrentTut && CurrentTut->ID == id; }
  bool IsShowingTrashTut() const override { return ShowingTrashTut; }
  const PlantController* TrashTutPlant() const override { return CurrentTrashTutPlant; }
  static inline const TutStep kTrashTutStep{"TrashTut"};
  void ShowTrashTut(Vector3 /*position*/) {
    ShowingTrashTut = true;
    CurrentTut = &kTrashTutStep;
    Debug::Log("Tutorial: trash");
  }
  void TrashTutDone();
  void HardTut3Done() { CurrentTut = nullptr; }
  void HardTut5Done() { CurrentTut = nullptr; }
  // The battlefield's moves that finish a guided step.
  void OnPlantMerged() {
    if (IsCurrentTut("HardTut3")) HardTut3Done();
  }
  void OnPlantMoved() {
    if (IsCurrentTut("HardTut5")) HardTut5Done();
  }
  void OnPlantThrown() {
    if (IsCurrentTut("TrashTut")) TrashTutDone();
  }
  // ---- end handling ----
};
