// A sound by name: what the game asks to play and what the backends report and mix.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/clip_samples.h"

struct AudioClip {
  std::string name;  // the asset name the game addresses it by
  float length = 0;  // seconds; 0 when unknown (the null backend then counts a one-shot as over at once)
  // The sound itself, made when a playing backend first asks; null for a clip known only by name.
  std::shared_ptr<ClipSamples> samples;
};
