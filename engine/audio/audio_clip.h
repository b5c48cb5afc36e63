// A sound by name: what the game asks to play and what the backends load and report.
#pragma once

#include <string>

struct AudioClip {
  std::string name;  // the asset name the game addresses it by
  std::string file;  // where a playing backend loads it from; empty for a clip known only by name
  float length = 0;  // seconds; 0 when unknown (the null backend then counts a one-shot as over at once)
};
