// Routes log lines through spdlog to stderr and the data dir's log file, and feeds test captures.
#include "engine/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace Logging {
namespace {

// Debug::Log and Debug::LogError both end in Write, which flattens the message and hands it to
// stderr, the log file and every live capture while holding the one state mutex. Each capture
// guards its own lines with a second mutex. The locks are taken in that order, state first and
// then capture, and the capture's readers take only their own, so the two cannot deadlock.
struct LogState {
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  bool stderrEnabled = true;
  std::vector<LogCapture*> captures;

  LogState() {
    console = std::make_shared<spdlog::logger>("console", std::make_shared<spdlog::sinks::stderr_sink_mt>());
    console->set_pattern("%L %v");
    console->set_level(spdlog::level::info);
  }
};

LogState& State() {
  // Built on first use, so logging works even from another static object's constructor; the
  // language makes this first call thread-safe.
  static LogState state;
  return state;
}

// Each character is replaced on its own, so "a\r\nb" becomes "a", two spaces, "b".
std::string OneLine(std::string_view message) {
  std::string line(message);
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::replace(line.begin(), line.end(), '\r', ' ');
  return line;
}

void Write(Level level, std::string_view message) {
  std::string line = OneLine(message);
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  auto spdLevel = level == Level::Error ? spdlog::level::err : spdlog::level::info;
  // The line is passed as the message and not as a format string, so braces in it come out as
  // written.
  if (state.stderrEnabled) state.console->log(spdLevel, line);
  if (state.file) {
    state.file->log(spdLevel, line);
    // Flushing after each line keeps the file current if the process dies soon after.
    state.file->flush();
  }
  // The state mutex is still held here, so a capture's destructor waits until this loop is done.
  // Add must not log, because that would lock the same mutex again.
  for (LogCapture* capture : state.captures) capture->Add(level, line);
}

}  // namespace

bool OpenFile(const std::filesystem::path& file) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  try {
    // The false means do not truncate: earlier contents stay.
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), false);
    state.file = std::make_shared<spdlog::logger>("file", sink);
    state.file->set_pattern("%Y-%m-%dT%H:%M:%S.%e %L %v");
    return true;
  } catch (const spdlog::spdlog_ex&) {
    // On failure a file opened earlier is dropped too, so false means no file destination is left.
    state.file.reset();
    return false;
  }
}

void CloseFile() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.file.reset();
}

void SetStderr(bool enabled) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.stderrEnabled = enabled;
}

LogCapture::LogCapture() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.captures.push_back(this);
}

LogCapture::~LogCapture() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // Erasing by address lets captures end in any order, not just the reverse of their creation.
  std::erase(state.captures, this);
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  // The copy is made under the lock, so the caller can walk it while other threads log.
  return lines_;
}

bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

bool LogCapture::ContainsError(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == Level::Error && l.text.find(fragment) != std::string::npos;
  });
}

size_t LogCapture::ErrorCount() const {
  std::lock_guard lock(mutex_);
  return std::count_if(lines_.begin(), lines_.end(),
                       [](const LogLine& l) { return l.level == Level::Error; });
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

void LogCapture::Add(Level level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
}

}  // namespace Logging

namespace Debug {
void Log(std::string_view message) {
  Logging::Write(Logging::Level::Plain, message);
}
void LogError(std::string_view message) {
  Logging::Write(Logging::Level::Error, message);
}
}  // namespace Debug
