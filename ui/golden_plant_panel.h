// The golden-plant panel. Its screen arrives with the money tree; until then the request is logged.
#pragma once

#include "engine/log.h"
#include "shell/singleton.h"

class PlantController;

class GoldenPlantPanel : public SingletonCore<GoldenPlantPanel> {
 public:
  void SetupData(PlantController* /*plant*/) { Debug::Log("Golden plant panel requested"); }
};
