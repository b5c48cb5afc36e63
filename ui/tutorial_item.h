// One step of a tutorial: the rectangle it highlights, where its hand and text box go, and its text.
#pragma once

#include <string>

#include "engine/math.h"
#include "shell/singleton.h"

class Button;
class RectTransform;

class TutorialItem : public CoreBehaviour {
 public:
  std::string ID;              // names the step; the tutorial's handlers and the battlefield test it
  Vector2 PosHand;             // the hand's anchored position, in the rectangle's anchors
  Vector2 PosText;             // the text box's anchored position, in the rectangle's anchors
  Button* BtnClick = nullptr;  // the tappable target over the highlighted rectangle
  ::RectTransform* RectTransform = nullptr;  // the highlighted rectangle; its anchors and pivot are shared
  std::string TextTut;                       // language key of the step's text
  ::RectTransform* TfHoleExtend = nullptr;   // a second highlight the step may move, hidden unless used

  // The first game's steps lock the main buttons; the booster and lab steps stop the game.
  bool IsHardTut() const;
  bool PausesGame() const;
  // "AngryTut2" and its twins: the step that presses the free button of a booster panel already open.
  bool IsBoosterSecondStep() const;
};
