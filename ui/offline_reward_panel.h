// Gold earned while away, paid with a video or gem multiplier that grows after plain claims.
#pragma once

#include "engine/event.h"
#include "ui/claim_reward_panel.h"

class AdsButtonController;

class OfflineRewardPanel : public ClaimRewardPanel {
 public:
  static constexpr int kGemPrice = 5;
  static constexpr int kLastStep = 6;  // OfflineRewardCount runs 0 to 6

  struct Multipliers {
    int Video;
    int Gem;
  };
  // The offer of a multiplier step; steps outside 0 to 6 read as the nearest one.
  static Multipliers MultipliersOf(int offlineRewardCount);

  Event<> OnLoginRewardDue;  // after a claim on the day's first return: the login calendar opens

  void SetupData(double gold);
  void OnX2();
  void OnX2Done();
  void OnX3();

  // Scene references (private in spirit: set once by the scene builder).
  ::AdsButtonController* AdsButtonController = nullptr;
  Text* TxtX2 = nullptr;
  Text* TxtX3 = nullptr;
  Button* BtnX2 = nullptr;  // video
  Button* BtnX3 = nullptr;  // gems
  bool SentEvent() const { return sentEvent_; }

 private:
  void OnClaimed();
  void Multiply(int factor);
  bool sentEvent_ = false;
};
