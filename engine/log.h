// The engine's one-line log: plain and error lines, to stderr, to <data dir>/log.txt, and to test captures.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Debug {
// Safe from any thread. Each message is written as exactly one line (embedded newlines become spaces).
void Log(std::string_view message);
void LogError(std::string_view message);
}  // namespace Debug

namespace Logging {

enum class Level { Plain, Error };

struct LogLine {
  Level level;
  std::string text;
};

// Adds <dir>/log.txt as a destination (appending). Returns false when the file cannot be opened.
bool OpenFile(const std::filesystem::path& file);
void CloseFile();
// Stderr output is on by default; tests and benchmarks turn it off to keep their output readable.
void SetStderr(bool enabled);

// Collects every line logged while it exists (nested captures each see all lines).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  bool Contains(std::string_view fragment) const;
  bool ContainsError(std::string_view fragment) const;
  size_t ErrorCount() const;
  void Clear();

  void Add(Level level, std::string_view text);

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace Logging
