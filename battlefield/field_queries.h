// What the battlefield asks of the screens above it. The scene hands it the main screen and the
// tutorial; the battlefield only reads through these, it never commands them.
#pragma once

class PlantController;

// The main screen, as the battlefield sees it.
class FieldScreen {
 public:
  virtual ~FieldScreen() = default;
  virtual bool QuickBuyInteractable() const = 0;
  // The pop-up layer is on show (a panel is open or closing).
  virtual bool PopUpsShown() const = 0;
  virtual bool MissionPanelOpen() const = 0;
  // A pop-up panel is open (ads stop time too, so time standing still does not say this).
  virtual bool PanelOpen() const = 0;
};

// The tutorial on show, as the battlefield sees it: which plant a guided step lets the finger move.
class FieldTutorial {
 public:
  virtual ~FieldTutorial() = default;
  virtual bool IsCurrentTut(const char* id) const = 0;
  virtual bool TutContentShowing() const = 0;
  virtual bool IsShowingTrashTut() const = 0;
  virtual const PlantController* TrashTutPlant() const = 0;
};
