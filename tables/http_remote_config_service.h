// The desktop remote-configuration service: one HTTP GET of a JSON object of key to text.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "tables/remote_config_service.h"

// The transfer runs in the engine's web layer without blocking a frame; the answer is read and checked on
// a worker thread, and its result handed to the main thread through the main-thread queue, where every
// completion runs. Defaults live for the run only: they equal the built-in documents, which every key the
// service cannot answer falls back to anyway. An empty address fetches nothing and fails at once.
class HttpRemoteConfigService : public RemoteConfigService {
 public:
  static constexpr double kTimeoutSeconds = 10;
  static constexpr double kThrottleSeconds = 60;  // after an HTTP 429 answer

  explicit HttpRemoteConfigService(std::string url);
  ~HttpRemoteConfigService() override;  // waits for the reader, which is short
  HttpRemoteConfigService(const HttpRemoteConfigService&) = delete;
  HttpRemoteConfigService& operator=(const HttpRemoteConfigService&) = delete;

  void CheckDependencies(std::function<void(int status)> done) override;
  void SetDefaults(std::vector<std::pair<std::string, std::string>> defaults) override;
  void FetchAsync(std::function<void(FetchTaskState)> done) override;
  RemoteFetchInfo Info() const override;
  void Activate() override;
  std::optional<std::string> GetValue(std::string_view key) const override;

 private:
  struct State;
  std::string url_;
  std::shared_ptr<State> state_;
  std::thread reader_;
};
