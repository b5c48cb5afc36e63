// The base of every pop-up panel: open, close with its animation, hand back to the panel underneath.
#pragma once

#include <functional>
#include <vector>

#include "engine/routine.h"
#include "engine/tween.h"
#include "shell/singleton.h"

class Animator;
class GameObject;
class SkeletonAnimation;
class Text;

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
  // The close button; panels with more to do on closing extend it.
  virtual void OnClose() { OnClose(false); }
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
