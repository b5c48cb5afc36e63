// The stage-won panel: the stage reward and its water, the chapter's key bar with its milestone boxes,
// x2 by video, and the prompts that follow the claim.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/math.h"
#include "ui/claim_reward_panel.h"

class Image;
class RectTransform;

class ClaimWinPanel : public ClaimRewardPanel {
 public:
  static constexpr int kMilestones = 4;
  static constexpr float kKeyBarWidth = 884;

  GameObject* GOGold = nullptr;  // the gold row, shown when the stage pays gold
  Text* TxtWater = nullptr;
  Text* TxtKey = nullptr;
  Image* PrgKey = nullptr;
  GameObject* GOKey = nullptr;
  std::string SrKey = "icon_key";
  float speedKey = 10;
  std::array<Text*, kMilestones> TxtKeyLevel{};
  std::array<GameObject*, kMilestones> GOTickKey{};
  std::array<RectTransform*, kMilestones> TfChapterProgress{};
  // The reward boxes of the first three milestones: states "off" and "open", tinted grey once earned.
  std::array<Animator*, kMilestones - 1> SkeBoxKey{};
  std::array<GameObject*, kMilestones - 1> GOSkeBoxKey{};
  Color BoxColor = Color::white();  // a box's own colour, greyed once its milestone is passed
  Image* ImgMapUnlock = nullptr;
  std::vector<std::string> SrMaps;
  int Stage = 0;  // the won stage, moved into its chapter for the key bar
  int waterEarn = 0;

  void Awake() override;
  void SetupData(double reward, int stage);
  void OnReOpen();
  void OnClaimX2();
  void OnAddMultiplier();
  void CheckAchie();
  void SetUpKeyData();
  void CheckShowClaimBtn();
  // Opens the reward list of milestone `index` of the won stage's chapter.
  void LoadReward(int index);
  // The video's reward: twice the gold and the water again.
  void ClaimX2();

 private:
  void RunAchie();
  // The booster and lab tutorials a win leads to (`stage` is the next one).
  void ShowTutorials(int stage);
  Routine IShowKeyProgress();
  Routine ICountWater(int from, int to);
  std::array<int, kMilestones> milestones_{};
  bool achieChecked_ = false;  // the post-win steps run once per win
  int keyFlight_ = 0;
  bool keyArrived_ = false;
  TweenHandle TKeyBar, TAchie;
};
