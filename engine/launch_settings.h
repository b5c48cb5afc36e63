// How this run was launched: settings from the command line and from <data dir>/settings.json.
#pragma once

#include "engine/engine.h"

class LaunchSettings : public EngineService {
 public:
  // Reads <data dir>/settings.json when there is one ({"dev": true}); a broken file is logged and ignored.
  explicit LaunchSettings(Engine& engine);

  // Developer aids (test zone buttons, keyboard cheats): never on in a player's build by default.
  bool dev = false;
  // The run replays a session played in a window: what waited for a tap there waits for it here too.
  bool replaysWindowSession = false;
};
