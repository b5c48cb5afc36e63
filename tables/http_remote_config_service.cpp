// Fetching remote values over HTTP: transfer in the web layer, reading on a worker, results on the main
// thread.
#include "tables/http_remote_config_service.h"

#include <map>
#include <utility>

#include "engine/date_time.h"
#include "engine/log.h"
#include "engine/net/main_thread_queue.h"
#include "engine/net/web_request.h"
#include "tables/remote_config_answer.h"

// Main thread only; the worker sees none of it.
struct HttpRemoteConfigService::State {
  // An answer lands in `fetched` and reaches GetValue only after Activate copies it to `active`;
  // `defaults` serve the keys that `active` lacks.
  std::map<std::string, std::string, std::less<>> defaults, fetched, active;
  RemoteFetchInfo info;
  bool inFlight = false;
  std::function<void(FetchTaskState)> done;

  void Finish(FetchTaskState task) {
    // The flag is cleared and `done` taken out before the call, so the completion may start a new
    // fetch without its state being overwritten.
    inFlight = false;
    if (auto call = std::exchange(done, {})) call(task);
  }
  void Fail(FetchFailureReason reason) {
    // The info is set before Finish because the completion reads it through Info(). Values from an
    // earlier fetch stay as they are.
    info.LastFetchStatus = LastFetchStatus::Failure;
    info.LastFetchFailureReason = reason;
    Finish(FetchTaskState::Faulted);
  }
};

HttpRemoteConfigService::HttpRemoteConfigService(std::string url)
    : url_(std::move(url)), state_(std::make_shared<State>()) {}

HttpRemoteConfigService::~HttpRemoteConfigService() {
  // Destroying a std::thread that is still joinable ends the program, so the destructor waits for
  // the worker.
  if (reader_.joinable()) reader_.join();
}

void HttpRemoteConfigService::CheckDependencies(std::function<void(int status)> done) {
  // Nothing to install on the desktop.
  MainThreadQueue::Current().Post([done = std::move(done)] { done(0); });
}

void HttpRemoteConfigService::SetDefaults(std::vector<std::pair<std::string, std::string>> defaults) {
  for (auto& [key, value] : defaults) state_->defaults[std::move(key)] = std::move(value);
}

void HttpRemoteConfigService::FetchAsync(std::function<void(FetchTaskState)> done) {
  std::weak_ptr<State> weak = state_;
  if (state_->inFlight) {
    // The earlier fetch keeps its own completion; this one only learns that it is still running.
    state_->info.LastFetchStatus = LastFetchStatus::Pending;
    MainThreadQueue::Current().Post([done = std::move(done)] { done(FetchTaskState::Completed); });
    return;
  }
  state_->inFlight = true;
  state_->done = std::move(done);
  state_->info.LastFetchStatus = LastFetchStatus::Pending;
  if (url_.empty()) {
    // Posted, so the completion never runs inside FetchAsync itself. The weak pointer lets the
    // call lapse if the service is gone by then.
    MainThreadQueue::Current().Post([weak] {
      if (auto state = weak.lock()) state->Fail(FetchFailureReason::Error);
    });
    return;
  }
  WebRequest request = WebRequest::Get(url_);
  request.SetTimeout(kTimeoutSeconds).SetMaxResponseBytes(kMaxRemoteConfigAnswerBytes);
  request.Send([this, weak](const WebRequest& answer) {
    // Checked before anything of the service, such as reader_, is used.
    auto state = weak.lock();
    if (!state) return;
    if (answer.isNetworkError() || answer.isHttpError()) {
      Debug::LogError("Remote configuration fetch failed: " + answer.error());
      if (answer.responseCode() == 429) {
        // 429 is HTTP's "Too Many Requests". The end time is written before Fail, whose completion
        // may read it.
        state->info.ThrottledEndTime = DateTime::UtcNow().AddSeconds(kThrottleSeconds).ToIso8601();
        state->Fail(FetchFailureReason::Throttled);
      } else {
        state->Fail(FetchFailureReason::Error);
      }
      return;
    }
    // The service lives as long as the tables, so `this` outlasts the answer's callback; the reader
    // holds only its own copy of the body and the queue's sender.
    if (reader_.joinable()) reader_.join();
    // The body is parsed off the main thread and only the result is posted back. The previous
    // reader is joined first, since assigning to a joinable std::thread ends the program; inFlight
    // means it has already posted its result, so that wait is short.
    reader_ = std::thread([body = answer.body(), weak, sender = MainThreadQueue::Current().GetSender()] {
      std::string why;
      std::optional<RemoteConfigAnswer> parsed = ParseRemoteConfigAnswer(body, &why);
      sender.Post([weak, parsed = std::move(parsed), why = std::move(why)]() mutable {
        auto state = weak.lock();
        if (!state) return;
        if (!parsed) {
          Debug::LogError("Remote configuration answer refused: " + why);
          state->Fail(FetchFailureReason::Error);
          return;
        }
        // Refused keys are only reported; the other values of the same answer are still used.
        for (const std::string& key : parsed->Refused)
          Debug::LogError("Remote value of \"" + key + "\" is not text; the built-in one stays");
        // Each answer replaces the last one whole, so a key it no longer carries falls back to its
        // default after Activate.
        state->fetched.clear();
        for (auto& [key, value] : parsed->Values) state->fetched.emplace(key, std::move(value));
        state->info.LastFetchStatus = LastFetchStatus::Success;
        state->info.LastFetchFailureReason = FetchFailureReason::Unknown;
        state->info.FetchTime = DateTime::UtcNow().ToIso8601();
        state->Finish(FetchTaskState::Completed);
      });
    });
  });
}

RemoteFetchInfo HttpRemoteConfigService::Info() const {
  return state_->info;
}

void HttpRemoteConfigService::Activate() {
  state_->active = state_->fetched;
}

std::optional<std::string> HttpRemoteConfigService::GetValue(std::string_view key) const {
  if (auto it = state_->active.find(key); it != state_->active.end()) return it->second;
  if (auto it = state_->defaults.find(key); it != state_->defaults.end()) return it->second;
  // A key with neither value gives nullopt, which tells the caller to use its own text.
  return std::nullopt;
}
