// The desktop push service's inbox reader and poller, delivering through the subscribed handlers.
#include "tables/desktop_push_service.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/net/main_thread_queue.h"
#include "engine/net/web_request.h"
#include "tables/push_message.h"
#include "tables/recent_ids.h"

struct DesktopPushService::State {
  // Set in Subscribe before the worker starts, then only read.
  MessageHandler onMessage;
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  // Main thread only.
  bool polling = false;
  RecentIds seenIds{4096};
};

namespace {

// A file written this recently may still be growing: it waits for the next look.
constexpr auto kSettleTime = std::chrono::seconds(1);

// Messages are "*.json"; dot-files (an editor's or a writer's temporary copy) are left alone.
bool IsMessageFile(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  return !name.empty() && name.front() != '.' && path.extension() == ".json";
}

bool Settled(const std::filesystem::path& path) {
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(path, ec);
  return !ec && std::filesystem::file_time_type::clock::now() - written >= kSettleTime;
}

// At most `cap` + 1 bytes, so a file that grew after it was listed is still cut short.
std::optional<std::string> ReadCapped(const std::filesystem::path& file, size_t cap) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(cap + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

// One look into the inbox, on the worker thread; files in name order. A listing that fails part-way
// (the folder removed, no permission) ends this look with what it found; the next look tries again.
void ReadInbox(const std::filesystem::path& inbox, DesktopPushService::MessageHandler& onMessage,
               std::set<std::filesystem::path>& stuck) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(inbox, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kindError;
    if (it->symlink_status(kindError).type() != std::filesystem::file_type::regular) continue;
    if (!IsMessageFile(it->path()) || stuck.count(it->path()) || !Settled(it->path())) continue;
    files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const std::string name = ForLog(file.filename().string());
    const std::optional<std::string> text = ReadCapped(file, kMaxPushMessageBytes);
    std::error_code removeError;
    if (!std::filesystem::remove(file, removeError)) {
      Debug::LogError("Push inbox: " + name + " could not be removed; it is not read again");
      stuck.insert(file);
    }
    std::string why = !text ? "the file cannot be read" : "the message is too large";
    std::optional<PushMessage> message =
        text && text->size() <= kMaxPushMessageBytes ? ParsePushMessage(*text, &why) : std::nullopt;
    if (message)
      onMessage(*message);
    else
      Debug::LogError("Push inbox: " + name + " refused: " + why);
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
            if (!state->seenIds.Insert(message.MessageId)) continue;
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
