// A player for headless runs: buys, opens pots, merges pairs and clears a full grid, through the same
// taps and drags a person would make on the screen.
#pragma once

#include <deque>

#include "engine/math.h"
#include "shell/singleton.h"

class Button;
class PanelUIController;
class PlantController;

class GreedyBot : public CoreBehaviour {
 public:
  // Puts a bot on the battlefield once it is there; false until then.
  static bool StartWhenFieldReady();

  // Seconds of real time between two decisions, as a quick but human player.
  float thinkInterval = 0.25f;

  void Update() override;

 private:
  struct Gesture {
    enum Kind { Down, Move, Up } kind;
    Vector2 screen;
  };

  void Decide();
  bool TryOpenPot();
  bool TryMerge();
  bool TryBuy();
  bool TryUnlockSlot();
  bool TryDiscard();
  bool TryClaimPanel();
  // A sponsored card on show: closed with its close button once it offers one, as a player would.
  bool TryCloseAdCard();
  // Boosters (bot_boosters.cpp): a main-screen booster button when it pays, and the open booster or
  // offline panel's best buy.
  bool TryUseBooster();
  bool TryBoosterPanel();
  bool TapButton(Button* button);
  void Tap(Vector2 screen);
  void Drag(Vector2 from, Vector2 to);
  static Vector2 ScreenOf(const Transform& transform);
  static bool Movable(const PlantController* plant);

  std::deque<Gesture> gestures_;
  float sinceDecision_ = 0;
  double lastBoosterDecision_ = -1e9;
  const PanelUIController* watchedPanel_ = nullptr;  // the panel whose video was asked for this opening
};
