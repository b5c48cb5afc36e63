// The push-message service as the game sees it: messages with string data, and the device's token.
#pragma once

#include <functional>
#include <map>
#include <string>

struct PushMessage {
  std::string From;
  std::string MessageId;
  std::map<std::string, std::string> Data;
};

// The handlers may be called on any thread; they must only hand their argument to the main thread.
class PushService {
 public:
  using MessageHandler = std::function<void(const PushMessage&)>;
  using TokenHandler = std::function<void(const std::string& token)>;

  virtual ~PushService() = default;
  // Starts delivery. Called once, on the main thread; the token arrives at least once after it.
  virtual void Subscribe(MessageHandler onMessage, TokenHandler onToken) = 0;
};
