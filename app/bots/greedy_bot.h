// A player for headless runs: buys, opens pots, merges pairs and clears a full grid, through the same
// taps and drags a person would make on the screen.
#pragma once

#include <deque>

#include "engine/math.h"
#include "shell/singleton.h"

class Button;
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
  // ---- lab, missions, achievements and the login calendar (bot_progress.cpp) ----
  // On the main screen: opens the lab when a research can start, the missions panel when its dot shows.
  bool TryProgress();
  // With one of their panels open: starts researches, claims, collects the calendar, then closes.
  bool TryProgressPanels();
  // Taps `button` when it is on show and can be pressed.
  bool TapIfUsable(const Button* button);
  void Tap(Vector2 screen);
  void Drag(Vector2 from, Vector2 to);
  static Vector2 ScreenOf(const Transform& transform);
  static bool Movable(const PlantController* plant);

  std::deque<Gesture> gestures_;
  float sinceDecision_ = 0;
};
