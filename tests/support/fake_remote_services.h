// Scripted remote-configuration and push services for tests: answers arrive when the test says so.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tables/push_service.h"
#include "tables/remote_config_service.h"

class FakeRemoteConfig : public RemoteConfigService {
 public:
  // What the test sets up and reads back.
  int DependencyStatus = 0;
  std::vector<std::vector<std::pair<std::string, std::string>>> DefaultsCalls;
  std::map<std::string, std::string, std::less<>> Fetched;  // handed over by the next successful fetch
  std::vector<std::string> Asked;                           // keys read, in order
  RemoteFetchInfo NextInfo;
  bool AnswerAtOnce = false;  // the fetch ends inside FetchAsync, with NextInfo
  int Activations = 0;

  // Ends the fetch in flight as NextInfo says.
  void CompleteFetch(FetchTaskState task = FetchTaskState::Completed) {
    info_ = NextInfo;
    if (info_.LastFetchStatus == LastFetchStatus::Success) pending_ = Fetched;
    if (auto done = std::exchange(done_, {})) done(task);
  }
  bool FetchInFlight() const { return static_cast<bool>(done_); }

  void CheckDependencies(std::function<void(int)> done) override { done(DependencyStatus); }
  void SetDefaults(std::vector<std::pair<std::string, std::string>> defaults) override {
    DefaultsCalls.push_back(std::move(defaults));
  }
  void FetchAsync(std::function<void(FetchTaskState)> done) override {
    done_ = std::move(done);
    if (AnswerAtOnce) CompleteFetch();
  }
  RemoteFetchInfo Info() const override { return info_; }
  void Activate() override {
    ++Activations;
    active_ = pending_;
  }
  std::optional<std::string> GetValue(std::string_view key) const override {
    const_cast<FakeRemoteConfig*>(this)->Asked.emplace_back(key);
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    return std::nullopt;
  }

 private:
  std::function<void(FetchTaskState)> done_;
  RemoteFetchInfo info_;
  std::map<std::string, std::string, std::less<>> pending_, active_;
};

class FakePush : public PushService {
 public:
  MessageHandler OnMessage;
  TokenHandler OnToken;
  void Subscribe(MessageHandler onMessage, TokenHandler onToken) override {
    OnMessage = std::move(onMessage);
    OnToken = std::move(onToken);
  }
};
