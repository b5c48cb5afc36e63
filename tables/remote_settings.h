// Where the remote values and push messages come from: "remote_config" and "push" in settings.json.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

struct RemoteSettings {
  // "remote_config.url": the address answering with one JSON object of key to text. Empty: no fetch.
  std::string ConfigUrl;
  // "push.url": polled for a JSON array of messages. Empty: no polling.
  std::string PushUrl;
  // "push.sender": messages from anyone else are refused. Empty: every message is refused.
  std::string PushSender;
  // "push.poll_seconds": wall-clock seconds between two polls and between two looks into the inbox.
  double PushPollSeconds = 30;
  // "push.inbox": whether message files dropped into <data dir>/inbox/ are read. "auto": only with a
  // real clock, so a headless run never depends on what lies in its data dir.
  enum class Inbox { Auto, On, Off } PushInbox = Inbox::Auto;

  // Applies the keys of one settings object; a key of the wrong kind is logged and keeps its value.
  void Apply(const nlohmann::json& settings, const std::string& origin);
  // The built-in file from the resources, then the data dir's file when there is one.
  static RemoteSettings Read();
};
