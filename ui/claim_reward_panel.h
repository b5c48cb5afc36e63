// The base of every gold-paying panel: the amount and its count-up, the claim and the auto-claim countdowns.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine.h"
#include "engine/tween.h"
#include "ui/panel_ui_controller.h"

class Animator;
class Button;
class GameObject;
class Text;

class ClaimRewardPanel : public PanelUIController {
 public:
  Text* TxtGold = nullptr;  // the coins fly from here
  Button* BtnClaim = nullptr;
  Button* BtnWatch = nullptr;  // the video button, on the panels that offer one
  Text* TxtWatch = nullptr;
  double Gold = 0;
  double GoldBefore = 0;
  bool AutoClose = true;
  bool ClaimByAction = false;
  bool CloseOnClaim = true;
  Text* TxtClaimTime = nullptr;
  Text* TxtCloseTime = nullptr;
  Animator* AnimShowBtnClaim = nullptr;  // "IdleWatch", "IdleClaim", "ShowClaim"
  RoutineHandle CCountdownBtnClaim, COnClaim;
  std::function<void()> ClaimCallback;
  // Set by the first claim of an opening (button, countdown or video): later ones pay nothing.
  bool Claimed = false;

  void SetupData(double gold, bool x2);
  void OnClaimBtn();
  void OnClaimNotClose();
  void DoubleReward(double before, double after, bool claim);
  void StopAutoClaim();
  void StopCountDownClaim();
  // The auto-claim countdown ("Auto claim in n"), claiming at 0.
  void StartAutoClaim();
  // 3-2-1 beside the video button, then the plain claim button and the auto-claim countdown.
  void CountdownBtnClaim();
  // The button area: "IdleWatch" shows the video button alone, "IdleClaim" the claim button alone,
  // "ShowClaim" both.
  void PlayClaimArea(std::string_view state);
  // Video offers need a network and no double rich running.
  static bool VideoOffered();
  // The video button's "GET x2" / "GET x3".
  static std::string GetX(int multiplier);
  // The interstitial after a result claim, under the ads table's stage rule.
  void AskInterstitial() const;

 protected:
  void OnClaim();
  // Starts the one claim of this opening: locks the buttons and stops every countdown. False when a claim
  // was made already.
  bool BeginClaim();
  // Pays, closes and runs the callback once the closing delay has passed.
  void Pay();
  // The count-up a video started ends in the claim the video already began.
  bool claimAfterCountUp_ = false;

 private:
  Routine IOnClaim();
  Routine ICountdownBtnClaim();
  Routine IDoubleReward(double before, double after, bool claim);
  std::vector<RoutineHandle> autoClaims_;  // set-up and button-area countdowns may both run
  TweenHandle TCountdown, TClaimCallback;
};
