// The preferences store of the current engine context, as game code reaches it.
#pragma once

#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/prefs.h"

namespace GamePrefs {
inline bool HasKey(std::string_view key) {
  return Engine::Current().GetPrefs().HasKey(key);
}
inline void DeleteKey(std::string_view key) {
  Engine::Current().GetPrefs().DeleteKey(key);
}
inline std::string GetString(std::string_view key, std::string_view fallback = "") {
  return Engine::Current().GetPrefs().GetString(key, fallback);
}
inline int GetInt(std::string_view key, int fallback = 0) {
  return Engine::Current().GetPrefs().GetInt(key, fallback);
}
inline void SetString(std::string_view key, std::string_view value) {
  Engine::Current().GetPrefs().SetString(key, value);
}
inline void SetInt(std::string_view key, int value) {
  Engine::Current().GetPrefs().SetInt(key, value);
}
// Returns once everything set so far is on disk; false when the write failed (logged, kept in memory).
inline bool Save() {
  return Engine::Current().GetPrefs().Save();
}
}  // namespace GamePrefs
