// The prefs store: main-thread values, a background writer that replaces prefs.json atomically.
#include "engine/prefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.json";
constexpr const char* kLockName = "sproutwall.lock";
// Temp files are this name and a unique suffix.
constexpr const char* kTempName = "prefs.json.tmp";
// How long the writer waits after the first change of a burst before writing, so the burst becomes one
// write. Short enough that a change is on disk a few milliseconds after it is made, unless the last write
// was less than kWriteSpacing ago.
constexpr auto kCoalesceDelay = std::chrono::milliseconds(2);
// The least time from one write's start to the next one's, unless a Save asks. Changes that keep coming
// (a headless run plays hours in a second) then cost a write every 50 ms rather than one every few
// milliseconds, each with its syncs and a wake of this thread beside the game's.
constexpr auto kWriteSpacing = std::chrono::milliseconds(50);

std::string ErrnoText(int error) {
  return std::generic_category().message(error);
}

std::string Quoted(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// JSON text for one string. Text that is not UTF-8 cannot be stored as JSON; it is kept with replacement
// characters rather than failing the whole write, and said loudly. `what` names the text in that error.
std::string JsonString(const std::string& text, const std::string& what) {
  nlohmann::json value = text;
  try {
    return value.dump();
  } catch (const nlohmann::json::type_error&) {
    Debug::LogError("prefs: " + what + " is not valid UTF-8; it is stored with replacement characters");
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

// Writes all of data to fd; false with errno set on failure.
bool WriteAll(int fd, std::string_view data) {
  const char* at = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, at, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    at += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Creates a temp file of a fresh name beside the prefs file, for this process alone: never through a
// link or into a file that is already there. Returns the descriptor, or -1 with errno set.
int CreateTemp(const fs::path& dir, fs::path& temp) {
  static std::atomic<uint64_t> counter{0};
  thread_local std::mt19937_64 rng(std::random_device{}() ^ static_cast<uint64_t>(::getpid()));
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, "-%d-%llx-%llx", static_cast<int>(::getpid()),
                  static_cast<unsigned long long>(++counter), static_cast<unsigned long long>(rng()));
    temp = dir / (std::string(kTempName) + suffix);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Replaces file with text: temp file beside it, flushed and synced, renamed over it, dir synced.
// Returns the error, or nothing on success. The error does not name the temp file, so the same failure
// again reads the same and is logged once.
std::optional<std::string> ReplaceFile(const fs::path& dir, const fs::path& file, const std::string& text,
                                       const PrefsFileWriter& writeFile) {
  fs::path temp;
  int fd = CreateTemp(dir, temp);
  if (fd < 0) return "cannot create a temp file in " + dir.string() + ": " + ErrnoText(errno);
  auto fail = [&](const std::string& what) {
    int error = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());  // a partial temp file only takes space on a full disk
    return what + ": " + ErrnoText(error);
  };
  if (!(writeFile ? writeFile(fd, text) : WriteAll(fd, text)))
    return fail("cannot write a temp file for " + file.string());
  if (::fsync(fd) != 0) return fail("cannot sync a temp file for " + file.string());
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail("cannot close a temp file for " + file.string());
  if (::rename(temp.c_str(), file.c_str()) != 0)
    return fail("cannot rename a temp file over " + file.string());
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return "cannot open " + dir.string() + " to sync it: " + ErrnoText(errno);
  // Some file systems cannot sync a directory; the rename has still happened.
  int synced = ::fsync(dirFd);
  int error = errno;
  ::close(dirFd);
  if (synced != 0 && error != EINVAL) return "cannot sync " + dir.string() + ": " + ErrnoText(error);
  return std::nullopt;
}

// Creates the data dir and proves that files can be created and removed in it.
void PrepareDir(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) throw PrefsError("prefs: cannot create data dir " + dir.string() + ": " + ec.message());
  if (!fs::is_directory(dir, ec)) {
    throw PrefsError("prefs: data dir " + dir.string() + " is not a directory" +
                     (ec ? ": " + ec.message() : std::string()));
  }
  std::string probe = (dir / ".prefs-probe-XXXXXX").string();
  int fd = ::mkstemp(probe.data());
  if (fd < 0) throw PrefsError("prefs: cannot write in data dir " + dir.string() + ": " + ErrnoText(errno));
  ::close(fd);
  if (::unlink(probe.c_str()) != 0) {
    throw PrefsError("prefs: cannot remove files in data dir " + dir.string() + ": " + ErrnoText(errno));
  }
}

// Takes the data dir's lock, held until the descriptor is closed. flock belongs to the open file
// description, so a second store in the same process is refused as surely as another process.
int LockDir(const fs::path& dir) {
  const fs::path file = dir / kLockName;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw PrefsError("prefs: cannot open the lock file " + file.string() + ": " + ErrnoText(errno));
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      throw DataDirInUse("the data dir " + dir.string() +
                         " is in use by another running game; close that one first (or pick another "
                         "--data-dir)");
    }
    throw PrefsError("prefs: cannot lock " + file.string() + ": " + ErrnoText(error));
  }
  return fd;
}

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Moves an unreadable prefs file out of the way under a name no earlier one holds. Throws when it cannot:
// starting empty over it would overwrite it on the first write.
fs::path SetAside(const fs::path& file) {
  const std::string base = file.string() + ".corrupt-" + UtcStamp();
  fs::path aside = base;
  for (int n = 1; Exists(aside); ++n) aside = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    throw PrefsError("prefs: cannot move unreadable " + file.string() + " to " + aside.string() + ": " +
                     ec.message());
  }
  return aside;
}

