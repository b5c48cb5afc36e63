// The per-context state behind the Platform functions.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/platform/platform.h"

// Holds what the Platform functions remember for one engine, with Current finding the running
// engine's copy. An empty deviceId or an unset optional means the value has not been worked out,
// or not overridden, yet.
class PlatformState : public EngineService {
 public:
  explicit PlatformState(Engine&) {}
  static PlatformState& Current();

  std::string deviceId;
  std::optional<std::string> deviceModel;
  std::optional<std::string> deviceName;
  std::optional<bool> reachabilityOverride;
  int screenWidth = 1080;
  int screenHeight = 1920;
  uint64_t vibrationCount = 0;
  std::deque<int> recentVibrations;
  std::function<void(int)> vibrationHandler;
  Platform::LinkLauncher linkLauncher;
  std::deque<std::string> openedLinks;
};
