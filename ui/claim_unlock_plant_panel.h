// The new-plant panel: gold and gems for reaching a plant level the first time, x2 or x3 by video.
#pragma once

#include "ui/claim_reward_panel.h"

class Image;

class ClaimUnlockPlantPanel : public ClaimRewardPanel {
 public:
  Image* SkePlant = nullptr;  // the new plant, idling
  Text* TxtLevel = nullptr;
  Text* TxtGem = nullptr;
  int gemReward = 0;
  int Level = 0;

  void SetupData(int level);
  void OnClaimX2();
  void OnAddMultiplier();
  // 2, then 3 after two offers passed by, and 2 again after five.
  int Multiplier() const;
  // The video's reward: gold and gems times the multiplier.
  void ClaimX2();

 private:
  Routine ICountGem(int from, int to);
  TweenHandle TAutoClaim;
};
