// Reading the demo mediation service's settings, built-in first, the data dir's file over them.
#include "ads/ads_settings.h"

#include <nlohmann/json.hpp>

#include <regex>

#include "engine/log.h"
#include "shell/settings_texts.h"

namespace {

// Turns JSON settings texts into an AdsSettings value. Read starts from the struct's defaults and
// takes the texts in order: AdsObject extracts the "ads" object and Apply copies the keys that
// pass their checks. Later texts win key by key, and a refused key is logged and leaves the value
// that was there before.
void Refuse(const std::string& origin, const std::string& key, const std::string& why) {
  Debug::LogError("Settings " + origin + ": \"ads." + key + "\" " + why + "; ignored");
}

// A text that fails to parse, has the wrong shape or lacks "ads" comes back as a null value, which
// Apply skips, so a bad file costs only its own keys. Of these cases, only a missing "ads" is not
// logged.
nlohmann::json AdsObject(const std::string& text, const std::string& origin) {
  // With exceptions off, a syntax error yields a discarded value, which is not an object and so
  // falls into the check below.
  nlohmann::json settings = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!settings.is_object()) {
    Debug::LogError("Settings " + origin + " is not a JSON object; ignored");
    return {};
  }
  auto it = settings.find("ads");
  if (it == settings.end()) return {};
  if (!it->is_object()) {
    Debug::LogError("Settings " + origin + ": \"ads\" must be an object; ignored");
    return {};
  }
  return *it;
}

}  // namespace

void AdsSettings::Apply(const nlohmann::json& ads, const std::string& origin) {
  if (!ads.is_object()) return;
  if (auto it = ads.find("app_key"); it != ads.end()) {
    static const std::regex kHex8("[0-9a-fA-F]{8}");
    // regex_match must cover the whole string, so 9 digits are refused as well as 7.
    if (it->is_string() && std::regex_match(it->get<std::string>(), kHex8))
      AppKey = it->get<std::string>();
    else
      Refuse(origin, "app_key", "must be 8 hexadecimal digits");
  }
  if (auto it = ads.find("fill"); it != ads.end()) {
    const std::string fill = it->is_string() ? it->get<std::string>() : "";
    if (fill == "always")
      Fill = AdsFill::Always;
    else if (fill == "never")
      Fill = AdsFill::Never;
    else if (fill == "flaky")
      Fill = AdsFill::Flaky;
    else
      Refuse(origin, "fill", "must be \"always\", \"never\" or \"flaky\"");
  }
  if (auto it = ads.find("fill_rate"); it != ads.end()) {
    // Both ends are allowed. A rate of 0.5 from the first text survives a 1.5 in the second, which
    // is refused.
    if (it->is_number() && it->get<double>() >= 0 && it->get<double>() <= 1)
      FillRate = it->get<float>();
    else
      Refuse(origin, "fill_rate", "must be a number from 0 to 1");
  }
  if (auto it = ads.find("seed"); it != ads.end()) {
    // The parser stores 5 as unsigned but -1 as signed and 5.0 as floating point, so the last two
    // are refused.
    if (it->is_number_unsigned())
      Seed = it->get<uint32_t>();
    else
      Refuse(origin, "seed", "must be a whole number of 0 or more");
  }
  if (auto it = ads.find("load_seconds"); it != ads.end()) {
    if (it->is_number() && it->get<double>() >= 0 && it->get<double>() <= 600)
      LoadSeconds = it->get<float>();
    else
      Refuse(origin, "load_seconds", "must be a number of seconds from 0 to 600");
  }
  if (auto it = ads.find("self_close"); it != ads.end()) {
    if (it->is_boolean())
      SelfCloseCard = it->get<bool>() ? SelfClose::On : SelfClose::Off;
    else if (it->is_string() && it->get<std::string>() == "auto")
      SelfCloseCard = SelfClose::Auto;
    else
      Refuse(origin, "self_close", "must be true, false or \"auto\"");
  }
}

AdsSettings AdsSettings::Read() {
  AdsSettings settings;
  for (const SettingsText& text : SettingsTexts())
    settings.Apply(AdsObject(text.text, text.origin), text.origin);
  return settings;
}
