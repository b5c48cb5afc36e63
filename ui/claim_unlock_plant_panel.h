// The new-plant reward panel. Its screen arrives with the result panels; until then the request is logged
// and play goes on.
#pragma once

#include <string>

#include "engine/log.h"
#include "shell/singleton.h"

class ClaimUnlockPlantPanel : public SingletonCore<ClaimUnlockPlantPanel> {
 public:
  void SetupData(int level) { Debug::Log("New plant panel for level " + std::to_string(level + 1)); }
};
