// What the two bare windows share: the font they find as the game does, and how they report a failure.
// Kept free of the game's code so that the bare windows measure SDL alone.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace BareWindow {

inline std::string FindFont() {
  if (const char* env = std::getenv("SPROUTWALL_FONT"); env && *env) return env;
  for (const char* c : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                        "/usr/share/fonts/TTF/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf"}) {
    std::error_code ec;
    if (std::filesystem::exists(c, ec)) return c;
  }
  return {};
}

inline int Fail(const char* program, const char* what, const char* why) {
  std::fprintf(stderr, "%s: %s: %s\n", program, what, why);
  return 1;
}

}  // namespace BareWindow
