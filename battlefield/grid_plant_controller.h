// One grid slot: holds at most one plant, shows its lock, price and unlock timer, and unlocks the next slot.
#pragma once

#include <string>
#include <vector>

#include "battlefield/battlefield_types.h"
#include "engine/pointer_events.h"
#include "engine/prefab.h"
#include "shell/singleton.h"

class Button;
class Image;
class PlantController;
class SkeletonAnimation;
class Text;

class GridPlantController : public CoreBehaviour, public IPointerEnterHandler {
 public:
  int ID = 0;
  bool Locked = false;
  bool CanBuy = false;  // the next slot to unlock
  bool IsTrash = false;
  double Price = 0;
  ::UnlockType UnlockType = ::UnlockType::Gold;
  std::vector<int> PlantRange;  // waypoints this slot's plant reaches
  bool InitDone = false;

  // Scene references.
  Transform* PlantHolder = nullptr;
  std::vector<Transform*> TfToFlip;
  GameObject* GOLock = nullptr;
  // The tile under the slot: soil in the first chapter, a stone planter in the later ones.
  GameObject* GOSlotBGChapter1 = nullptr;
  GameObject* GOSlotBGChapter23 = nullptr;
  Text* TxtPrice = nullptr;
  Text* TxtIndex = nullptr;
  Image* ImgIcon = nullptr;
  std::string IconGold = "icon_gold";
  std::string IconGem = "icon_gem";
  SkeletonAnimation* SkeEffect = nullptr;
  GameObject* GOTextOpenNow = nullptr;
  GameObject* GOTextTimeWait = nullptr;
  Text* TxtTimeLeft = nullptr;
  Button* BtnBuy = nullptr;
  GameObject* GlowTile = nullptr;
  const Prefab* PfGlowTile = nullptr;  // the shared glow template

  // The plant on the slot, re-derived from what hangs under PlantHolder.
  PlantController* CurrentPlant();
  void SetCurrentPlant(PlantController* plant) { currentPlant_ = plant; }

  void SetupData(int id);
  void OnBuy();
  void ShowGlow(bool show);
  void OnPointerEnter(const PointerEventData& data) override;

  // "{0}d {1}h {2}m", "{0}h {1}m {2}s", "{0}m {1}s" or "{0}s" by the size of what is left.
  static std::string FormatTimeLeft(int seconds);

 private:
  Routine IUpdateTimer();
  void OnEffectComplete(const std::string& animation);
  void PlayEffect(const char* animation, bool loop);

  PlantController* currentPlant_ = nullptr;
  RoutineHandle CUpdateTimer;
};
