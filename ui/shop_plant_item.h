// One row of the plant shop: a plant level's look and stats, and the offers open to the player for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/tween.h"
#include "shell/core_behaviour.h"

class Button;
class Image;
class RectTransform;
class ShopUIController;
class Text;
class Transform;
struct Material;

enum class RoomPosState { None = 0, Mid = 1, Off = 2 };

class ShopPlantItem : public CoreBehaviour {
 public:
  // A row's content shows while its anchor's world height lies strictly inside this band.
  static constexpr float kCullHeight = 13.5f;

  RectTransform* rt = nullptr;
  Text *TxtLevel = nullptr, *TxtSkill = nullptr, *TxtPrice = nullptr, *TxtDamage = nullptr,
       *TxtFirerate = nullptr, *TxtPriceGem = nullptr;
  Image* ImgIconPlant = nullptr;
  Image* ImgIconPlantUnlock = nullptr;  // inside the lock overlay, which is its parent
  int Level = 0;
  Button *BtnBuy = nullptr, *BtnBuyGem = nullptr, *BtnBuyVideo = nullptr, *BtnOpenLab = nullptr;
  std::vector<Image*> Images;  // every image of the row, greyed together while the plant is unknown
  double Cost = 0;
  RoomPosState roomPosState = RoomPosState::None;
  GameObject* goGraphic = nullptr;
  Transform* anchor = nullptr;
  const Material* MtGrey = nullptr;
  ShopUIController* Shop = nullptr;  // the shop the row belongs to, closed after a video buy

  // Refreshes the row for `level` 0.05 s of real time later; a refresh still waiting is replaced.
  void SetupData(int level);
  // At once, only what the gold decides: the price (a buy raises it) and whether the gold button takes a tap.
  void RefreshGold();
  void OnBuy();
  void OnBuyGem();
  void OnBuyVideo();
  void OnOpenLab();

  void Start() override;
  void Update() override;

 private:
  // A label's last number and its text: every open refreshes all rows, and their numbers rarely change.
  struct Formatted {
    bool set = false;
    double value = 0;
    std::string text;
    const std::string& Of(double v, std::string (*format)(double));
  };

  void Refresh(int level);
  TweenHandle TSetup;
  Formatted damage_, firerate_, chance_, price_;
  // The last skill line and what it was made from: its key, the language table's revision and the chance.
  std::string skillText_, skillArg_;
  const char* skillKeyName_ = nullptr;
  uint64_t skillRevision_ = 0;
  int iconRow_ = -1;
  std::string icon_;  // the sprite of that row's plant
};
