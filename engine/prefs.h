// The key-value store the game keeps its saved record in, backed by <data dir>/prefs.json.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "engine/event.h"

// A data dir the store cannot use. Thrown at open, so that no change is ever lost later without notice.
class PrefsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The data dir is held by another running game (or another store in this one). Two stores on one dir
// would overwrite each other's saves, so the second one refuses to start.
class DataDirInUse : public PrefsError {
 public:
  using PrefsError::PrefsError;
};

// Writes all of `data` to the open file `fd`; false with errno set when it cannot. The store's own writes
// the bytes; a test puts a failing disk here.
using PrefsFileWriter = std::function<bool(int fd, std::string_view data)>;

// String and int values by key. The API is for the main thread only. A background writer puts every change
// on disk a few milliseconds after it is made, or up to 50 ms when it wrote just before (a burst of changes
// becomes one write; Save and Flush write at once), and each write replaces prefs.json atomically, so a
// crash leaves the old file or the new one, never a torn one.
class Prefs {
  struct Token {
    explicit Token() = default;
  };

 public:
  // Creates the dir when needed, locks it for the store's life (an advisory lock on <dir>/sproutwall.lock)
  // and loads prefs.json. An unreadable prefs.json is moved aside to prefs.json.corrupt-<UTC time> with an
  // error logged. Throws DataDirInUse when another store holds the dir, PrefsError when the dir cannot be
  // created or written.
  static std::unique_ptr<Prefs> Open(const std::filesystem::path& dataDir, PrefsFileWriter writeFile = {});
  // The same store with nothing on disk.
  static std::unique_ptr<Prefs> InMemory();

  explicit Prefs(Token);
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;
  // Flushes like Flush(), then stops the writer.
  ~Prefs();

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // A key holding the other kind of value answers the default.
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  // Cheap on the calling thread whatever the size: one copy of the value, no serialising, no disk.
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);

  // Blocks until everything set so far is on disk. False when the write failed (the error is logged and
  // the values stay in memory; the next change or Save tries again).
  bool Save();
  // The pause and quit path; the same as Save.
  bool Flush();

  // Completed file replacements since open (zero in memory).
  uint64_t DiskWrites() const;
  // Writes that failed since open, and the reason of the last one (empty when none failed). A failed
  // write leaves the last good file in place.
  uint64_t FailedWrites() const;
  std::string LastWriteError() const;

  // Raised on the main thread, by AnnounceWriteFailures, once for each run of failed writes (the first
  // failure after open or after a good write), with the reason.
  Event<const std::string&> OnWriteFailed;
  // Called once a frame by the engine: cheap when nothing failed.
  void AnnounceWriteFailures();
  // <data dir>/prefs.json, empty in memory.
  const std::filesystem::path& File() const;

 private:
  // Text values are shared, immutable, with the writer, so handing a change over never copies it again.
  using Value = std::variant<int, std::shared_ptr<const std::string>>;
  using Entries = std::map<std::string, Value, std::less<>>;
  class Writer;

  void Put(std::string_view key, Value value);

  Entries entries_;
  std::filesystem::path file_;
  int lockFd_ = -1;  // released after the writer has stopped
  uint64_t announcedFailureRuns_ = 0;
  std::unique_ptr<Writer> writer_;
};
