// The desktop push-message service: messages polled from an address or dropped as files into an inbox.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "tables/push_service.h"

// A worker thread looks into the inbox every PollSeconds of wall time: each "*.json" file there holds one
// message; it is read once and removed. Dot-files and files written less than a second ago are left for
// a later look, so a writer writes under a dot-name and renames. When a poll address is set, the worker also
// asks the main thread to GET it (with "token=" the device's token) for a JSON array of messages; the server
// hands each message out once, and a message id seen before in this run is dropped. The token is announced at
// Subscribe.
class DesktopPushService : public PushService {
 public:
  struct Options {
    std::string PollUrl;          // empty: no polling
    std::filesystem::path Inbox;  // empty: no inbox
    double PollSeconds = 30;
    std::string Token;
  };

  explicit DesktopPushService(Options options);
  ~DesktopPushService() override;  // stops the worker and waits for it
  DesktopPushService(const DesktopPushService&) = delete;
  DesktopPushService& operator=(const DesktopPushService&) = delete;

  void Subscribe(MessageHandler onMessage, TokenHandler onToken) override;

 private:
  struct State;
  Options options_;
  std::shared_ptr<State> state_;
  std::thread worker_;
};