// A temp file left by a crash holds a write that never completed. Links are removed, not followed.
void RemoveLeftoverTemps(const fs::path& dir) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    if (!path.filename().string().starts_with(kTempName)) continue;
    if (::unlink(path.c_str()) != 0)
      Debug::LogError("prefs: cannot remove " + path.string() + ": " + ErrnoText(errno));
  }
}

using TextPtr = std::shared_ptr<const std::string>;
using LoadedEntries = std::map<std::string, std::variant<int, TextPtr>, std::less<>>;

struct Loaded {
  LoadedEntries entries;
  // The file was set aside but some entries were kept: write them back soon.
  bool rewrite = false;
};

// Reads the file into text; the reason when it cannot.
std::optional<std::string> ReadText(const fs::path& file, std::string& text) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return "it is not a regular file";
  std::ifstream in(file, std::ios::binary);
  if (!in) return "it cannot be opened";
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return "it cannot be read";
  return std::nullopt;
}

// The entries of a document; the keys whose values are neither text nor an int go to badKeys.
LoadedEntries ReadEntries(nlohmann::json& document, std::vector<std::string>& badKeys) {
  LoadedEntries entries;
  for (auto& [key, value] : document.items()) {
    if (value.is_string()) {
      entries.emplace(key, std::make_shared<const std::string>(std::move(value.get_ref<std::string&>())));
    } else if (value.is_number_unsigned() && value.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)) {
      entries.emplace(key, static_cast<int>(value.get<uint64_t>()));
    } else if (value.is_number_integer() && !value.is_number_unsigned() && value.get<int64_t>() >= INT_MIN &&
               value.get<int64_t>() <= INT_MAX) {
      entries.emplace(key, static_cast<int>(value.get<int64_t>()));
    } else {
      badKeys.push_back(key);
    }
  }
  return entries;
}

Loaded Load(const fs::path& file) {
  Loaded loaded;
  if (!Exists(file)) return loaded;

  // Whatever the reader throws makes the file unreadable: no file may stop the game from starting.
  std::vector<std::string> badKeys;
  std::optional<std::string> problem;
  try {
    std::string text;
    problem = ReadText(file, text);
    if (!problem) {
      nlohmann::json document = nlohmann::json::parse(text);
      if (document.is_object()) {
        loaded.entries = ReadEntries(document, badKeys);
      } else {
        problem = std::string("it is not a JSON object but ") + document.type_name();
      }
    }
  } catch (const nlohmann::json::exception& e) {
    problem = std::string("it is not JSON that fits the store: ") + e.what();
  } catch (const std::exception& e) {
    problem = std::string("reading it failed: ") + e.what();
  } catch (...) {
    problem = "reading it failed";
  }
  if (problem) {
    loaded.entries.clear();
    fs::path aside = SetAside(file);
    Debug::LogError("prefs: " + file.string() + " is unreadable (" + *problem + "); moved it to " +
                    aside.string() + " and started empty");
    return loaded;
  }

  if (!badKeys.empty()) {
    std::string keys;
    for (const std::string& key : badKeys) keys += (keys.empty() ? "" : ", ") + Quoted(key);
    fs::path aside = SetAside(file);
    Debug::LogError("prefs: " + file.string() + " holds values that are neither text nor an int (" + keys +
                    "); moved it to " + aside.string() + " and kept the other " +
                    std::to_string(loaded.entries.size()) + " entries");
    loaded.rewrite = !loaded.entries.empty();
  }
  return loaded;
}

}  // namespace

