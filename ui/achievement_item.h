// One achievement row: a plant track with its stars, or one of the five counted kinds, with its tier.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "shell/singleton.h"
#include "tables/achievement_data.h"

class Animator;
class Button;
class GameObject;
class Image;
class Text;
struct AchievementProgressPlayerData;

class AchievementItem : public CoreBehaviour {
 public:
  int AchieGetPlantID = 0;  // plant rows: 0, 1 or 2 for tracks 1, 2, 3
  AchievementRequest Request = AchievementRequest::GetPlant;
  Animator* Anim = nullptr;  // "AchievementItemPop"
  Text* TxtName = nullptr;
  Text* TxtRewardQty = nullptr;
  Text* TxtProgress = nullptr;
  Image* ImgProgress = nullptr;  // its fill orders the rows
  std::array<GameObject*, 4> Star{};
  std::array<GameObject*, 4> StarOn{};
  Button* BtnClaim = nullptr;
  Button* BtnGo = nullptr;
  Image* ImgIconAchievement = nullptr;
  std::vector<std::string> SprIconAchievement;  // by request
  int CurrentQty = 0;
  int Target = 0;
  int Reward = 0;
  int TotalStar = 0;
  bool Done = false;  // claimable
  AchievementProgressPlayerData* ProgressPlayerData = nullptr;

  // Refreshes the row; announces reached tiers when `requesttype` is All or the row's own kind.
  void SetupData(AchievementRequest requesttype, bool playAnim);
  void OnClaim();
  void OnAction();
  // The progress fill the rows are ordered by.
  float Fill() const;

 private:
  // Hides the row for good: its table has no tier left.
  void Exhausted();
  void Announce(const std::string& key, std::vector<std::string> args, int level);
  // The plant tier this row last announced (condition, count): the three plant rows are refreshed together,
  // so a count that has not moved is not announced again.
  int announcedCondition_ = -1;
  int announcedQty_ = -1;
};
