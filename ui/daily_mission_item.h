// One daily mission row: its title, reward, progress and the go or claim button; the main screen has one.
#pragma once

#include <string>

#include "shell/singleton.h"

class Animator;
class Button;
class GameObject;
class Image;
class Text;
struct DailyMissionData;
struct DailyMissionPlayerData;

class DailyMissionItem : public CoreBehaviour {
 public:
  Image* ImgRewardIcon = nullptr;
  Text* TxtRewardQty = nullptr;
  Text* TxtName = nullptr;
  Image* ImgProcess = nullptr;
  Text* TxtProcess = nullptr;
  Button* BtnGo = nullptr;
  Button* BtnClaim = nullptr;
  GameObject* GOClear = nullptr;      // the claimed mark
  GameObject* GOTextClaim = nullptr;  // the claim caption
  std::string SrIconGold = "icon_gold", SrIconGem = "icon_gem";
  Animator* Anim = nullptr;  // "Breath" on the main screen's row while its reward waits
  bool IsUI = false;         // the main screen's row
  double reward = 0;         // gold a gold mission pays, fixed at set-up
  bool Done = false;

  // Shows the mission at `index` of today's list. The row keeps the place, not the record, so a new day's
  // list can never leave it holding a record that is gone.
  void SetupData(int index);
  void UpdateProcess();
  void OnClaim();
  void OnAction();

  int Index() const { return index_; }
  // Today's mission at the row's place, or nullptr when the list has none there.
  DailyMissionPlayerData* Data();
  const DailyMissionData* Mission();

 private:
  int index_ = -1;
};
