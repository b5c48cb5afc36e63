// The rating prompt: asked after enough won stages, it leads to the store page or to the feedback mail.
#pragma once

#include "engine/tween.h"
#include "ui/panel_ui_controller.h"

class Button;
class FeedbackPanel;

class RatePanel : public PanelUIController {
 public:
  static constexpr int kFirstStage = 10;     // no prompt while the stage to play is below this
  static constexpr int kWinsBetween = 10;    // claimed wins from one prompt to the next
  static constexpr float kOpenDelay = 0.5f;  // real seconds after the claim's prompts start

  Button *BtnRate = nullptr, *BtnFeedback = nullptr, *BtnClose = nullptr;
  ::FeedbackPanel* FeedbackPanel = nullptr;  // where "not now" leads

  // Nothing while the tutorial is on screen; each opening is counted.
  void OnOpen();
  void OnRate();
  // Declined: the feedback mail is offered instead.
  void OnFeedback();
  // A stage-win claim with `stage` now to play: the first claim from kFirstStage on prompts, then every
  // kWinsBetween-th. A prompt due while the tutorial is on screen is skipped; the count goes on.
  void OnStageWinClaimed(int stage);

 private:
  TweenHandle TShowRate;
};
