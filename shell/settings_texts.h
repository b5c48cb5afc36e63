// The settings.json texts in the order they apply: the built-in one first, the data dir's file over it.
#pragma once

#include <string>
#include <vector>

struct SettingsText {
  std::string text;
  std::string origin;  // for refusals: "settings.json" or the data dir file's path
};

// Read afresh on each call, for every reader of its own section.
std::vector<SettingsText> SettingsTexts();
