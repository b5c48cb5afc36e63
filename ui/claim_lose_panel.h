// The stage-lost panel: a consolation amount, the stage's damage against the best, and the
// fast-generation offer; the stage restarts once the game resumes.
#pragma once

#include "engine/tween.h"
#include "ui/claim_reward_panel.h"

class ClaimLosePanel : public ClaimRewardPanel {
 public:
  static constexpr int kGemPrice = 4;
  static constexpr float kSpacingNewBest = -480, kSpacing = -550;

  Text* TxtQty = nullptr;
  GameObject *GOBoost = nullptr, *GOBHave = nullptr, *GOBWatch = nullptr, *GOBGem = nullptr,
             *GOBtnSkip = nullptr;
  Text* TxtStage = nullptr;
  Text* TxtBestTotalDamaqge = nullptr;
  Text* TxtTotalDamaqge = nullptr;
  GameObject* GOReward = nullptr;   // "NEW BEST"
  float VLGroupSpacing = kSpacing;  // the panel's row spacing
  GameObject* SkeNewBest = nullptr;
  TweenHandle TRestart;

  void SetupData(double gold);
  void OnClaimNotClose();
  void OnWatch();
  void OnGem();
  void OnWatchDone();
  void OnClose() override;
  void ShowBoosts();

 private:
  Routine IShowBoosts();
  Routine IShowNewBest();
};
