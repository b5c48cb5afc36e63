// The golden pot's offer: the automatic level's plant for free, or the video level's plant for a video or
// for gems.
#pragma once

#include "engine/handle.h"
#include "ui/panel_ui_controller.h"

class Button;
class Component;
class GameObject;
class Image;
class PlantController;
class RectTransform;
class Text;

class GoldenPlantPanel : public PanelUIController {
 public:
  // Scene references.
  Image* SkePlant1 = nullptr;  // the free plant
  Text *TxtLevel1 = nullptr, *TxtDmg1 = nullptr, *TxtFirerate1 = nullptr;
  Image* SkePlant2 = nullptr;  // the video or gem plant
  Text *TxtLevel2 = nullptr, *TxtDmg2 = nullptr, *TxtFirerate2 = nullptr;
  Text* TxtGemPrice = nullptr;
  RectTransform* TfBtnGem = nullptr;
  GameObject* GOBtnWatch = nullptr;
  Button *BtnClaim = nullptr, *BtnClose = nullptr;
  float StartPosBtnGem = 0;  // the gem button's x while the video button shows beside it

  int AutoLevel = 0, VideoLevel = 0, GemPrice = 0;

  // Opens for the golden pot `plant`, whose own opening (the 7 s discard) stops while the panel decides.
  void SetupData(PlantController* plant);
  void OnClaim();
  void OnWatch();
  void OnWatchDone();
  void OnBuyGem();
  // The close button: the pot is discarded.
  void OnClose() override { OnClose(true); }
  // `deletePot` discards the pot as well; returns the closing delay (real seconds).
  float OnClose(bool deletePot);
  void OnDisable() override;

  // The golden pot on offer, null once it has left the grid.
  PlantController* Plant() const;

 private:
  // The pot's slot index, or -1 once the pot is no longer on its slot.
  int PotSlot() const;
  // The pot's slot gets a plant of `level` in its place and the panel closes; false (closed, nothing
  // placed) when the pot has gone.
  bool Replace(int level);
  void ShowPlant(int level, Image* picture, Text* txtLevel, Text* txtDmg, Text* txtFirerate);
  Handle<Component> plant_;
};
