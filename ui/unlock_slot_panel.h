// The timed slot's panel: pay gold to start building or gems to open at once; later, the time left with
// its bar, gems to finish now, or a video to cut the wait.
#pragma once

#include <string>

#include "engine/event.h"
#include "engine/routine.h"
#include "engine/tween.h"
#include "ui/panel_ui_controller.h"

class Button;
class GameObject;
class GridPlantController;
class Image;
class Transform;

class UnlockSlotPanel : public PanelUIController {
 public:
  static constexpr float kBarWidth = 690, kBarHeight = 52;
  static constexpr float kGemButtonBesideVideoX = 190;

  Image* ImgProcess = nullptr;
  Text *TxtTimeLeft = nullptr, *TxtGem = nullptr, *TxtMinute = nullptr, *TxtGold = nullptr,
       *TxtGemUnlockNow = nullptr, *TxtTotalTime = nullptr;
  GameObject *GOUnlock = nullptr, *GOReduce = nullptr, *GOFirstSlot = nullptr;
  Button* BtnGold = nullptr;
  Transform* TfBtnGemReduce = nullptr;
  Transform* TfBtnWatchReduce = nullptr;
  double GoldWant = 0;
  int GemWant = 0;
  bool showLoginReward = false;

  // The seventh slot was paid for and this panel has closed: the login calendar's turn.
  Event<> OnLoginRewardDue;

  void OnOpen();
  void OnUnlock();
  void OnUnlockNow();
  void OnGem();
  void OnWatch();
  void OnClose() override;
  void StartReduce();
  void UpdateStatus();

  void OnEnable() override;

  // The share of the slot's building time still left, 0 to 1; a slot without building time counts as
  // wholly left while it waits, so it never divides by zero.
  static float TimeLeftFraction(int timeLeft, int slotTime);

 private:
  int Slot() const;
  GridPlantController* SlotController() const;
  int SlotValue(const std::vector<int>& column) const;
  void RefreshGoldButton();
  // Opens the slot 0.3 s of real time later, as its own tap would.
  void OpenSlotSoon();
  Routine IReduce();
  RoutineHandle CReduce;
  Connection goldChange_;
};
