// Localised texts by key, and the "{0}"-style formatting the texts use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Language {
// The text of `key` in the loaded language, or the key itself when there is none.
std::string GetKey(std::string_view key);
// Replaces "{0}", "{1}", … with the arguments; other braces are kept as they are.
std::string Format(std::string_view text, const std::vector<std::string>& args);
}  // namespace Language
