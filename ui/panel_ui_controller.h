// The base of every pop-up panel: open, close with its animation, hand back to the panel underneath.
#pragma once

#include <functional>
#include <vector>

#include "engine/routine.h"
#include "engine/tween.h"
#include "shell/singleton.h"

class Animator;
class DronePanel;
class GameObject;
class PanelUIController;
class SkeletonAnimation;
class Text;

// Which panels have opened and which one to return to. Lives on the pop-up layer until the main screen
// keeps these itself.
class PanelRegistry : public SingletonCore<PanelRegistry> {
 public:
  std::vector<PanelUIController*> Panels;      // every panel opened so far, in first-open order
  PanelUIController* LastPanelOpen = nullptr;  // the panel opened while no other one was open
  std::vector<PanelUIController*> AllPanels;   // every panel the scene built, opened or not
  GameObject* GOPopUps = nullptr;              // the pop-up layer, parent of every panel
  ::DronePanel* DronePanel = nullptr;
};

class PanelUIController : public CoreBehaviour {
 public:
  bool IsOpen = false;
  bool IsVideoContainPanel = false;
  SkeletonAnimation* Ske = nullptr;
  bool SkeShowEnd = true;
  Animator* Anim = nullptr;
  bool AutoCloseBase = false;
  bool StartCloseFromStart = false;
  int TimeClose = 0;  // seconds of real time
  Text* TxtTimeLeftClose = nullptr;
  std::function<void()> CloseCallback;
  RoutineHandle CAutoClose;

  void OnOpen();
  void OnClose() { OnClose(false); }
  // Starts closing; returns the real-time seconds until the panel is hidden.
  float OnClose(bool flag);
  void Close();
  void AutoClose();
  void StopAutoClose();

  void Awake() override;

 private:
  Routine IAutoClose();
  // The delayed hide; killed when the panel opens again before it runs.
  TweenHandle TClose;
};
