// Collecting the settings texts from the built-in resources and the data dir.
#include "shell/settings_texts.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/engine.h"
#include "engine/resources.h"

// Gathers up to two JSON texts, the built-in resource and then the data dir's file, so a reader
// that applies them in order lets the later one win.
std::vector<SettingsText> SettingsTexts() {
  std::vector<SettingsText> texts;
  Engine& engine = Engine::Current();
  if (auto text = engine.GetResources().LoadText("settings")) texts.push_back({*text, "settings.json"});
  if (!engine.DataDir().empty()) {
    std::filesystem::path file = engine.DataDir() / "settings.json";
    // The error_code overload makes a failed file check return false instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
      std::ifstream in(file, std::ios::binary);
      texts.push_back(
          {std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), file.string()});
    }
  }
  return texts;
}
