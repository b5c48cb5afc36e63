// Every clip the game plays, made by the synthesiser: names, lengths and the recipe of each.
#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

class SoundClips {
 public:
  // One clip per name the game plays, each knowing its length; the samples render on first use.
  static std::vector<AudioClip> All();
  // The samples of one clip, rendered now; empty for a name that has no recipe.
  static PcmSamples Render(std::string_view name);
};
