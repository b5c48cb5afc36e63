// Reading the remote-configuration server's answer: one JSON object of remote key to text.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct RemoteConfigAnswer {
  std::map<std::string, std::string> Values;  // balance keys with a text value
  std::vector<std::string> Refused;           // balance keys whose value was not text; they keep theirs
};

// Larger answers are refused before they are read.
inline constexpr size_t kMaxRemoteConfigAnswerBytes = size_t{2} << 20;

// Keys that are not balance keys are ignored. An answer that is not a JSON object (or is too large) gives
// nothing, with the reason in `why`.
std::optional<RemoteConfigAnswer> ParseRemoteConfigAnswer(std::string_view body, std::string* why = nullptr);
