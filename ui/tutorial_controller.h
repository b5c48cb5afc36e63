// The tutorials: the guided first game, the discard step and the booster and lab chains. Each step lays a
// shadow with one highlighted target, a hand and a text; its tap handler does the real action and moves on.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "battlefield/field_queries.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "shell/singleton.h"

class Button;
class GameObject;
class Image;
class PlantController;
class Prefab;
class RectTransform;
class Text;
class Transform;
class TutorialItem;

class TutorialController : public SingletonCore<TutorialController>, public FieldTutorial {
 public:
  // ---- the overlay (built by the scene) ----
  RectTransform* RTHand = nullptr;  // the pointing hand; its fingertip is the holder's position
  RectTransform* RTText = nullptr;  // the text box
  Text* TxtTutText = nullptr;
  Transform* TutHolder = nullptr;    // parent of the live step
  GameObject* TutContent = nullptr;  // the whole overlay: active exactly while a tutorial runs
  Image* ImgShadow = nullptr;        // full screen; while it catches touches nothing under it can be touched
  std::vector<Image*> ImgShades;     // the dark shade around the highlighted rectangle: four pieces
  std::vector<Image*> ImgFrames;     // the bright edge of the highlighted rectangle: four pieces
  // Where the bottom bar sits without a banner; the steps' layouts assume it there.
  float BottomBarRestY = 0;

  // ---- step templates ----
  std::vector<const Prefab*> Tutorials;  // the first game's seven steps
  const Prefab* TrashTut = nullptr;
  std::vector<const Prefab*> AngryTuts, FastGenTuts, DoubleRichTuts, AutoMergeTuts;  // two each
  std::vector<const Prefab*> LabTuts, LabAutoTuts;                                   // three each

  TutorialItem* CurrentTut = nullptr;  // the live copy of the current step
  bool ShowingTrashTut = false;
  PlantController* CurrentTrashTutPlant = nullptr;
  bool HardTutStarted = false;

  // Shows a step from its template; `onTap` runs when its target is tapped. Returns the live step.
  TutorialItem* HardTutSetup(const Prefab* tmpl, std::function<void()> onTap = {});
  // Finishing a step destroys its live copy; finishing a chain also hides the overlay.
  void FinishChain();
  // A step's text: the language text of its key with every backslash-n as a line break.
  static std::string StepText(std::string_view key);

  // ---- the first game ----
  void StartHardTut();
  // Gold for the two plants the first game buys for its merge.
  double MergePairCost() const;
  void HardTut1Click();
  void HardTut2Click();
  void HardTut3Done();
  void HardTut4Click();
  void HardTut5Done();
  void HardTut6Click();
  void HardTut7Click();

  // ---- discarding a plant ----
  void ShowTrashTut(Vector3 position);
  void TrashTutDone();

  // ---- boosters ----
  void ShowAngryTut();
  void AngryTut1Click();
  void AngryTut2Click();
  void ShowFastGenTut();
  void FastGenTut1Click();
  void FastGenTut2Click();
  void ShowAutoMergeTut();
  void AutoMergeTut1Click();
  void AutoMergeTut2Click();
  void ShowDoubleRichTut();
  void DoubleRichTut1Click();
  void DoubleRichTut2Click();

  // ---- the lab ----
  void ShowLabTut();
  void LabTut1Click();
  void LabTut2Click();
  void LabTut3Click();
  void ShowLabAutoTut();
  void CheckShowLabAutotut();
  void LabAutoTut1Click();
  void LabAutoTut2Click();
  void LabAutoTut3Click();

  // ---- what the battlefield reads and the moves it reports ----
  bool TutContentShowing() const override;
  bool IsCurrentTut(const char* id) const override;
  bool IsShowingTrashTut() const override { return ShowingTrashTut; }
  const PlantController* TrashTutPlant() const override { return CurrentTrashTutPlant; }
  void OnPlantMerged();
  void OnPlantMoved();
  void OnPlantThrown();

  void Update() override;

 private:
  Routine IStartHardTut();
  void FinishStep();
  // Whether a chain may start now: its templates exist, and no step or panel of another kind is on show;
  // in that case it waits in `pendingChain_` and starts once the screen is free.
  bool CanStart(const std::vector<const Prefab*>& chain, size_t steps, const char* name,
                void (TutorialController::*show)());
  // An open panel that a step would neither close nor drive, such as the login calendar.
  bool PanelInTheWay() const;
  void ClosePanelsFor(const TutorialItem& step);
  // The button a step's rectangle goes onto, if it is one that follows a button on screen.
  Button* TargetOf(const TutorialItem& step) const;
  void MoveOnto(TutorialItem& step, const Button& target);
  void LockForHardTut();
  // Lays the shade and the frame around the live step's rectangle.
  void LayShadow();
  void Show(const Prefab* tmpl, void (TutorialController::*onTap)());
  bool holdPause_ = false;  // the live step keeps the game stopped
  void (TutorialController::*pendingChain_)() = nullptr;
};