// Owns the disk side. The main thread records changes in `pending_` under a short lock; the writer takes
// them in one swap, applies them to its own copy of the values and writes that copy, never holding the
// lock while serialising or touching the disk.
class Prefs::Writer {
  static_assert(std::is_same_v<Entries, LoadedEntries>);

 public:
  Writer(fs::path dir, const Entries& initial, bool writeNow, PrefsFileWriter writeFile)
      : dir_(std::move(dir)), file_(dir_ / kFileName), writeFile_(std::move(writeFile)), mirror_(initial) {
    if (writeNow) changeSeq_ = 1;
    thread_ = std::thread([this] { Run(); });
  }

  ~Writer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  void Set(std::string_view key, Value value) { Change(key, std::move(value)); }
  void Erase(std::string_view key) { Change(key, std::nullopt); }

  void Clear() {
    bool wake;
    {
      std::lock_guard lock(mutex_);
      pending_.clear();
      clearPending_ = true;
      wake = MarkChanged();
    }
    if (wake) wake_.notify_one();
  }

  bool Flush() {
    std::unique_lock lock(mutex_);
    if (writtenSeq_ == changeSeq_) return true;
    const uint64_t target = changeSeq_;
    const uint64_t ticket = ++flushTicket_;
    wake_.notify_one();
    done_.wait(lock, [&] { return doneTicket_ >= ticket; });
    return writtenSeq_ >= target;
  }

  uint64_t DiskWrites() const {
    std::lock_guard lock(mutex_);
    return diskWrites_;
  }
  uint64_t FailedWrites() const {
    std::lock_guard lock(mutex_);
    return failedWrites_;
  }
  std::string LastError() const {
    std::lock_guard lock(mutex_);
    return failureText_;
  }
  // Read every frame, so without the lock.
  uint64_t FailureRuns() const { return failureRuns_.load(std::memory_order_acquire); }

 private:
  using Changes = std::map<std::string, std::optional<Value>, std::less<>>;

  void Change(std::string_view key, std::optional<Value> value) {
    bool wake;
    {
      std::lock_guard lock(mutex_);
      auto it = pending_.find(key);
      if (it == pending_.end()) {
        pending_.emplace(std::string(key), std::move(value));
      } else {
        it->second = std::move(value);
      }
      wake = MarkChanged();
    }
    if (wake) wake_.notify_one();
  }

  // Under the lock. True when the writer may be asleep waiting for a change.
  bool MarkChanged() {
    bool idle = changeSeq_ == takenSeq_;
    ++changeSeq_;
    return idle;
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || changeSeq_ != takenSeq_ || flushTicket_ != doneTicket_; });
      if (stop_ && changeSeq_ == takenSeq_ && flushTicket_ == doneTicket_) return;
      if (!stop_ && flushTicket_ == doneTicket_) {
        const auto until =
            std::max(std::chrono::steady_clock::now() + kCoalesceDelay, lastWrite_ + kWriteSpacing);
        wake_.wait_until(lock, until, [&] { return stop_ || flushTicket_ != doneTicket_; });
      }
      const uint64_t ticket = flushTicket_;
      const uint64_t seq = changeSeq_;
      const bool behind = seq != writtenSeq_;
      takenSeq_ = seq;
      const bool clear = std::exchange(clearPending_, false);
      Changes changes = std::exchange(pending_, {});
      lock.unlock();

      if (clear) mirror_.clear();
      for (auto& [key, change] : changes) {
        if (change) {
          mirror_.insert_or_assign(key, std::move(*change));
        } else if (auto it = mirror_.find(key); it != mirror_.end()) {
          mirror_.erase(it);
        }
      }
      changes.clear();
      if (behind) lastWrite_ = std::chrono::steady_clock::now();
      bool ok = !behind || WriteMirror();

      lock.lock();
      if (ok && behind) {
        writtenSeq_ = seq;
        ++diskWrites_;
        failing_ = false;
      } else if (!ok) {
        ++failedWrites_;
        failureText_ = lastError_;
        if (!failing_) failureRuns_.fetch_add(1, std::memory_order_release);
        failing_ = true;
      }
      doneTicket_ = ticket;
      done_.notify_all();
    }
  }

  // Writer thread only. A failure is logged once until the next success, and left for the next change or
  // Save to retry: the values are still in memory.
  bool WriteMirror() {
    std::optional<std::string> error;
    try {
      error = ReplaceFile(dir_, file_, Serialise(), writeFile_);
    } catch (const std::exception& e) {
      error = std::string("cannot write ") + file_.string() + ": " + e.what();
    }
    if (error) {
      if (*error != lastError_) Debug::LogError("prefs: " + *error + "; will retry at the next change");
      lastError_ = *error;
      return false;
    }
    if (!lastError_.empty()) Debug::Log("prefs: " + file_.string() + " written again");
    lastError_.clear();
    return true;
  }

  // One entry per line, keys in order, so the file is stable and readable.
  std::string Serialise() const {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : mirror_) {
      out += first ? "\n  " : ",\n  ";
      first = false;
      out += JsonString(key, "the key " + Quoted(key));
      out += ": ";
      if (const int* number = std::get_if<int>(&value)) {
        out += std::to_string(*number);
      } else {
        out += JsonString(*std::get<TextPtr>(value), "the value of " + Quoted(key));
      }
    }
    out += first ? "}\n" : "\n}\n";
    return out;
  }

  const fs::path dir_;
  const fs::path file_;
  const PrefsFileWriter writeFile_;  // empty: WriteAll

  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the writer waits on it
  std::condition_variable done_;  // Flush waits on it
  Changes pending_;
  bool clearPending_ = false;  // applies before pending_
  uint64_t changeSeq_ = 0;     // changes made
  uint64_t takenSeq_ = 0;      // changes handed to the writer
  uint64_t writtenSeq_ = 0;    // changes on disk
  uint64_t flushTicket_ = 0;
  uint64_t doneTicket_ = 0;
  uint64_t diskWrites_ = 0;
  uint64_t failedWrites_ = 0;
  std::string failureText_;  // the last failure's reason
  bool failing_ = false;     // the last write failed
  std::atomic<uint64_t> failureRuns_{0};
  bool stop_ = false;

  // Writer thread only.
  Entries mirror_;
  std::chrono::steady_clock::time_point lastWrite_;  // when the last write started
  std::string lastError_;

  std::thread thread_;
};

