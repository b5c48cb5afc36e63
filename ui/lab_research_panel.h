// The lab: both research tracks, the water and gems held, and the next plant the manual track unlocks.
#pragma once

#include <vector>

#include "engine/tween.h"
#include "ui/panel_ui_controller.h"

class Image;
class LabResearchUIElement;
class Text;

class LabResearchPanel : public PanelUIController {
 public:
  LabResearchUIElement* labAuto = nullptr;
  LabResearchUIElement* labManual = nullptr;
  Text* txtWater = nullptr;
  Text* txtGem = nullptr;
  Image* imgPlant = nullptr;
  Text* txtPlantLevel = nullptr;
  std::vector<Image*> imgToGrey;
  bool ShowChangePlantEffect = false;  // a level was gained while the lab was open

  void OnOpen();
  void OnUpdate();
  void OnWaterChange();
  void OnGemChange();
  void OnClose() override;

 private:
  TweenHandle TChangePlant;
};
