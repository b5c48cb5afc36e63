// Text resources by path ("Languages/en"), built in or overridden from a folder, and prefabs by folder.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Prefab;

class Resources {
 public:
  void AddBuiltinText(std::string path, std::string text);
  // Files under `dir` override the built-in texts; folders added later win.
  void AddOverrideDir(std::filesystem::path dir);
  // Looks the path up as given and with ".xml", ".json" and ".txt". Paths that climb out of their folder
  // ("..") or are absolute are refused.
  std::optional<std::string> LoadText(std::string_view path) const;

  void RegisterPrefab(std::string folder, const Prefab* prefab);
  // Every prefab registered under `folder`, in registration order.
  std::vector<const Prefab*> LoadAllPrefabs(std::string_view folder) const;

  static bool IsSafeRelativePath(std::string_view path);

 private:
  std::map<std::string, std::string, std::less<>> builtin_;
  std::vector<std::filesystem::path> overrideDirs_;
  std::vector<std::pair<std::string, const Prefab*>> prefabs_;
};
