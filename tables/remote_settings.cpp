// Reading the remote-configuration and push settings, built-in first, the data dir's file over them.
#include "tables/remote_settings.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "shell/settings_texts.h"

namespace {

// Fills RemoteSettings from several settings texts in turn, each laid over the last. Read parses a
// text and passes it to Apply, which checks every key by itself. A key that is absent or refused
// leaves its field as it was, be that the default or an earlier text's value.
void Refuse(const std::string& origin, const std::string& key, const std::string& why) {
  Debug::LogError("Settings " + origin + ": \"" + key + "\" " + why + "; ignored");
}

// rfind from position 0 can match only at the start, which makes it a prefix test; it is
// case-sensitive. Empty is accepted so that a later file can switch off an address set earlier.
bool IsWebAddress(const std::string& url) {
  return url.empty() || url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

void ReadUrl(const nlohmann::json& object, const char* key, const std::string& path,
             const std::string& origin, std::string& out) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if (it->is_string() && IsWebAddress(it->get<std::string>()))
    out = it->get<std::string>();
  else
    Refuse(origin, path, "must be empty or an http or https address");
}

// The pointer leads into `settings` and is good only while that object lives. Null means absent,
// which is silent, or of the wrong kind, which has been logged.
const nlohmann::json* Section(const nlohmann::json& settings, const char* name, const std::string& origin) {
  auto it = settings.find(name);
  if (it == settings.end()) return nullptr;
  if (!it->is_object()) {
    Refuse(origin, name, "must be an object");
    return nullptr;
  }
  return &*it;
}

}  // namespace

void RemoteSettings::Apply(const nlohmann::json& settings, const std::string& origin) {
  if (!settings.is_object()) {
    Debug::LogError("Settings " + origin + " is not a JSON object; ignored");
    return;
  }
  if (const nlohmann::json* remote = Section(settings, "remote_config", origin))
    ReadUrl(*remote, "url", "remote_config.url", origin, ConfigUrl);
  const nlohmann::json* push = Section(settings, "push", origin);
  if (!push) return;
  ReadUrl(*push, "url", "push.url", origin, PushUrl);
  if (auto it = push->find("sender"); it != push->end()) {
    if (it->is_string())
      PushSender = it->get<std::string>();
    else
      Refuse(origin, "push.sender", "must be text");
  }
  if (auto it = push->find("poll_seconds"); it != push->end()) {
    // Whole and fractional numbers both pass, and both ends are included: 1 and 3600 are taken,
    // 0.5 is refused.
    if (it->is_number() && it->get<double>() >= 1 && it->get<double>() <= 3600)
      PushPollSeconds = it->get<double>();
    else
      Refuse(origin, "push.poll_seconds", "must be a number of seconds from 1 to 3600");
  }
  if (auto it = push->find("inbox"); it != push->end()) {
    if (it->is_boolean())
      PushInbox = it->get<bool>() ? Inbox::On : Inbox::Off;
    else if (it->is_string() && it->get<std::string>() == "auto")
      PushInbox = Inbox::Auto;
    else
      Refuse(origin, "push.inbox", "must be true, false or \"auto\"");
  }
}

RemoteSettings RemoteSettings::Read() {
  RemoteSettings settings;
  // A text that is not JSON parses to a discarded value; Apply finds it is no object, logs its
  // origin and changes nothing, so the other texts still count.
  for (const SettingsText& text : SettingsTexts())
    settings.Apply(nlohmann::json::parse(text.text, nullptr, /*allow_exceptions=*/false), text.origin);
  return settings;
}
