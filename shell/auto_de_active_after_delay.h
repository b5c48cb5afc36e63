// Hands its object back to the pool a fixed time (game time) after each time it is enabled.
#pragma once

#include "engine/component.h"

namespace Quorvane::Tools {

class AutoDeActiveAfterDelay : public Component {
 public:
  float delay = 0;  // seconds of game time
  void OnEnable() override;

 private:
  Routine IDespawnLater();
};

}  // namespace Quorvane::Tools
