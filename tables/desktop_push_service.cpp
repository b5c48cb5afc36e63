// The desktop push service's inbox reader and poller, delivering through the subscribed handlers.
#include "tables/desktop_push_service.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <vector>

#include "engine/log.h"
#include "engine/net/main_thread_queue.h"
#include "engine/net/web_request.h"
#include "tables/push_message.h"

struct DesktopPushService::State {
  // Set in Subscribe before the worker starts, then only read.
  MessageHandler onMessage;
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  // Main thread only.
  bool polling = false;
  std::set<std::string> seenIds;
};

namespace {

constexpr size_t kMaxSeenIds = 4096;

// One look into the inbox, on the worker thread; files in name order.
void ReadInbox(const std::filesystem::path& inbox, DesktopPushService::MessageHandler& onMessage,
               std::set<std::filesystem::path>& stuck) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(inbox, ec)) {
    std::error_code kindError;
    if (entry.symlink_status(kindError).type() != std::filesystem::file_type::regular) continue;
    if (entry.path().extension() != ".json" || stuck.count(entry.path())) continue;
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(file, sizeError);
    std::string text;
    if (!sizeError && size <= kMaxPushMessageBytes) {
      std::ifstream in(file, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code removeError;
    if (!std::filesystem::remove(file, removeError)) {
      Debug::LogError("Push inbox: " + file.filename().string() +
                      " could not be removed; it is not read again");
      stuck.insert(file);
    }
    std::string why = "the message is too large";
    std::optional<PushMessage> message =
        (!sizeError && size <= kMaxPushMessageBytes) ? ParsePushMessage(text, &why) : std::nullopt;
    if (message)
      onMessage(*message);
    else
      Debug::LogError("Push inbox: " + file.filename().string() + " refused: " + why);
  }
}

std::string PollAddress(const std::string& url, const std::string& token) {
  return url + (url.find('?') == std::string::npos ? "?" : "&") + "token=" + WebRequest::Escape(token);
}

}  // namespace

DesktopPushService::DesktopPushService(Options options)
    : options_(std::move(options)), state_(std::make_shared<State>()) {}

DesktopPushService::~DesktopPushService() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  state_->wake.notify_all();
  if (worker_.joinable()) worker_.join();
}

void DesktopPushService::Subscribe(MessageHandler onMessage, TokenHandler onToken) {
  if (worker_.joinable()) return;
  state_->onMessage = std::move(onMessage);
  if (onToken && !options_.Token.empty()) onToken(options_.Token);
  if (options_.Inbox.empty() && options_.PollUrl.empty()) return;
  if (!options_.Inbox.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options_.Inbox, ec);
    if (ec) Debug::LogError("Push inbox " + options_.Inbox.string() + " cannot be made: " + ec.message());
  }

  // The poll itself runs on the main thread, where the web layer lives; its answer is small and capped.
  std::weak_ptr<State> weak = state_;
  auto poll = [weak, url = PollAddress(options_.PollUrl, options_.Token)] {
    auto state = weak.lock();
    if (!state || state->polling) return;
    state->polling = true;
    WebRequest::Get(url)
        .SetTimeout(10)
        .SetMaxResponseBytes(kMaxPushPollBytes)
        .Send([weak](const WebRequest& r) {
          auto state = weak.lock();
          if (!state) return;
          state->polling = false;
          if (r.isNetworkError() || r.isHttpError()) {
            Debug::LogError("Push poll failed: " + r.error());
            return;
          }
          std::vector<std::string> refusals;
          for (const PushMessage& message : ParsePushMessages(r.body(), &refusals)) {
            if (!state->seenIds.insert(message.MessageId).second) continue;
            if (state->seenIds.size() > kMaxSeenIds) state->seenIds.erase(state->seenIds.begin());
            state->onMessage(message);
          }
          for (const std::string& why : refusals) Debug::LogError("Push poll: a message refused: " + why);
        });
  };
  worker_ = std::thread([state = state_, inbox = options_.Inbox, pollUrl = !options_.PollUrl.empty(),
                         period = std::chrono::duration<double>(options_.PollSeconds),
                         sender = MainThreadQueue::Current().GetSender(), poll] {
    std::set<std::filesystem::path> stuck;
    std::unique_lock lock(state->mutex);
    while (!state->stopping) {
      lock.unlock();
      if (!inbox.empty()) ReadInbox(inbox, state->onMessage, stuck);
      if (pollUrl) sender.Post(poll);
      lock.lock();
      state->wake.wait_for(lock, period, [&] { return state->stopping; });
    }
  });
}
