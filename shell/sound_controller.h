// Sound effects, music and vibration. The switches and channels arrive with their own change; until then
// an effect simply plays on the engine's audio channels.
#pragma once

#include <string_view>

#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "shell/singleton.h"

class SoundController : public SingletonCore<SoundController> {
 public:
  void PlaySound(std::string_view name) {
    Engine::Current().GetService<Audio>().PlayEffect(AudioClip{std::string(name), {}, 0});
  }
  // ---- fight ----
  std::string CurrentBGM = "BGM1";
  bool WarningPlaying = false;
  void PlayBGM(std::string_view name) { CurrentBGM = std::string(name); }
  void PlayWarning() { WarningPlaying = true; }
  void StopWarning() { WarningPlaying = false; }
  // ---- end fight ----
};