Prefs::Prefs(Token) {}

Prefs::~Prefs() {
  if (writer_) writer_->Flush();
  writer_.reset();
  if (lockFd_ >= 0) ::close(lockFd_);
}

std::unique_ptr<Prefs> Prefs::Open(const fs::path& dataDir, PrefsFileWriter writeFile) {
  PrepareDir(dataDir);
  auto prefs = std::make_unique<Prefs>(Token{});
  prefs->lockFd_ = LockDir(dataDir);
  prefs->file_ = dataDir / kFileName;
  // Under the lock, so a temp file here is never one that another store is writing.
  RemoveLeftoverTemps(dataDir);
  Loaded loaded = Load(prefs->file_);
  prefs->entries_ = std::move(loaded.entries);
  prefs->writer_ = std::make_unique<Writer>(dataDir, prefs->entries_, loaded.rewrite, std::move(writeFile));
  return prefs;
}

std::unique_ptr<Prefs> Prefs::InMemory() {
  return std::make_unique<Prefs>(Token{});
}

bool Prefs::HasKey(std::string_view key) const {
  return entries_.find(key) != entries_.end();
}

void Prefs::DeleteKey(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  entries_.erase(it);
  if (writer_) writer_->Erase(key);
}

void Prefs::DeleteAll() {
  if (entries_.empty()) return;
  entries_.clear();
  if (writer_) writer_->Clear();
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    if (const auto* text = std::get_if<TextPtr>(&it->second)) return **text;
  }
  return std::string(defaultValue);
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    if (const int* number = std::get_if<int>(&it->second)) return *number;
  }
  return defaultValue;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    const auto* text = std::get_if<TextPtr>(&it->second);
    if (text && **text == value) return;
  }
  Put(key, std::make_shared<const std::string>(value));
}

void Prefs::SetInt(std::string_view key, int value) {
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    const int* number = std::get_if<int>(&it->second);
    if (number && *number == value) return;
  }
  Put(key, value);
}

void Prefs::Put(std::string_view key, Value value) {
  if (writer_) writer_->Set(key, value);
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

bool Prefs::Save() {
  return writer_ ? writer_->Flush() : true;
}

bool Prefs::Flush() {
  return Save();
}

uint64_t Prefs::DiskWrites() const {
  return writer_ ? writer_->DiskWrites() : 0;
}

uint64_t Prefs::FailedWrites() const {
  return writer_ ? writer_->FailedWrites() : 0;
}

std::string Prefs::LastWriteError() const {
  return writer_ ? writer_->LastError() : std::string();
}

void Prefs::AnnounceWriteFailures() {
  if (!writer_) return;
  const uint64_t runs = writer_->FailureRuns();
  if (runs == announcedFailureRuns_) return;
  announcedFailureRuns_ = runs;
  OnWriteFailed.Invoke(writer_->LastError());
}

const fs::path& Prefs::File() const {
  return file_;
}
