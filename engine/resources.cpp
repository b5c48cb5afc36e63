// Resource look-up: override folders first, then the texts compiled into the game.
#include "engine/resources.h"

#include <fstream>
#include <sstream>

#include "engine/log.h"

// Finds texts by path and prefabs by folder name. LoadText first screens the path, then tries the
// override folders from the last added to the first, and falls back to the built-in map. Prefabs
// live in a separate list of folder and pointer pairs that the text look-up does not touch.
void Resources::AddBuiltinText(std::string path, std::string text) {
  builtin_[std::move(path)] = std::move(text);
}

void Resources::AddOverrideDir(std::filesystem::path dir) {
  overrideDirs_.push_back(std::move(dir));
}

bool Resources::IsSafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos)
    return false;
  // Compares whole path components, so "a/../b" is refused while "a..b" passes.
  for (const auto& part : std::filesystem::path(path))
    if (part == "..") return false;
  return true;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
  if (!IsSafeRelativePath(path)) {
    Debug::LogError("Resource path refused: " + std::string(path));
    return std::nullopt;
  }
  static constexpr const char* kExtensions[] = {"", ".xml", ".json", ".txt"};
  // The folder outranks the extension: "en.json" in a later folder beats "en" in an earlier one.
  for (auto dir = overrideDirs_.rbegin(); dir != overrideDirs_.rend(); ++dir) {
    for (const char* ext : kExtensions) {
      std::filesystem::path file = *dir / (std::string(path) + ext);
      // With an error code, a file system error reads as "not a regular file" and the search goes
      // on instead of throwing.
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      std::ifstream in(file, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      if (in.bad()) {
        Debug::LogError("Cannot read resource " + file.string());
        continue;
      }
      return text.str();
    }
  }
  for (const char* ext : kExtensions) {
    auto it = builtin_.find(std::string(path) + ext);
    if (it != builtin_.end()) return it->second;
  }
  return std::nullopt;
}

void Resources::RegisterPrefab(std::string folder, const Prefab* prefab) {
  prefabs_.emplace_back(std::move(folder), prefab);
}

std::vector<const Prefab*> Resources::LoadAllPrefabs(std::string_view folder) const {
  std::vector<const Prefab*> out;
  for (auto& [f, prefab] : prefabs_)
    if (f == folder) out.push_back(prefab);
  return out;
}
