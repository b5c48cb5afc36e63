// A player for headless runs: buys, opens pots, merges pairs and clears a full grid, through the same
// taps and drags a person would make on the screen.
#pragma once

#include <deque>

#include "engine/math.h"
#include "shell/singleton.h"

class Button;
class PanelUIController;
class PlantController;
class ShopUIController;
class UnlockSlotPanel;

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
  // The shop and the timed slots (bot_shop_slots.cpp): on the main screen, a slot the gold pays for, a
  // video off a running timer, or the shop when it sells a plant cheaper than quick-buy; with one of those
  // panels open, its best offer, else its close button.
  bool TryShopAndSlots();
  bool TryShopSlotPanels();
  bool TrySlotPanel(UnlockSlotPanel* panel);
  bool TryShopPanel(ShopUIController* shop);
  // The shop row worth buying now, -1 for none: a free video plant, else the cheapest gold price for the
  // value a merge makes of it, when that beats quick-buy.
  int BestShopLevel() const;
  // What the slot panel offers on a running timer that is worth a tap: finishing it for no gems, or a
  // video that cuts it. The panel is opened for these and only these.
  bool SlotTimerFreeToFinish() const;
  bool SlotTimerWorthAVideo() const;
  bool TapClose(PanelUIController* panel);
  // ---- lab, missions, achievements and the login calendar (bot_progress.cpp) ----
  // On the main screen: opens the lab when a research can start, the missions panel when its dot shows.
  bool TryProgress();
  // With one of their panels open: starts researches, claims, collects the calendar, then closes.
  bool TryProgressPanels();
  // Boosters (bot_boosters.cpp): a main-screen booster button when it pays, and the open booster or
  // offline panel's best buy.
  bool TryUseBooster();
  bool TryBoosterPanel();
  // The money tree, golden plant and rating prompt (bot_tree.cpp): on the main screen a golden pot is tapped,
  // and now and then, short of gold, the greyed quick-buy for its offer; with one of their panels (or the
  // drone's) open, its free offer is taken once, else the panel is closed. The rating prompt is dismissed.
  bool TryTreeOffers();
  bool TryTreePanels();
  // A tutorial step on show (bot_tutorial.cpp): its highlighted target tapped, or the drag it asks for.
  // True while a step shows: nothing else is in reach then.
  bool TryTutorial();
  // Taps `button` when it is on show and can be pressed.
  bool TapButton(const Button* button);
  static bool Usable(const Button* button);
  void Tap(Vector2 screen);
  void Drag(Vector2 from, Vector2 to);
  static Vector2 ScreenOf(const Transform& transform);
  static bool Movable(const PlantController* plant);

  std::deque<Gesture> gestures_;
  float shopRest_ = 0;  // real seconds before the shop is looked at again
  float sinceDecision_ = 0;
  double lastBoosterDecision_ = -1e9;
  const PanelUIController* watchedPanel_ = nullptr;  // the panel whose video was asked for this opening
  const PanelUIController* treeWatched_ = nullptr;   // likewise for the tree, golden and drone panels
  double lastTreePress_ = -1e9;                      // real time of the last press on the greyed quick-buy
};
