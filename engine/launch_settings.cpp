// Reading the data dir's settings file.
#include "engine/launch_settings.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/log.h"

// Keeps the default settings unless the data dir holds a settings.json with a boolean "dev"; an
// empty data dir path or an absent file is normal and logs nothing.
LaunchSettings::LaunchSettings(Engine& engine) {
  if (engine.DataDir().empty()) return;
  std::filesystem::path file = engine.DataDir() / "settings.json";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return;
  std::ifstream in(file);
  // Without exceptions, malformed text yields a discarded value, which is not an object, so the
  // check below catches it too.
  nlohmann::json settings = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!settings.is_object()) {
    Debug::LogError("Settings file " + file.string() + " is not a JSON object; ignored");
    return;
  }
  if (auto it = settings.find("dev"); it != settings.end()) {
    if (it->is_boolean())
      dev = it->get<bool>();
    else
      Debug::LogError("Settings file " + file.string() + ": \"dev\" must be true or false; ignored");
  }
}
