// The prefs store: values across restarts, atomic replacement under kills, broken files, unusable dirs.
#include "engine/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

namespace fs = std::filesystem;

namespace {

// A file that can't be opened reads as an empty string rather than an error, so polling code can
// call this before the file exists. Binary mode keeps the bytes exact for comparisons.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole content, and the stream closes on return, so a store opened next sees the
// full text. It makes no directories: tests that plant a file create dir_ first.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Sorted because directory iteration has no defined order. The iterator throws when dir does not
// exist.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with("prefs.json.corrupt-")) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Waits on the real clock for something the writer does on its own.
template <typename Pred>
bool Eventually(Pred pred) {
  // The condition is tested before the clock, so one that already holds returns at once. Otherwise
  // it is polled about every millisecond, for three seconds at most.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Gives each test a fresh root. dir_ itself is not created here, so a test that opens a store
// straight away also checks that Open makes the directory.
class PrefsDiskTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sproutwall-prefs-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs a mutable buffer, and root_ may be
    // taken from it only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    dir_ = root_ / "data";
  }
  void TearDown() override {
    std::error_code ec;
    // The overload with an error code does not throw for filesystem errors, so a failed cleanup
    // does not fail the test.
    fs::remove_all(root_, ec);
  }

  fs::path File() const { return dir_ / "prefs.json"; }
  // Parsing throws on a missing or partial file, so call this after a successful save or behind an
  // existence check.
  nlohmann::json OnDisk() const { return nlohmann::json::parse(ReadFile(File())); }

  fs::path root_;
  // One level below root_, so tests can put other files beside the data directory and still have
  // them removed with it.
  fs::path dir_;
};

TEST(PrefsTest, KeysHoldOneKindOfValueAndAnswerDefaultsOtherwise) {
  auto prefs = Prefs::InMemory();
  EXPECT_FALSE(prefs->HasKey("a"));
  EXPECT_EQ(prefs->GetString("a", "none"), "none");
  EXPECT_EQ(prefs->GetInt("a", 7), 7);

  prefs->SetString("s", "text");
  prefs->SetInt("i", 42);
  EXPECT_TRUE(prefs->HasKey("s"));
  EXPECT_EQ(prefs->GetString("s"), "text");
  EXPECT_EQ(prefs->GetInt("i"), 42);
  // Reading a key as the other kind converts nothing: "text" asked for as an int gives -1, and 42
  // asked for as a string gives "dflt".
  EXPECT_EQ(prefs->GetInt("s", -1), -1);
  EXPECT_EQ(prefs->GetString("i", "dflt"), "dflt");

  // Setting the other kind replaces the value.
  prefs->SetInt("s", 3);
  EXPECT_EQ(prefs->GetInt("s"), 3);
  EXPECT_EQ(prefs->GetString("s", "gone"), "gone");

  prefs->DeleteKey("s");
  // Deleting a key that was never set must do nothing.
  prefs->DeleteKey("never-set");
  EXPECT_FALSE(prefs->HasKey("s"));
  EXPECT_TRUE(prefs->HasKey("i"));
  prefs->DeleteAll();
  EXPECT_FALSE(prefs->HasKey("i"));
  EXPECT_TRUE(prefs->Save());
}

TEST_F(PrefsDiskTest, ValuesSurviveARestart) {
  // The explicit lengths keep the embedded NULs: built from a plain literal, the key would end at
  // "nul" and the value at "a".
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"empty", ""},
      {"unicode", "Gr\u00fc\u00dfe \U0001F331"},
      {"escapes", "quote\" backslash\\ newline\n tab\t bell\x07"},
      {std::string("nul\0key", 7), std::string("a\0b", 3)},
      {"record", std::string(20000, 'r') + "}"},
  };
  const std::vector<std::pair<std::string, int>> ints = {
      {"zero", 0}, {"minus", -1}, {"max", INT_MAX}, {"min", INT_MIN}};
  {
    auto prefs = Prefs::Open(dir_);
    for (const auto& [key, value] : texts) prefs->SetString(key, value);
    for (const auto& [key, value] : ints) prefs->SetInt(key, value);
    // Set and deleted before the store closes, so neither the old value nor a trace of the key may
    // come back.
    prefs->SetString("deleted", "x");
    prefs->DeleteKey("deleted");
  }  // no Save: closing flushes
  // The first store has to be gone by now, because a directory admits one live store at a time.
  auto prefs = Prefs::Open(dir_);
  // The fallback tells a lost key from a stored empty string. 12345 does the same for the ints, as
  // none of them has that value.
  for (const auto& [key, value] : texts) EXPECT_EQ(prefs->GetString(key, "missing"), value) << key;
  for (const auto& [key, value] : ints) EXPECT_EQ(prefs->GetInt(key, 12345), value) << key;
  EXPECT_FALSE(prefs->HasKey("deleted"));

  prefs->DeleteAll();
  prefs->SetInt("after", 1);
  // The reset must come first. A plain assignment would call Open while the old store still held
  // the directory, and that throws DataDirInUse.
  prefs.reset();
  prefs = Prefs::Open(dir_);
  EXPECT_FALSE(prefs->HasKey("record"));
  EXPECT_EQ(prefs->GetInt("after"), 1);
}

TEST_F(PrefsDiskTest, SaveReturnsWithTheValuesOnDisk) {
  auto prefs = Prefs::Open(dir_);
  prefs->SetString("b", "two");
  prefs->SetInt("a", 1);
  ASSERT_TRUE(prefs->Save());
  nlohmann::ordered_json disk = nlohmann::ordered_json::parse(ReadFile(File()));
  // ordered_json compares key order too. "b" was set before "a", yet "a" must come first in the
  // file, so this also checks that keys are written sorted.
  EXPECT_EQ(disk, nlohmann::ordered_json::parse(R"({"a": 1, "b": "two"})"));
  EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp"));

  prefs->SetInt("a", 2);
  // Flush gives the same promise as Save here: once it returns true, the file holds the new value.
  ASSERT_TRUE(prefs->Flush());
  EXPECT_EQ(OnDisk()["a"], 2);
}

TEST_F(PrefsDiskTest, ChangesReachDiskWithoutSave) {
  auto prefs = Prefs::Open(dir_);
  prefs->SetString("k", "v");
  EXPECT_TRUE(Eventually([&] {
    std::string text = ReadFile(File());
    // accept goes first because early polls may find no file, which reads as "", and parse would
    // throw on that.
    return nlohmann::json::accept(text) && nlohmann::json::parse(text).value("k", "") == "v";
  }));
}

TEST_F(PrefsDiskTest, ABurstBecomesFewWritesAndKeepsTheLastValue) {
  constexpr int kSets = 2000;
  {
    auto prefs = Prefs::Open(dir_);
    const std::string big(5000, 'x');
    for (int i = 1; i <= kSets; ++i) {
      prefs->SetInt("n", i);
      // The appended number makes every value different, so a stale string can't pass for the last
      // one.
      prefs->SetString("s", big + std::to_string(i));
    }
    ASSERT_TRUE(prefs->Save());
    // The loop makes 4000 changes, two per round, and fewer than 200 writes may come of them.
    EXPECT_LT(prefs->DiskWrites(), static_cast<uint64_t>(kSets / 10));
    EXPECT_EQ(OnDisk()["n"], kSets);
  }
  auto prefs = Prefs::Open(dir_);
  EXPECT_EQ(prefs->GetInt("n"), kSets);
  EXPECT_EQ(prefs->GetString("s"), std::string(5000, 'x') + std::to_string(kSets));
}

TEST_F(PrefsDiskTest, ChangesThatKeepComingAreWrittenAtMostTwentyTimesASecond) {
  auto prefs = Prefs::Open(dir_);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 1; i <= 300; ++i) {
    prefs->SetInt("n", i);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The limit uses measured time, not the nominal 300 ms, because sleeps overrun. If the loop took
  // 430 ms, the division gives 8 and at most 10 writes are allowed.
  const auto spent = std::chrono::steady_clock::now() - start;
  // One write per 50 ms started, and the one under way at the end.
  EXPECT_LE(prefs->DiskWrites(), static_cast<uint64_t>(spent / std::chrono::milliseconds(50)) + 2);
  // The last change still reaches the disk without a Save.
  EXPECT_TRUE(Eventually([&] {
    // With exceptions turned off, a missing or unparsable file gives a discarded value, which is
    // not an object, so the poll just goes on.
    nlohmann::json disk = nlohmann::json::parse(ReadFile(File()), nullptr, false);
    return disk.is_object() && disk.value("n", 0) == 300;
  }));
  // A Save right after a write still puts the latest change on disk before it returns.
  prefs->SetInt("n", 301);
  ASSERT_TRUE(prefs->Save());
  EXPECT_EQ(OnDisk()["n"], 301);
}

TEST_F(PrefsDiskTest, AnUnreadableFileIsSetAsideAndTheStoreStartsEmpty) {
  // No sample leaves a usable entry: either the text is not a valid JSON object, or its one value
  // is neither a string nor a number that fits an int. 2147483648 is one above INT_MAX and
  // -2147483649 one below INT_MIN.
  const std::vector<std::pair<const char*, std::string>> samples = {
      {"garbage", "this is not json"},
      {"truncated", R"({"a": "some text", "b)"},
      {"array", R"(["a", 1])"},
      {"top-level string", R"("a")"},
      {"nested object value", R"({"a": {"b": 1}})"},
      {"float value", R"({"a": 1.5})"},
      {"bool value", R"({"a": true})"},
      {"int too large", R"({"a": 2147483648})"},
      {"int too small", R"({"a": -2147483649})"},
      {"empty file", ""},
      {"bad utf-8", "{\"a\": \"\xFF\"}"},
      {"number beyond a double", R"({"a": 1e400})"},
      {"garbage after a huge number", "3e453garbage"},
      {"huge negative number in a list", R"({"a": [1, -2e999]})"},
  };
  // regex_match has to cover the whole name, so a first copy carries the bare time stamp with
  // nothing after it.
  const std::regex asideName(R"(prefs\.json\.corrupt-\d{8}T\d{6}Z)");
  for (const auto& [name, text] : samples) {
    SCOPED_TRACE(name);
    // Emptied for each sample so that exactly one copy can be present and no earlier one can
    // affect its name. The previous round's store is already destroyed.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteFile(File(), text);

    Logging::LogCapture log;
    auto prefs = Prefs::Open(dir_);
    EXPECT_FALSE(prefs->HasKey("a"));
    std::vector<fs::path> aside = AsideFiles(dir_);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(), asideName)) << aside[0];
    // The copy must hold the original bytes, including those that are not valid text.
    EXPECT_EQ(ReadFile(aside[0]), text);
    EXPECT_TRUE(log.ContainsError(aside[0].string()));
    // Nothing left to write back, so the broken file is not replaced by an empty one.
    ASSERT_TRUE(prefs->Save());
    EXPECT_FALSE(fs::exists(File()));
  }
}

// The player's log file is where a lost save is looked for first.
TEST_F(PrefsDiskTest, TheStoresMessagesAtStartReachTheLogFile) {
  fs::create_directories(dir_);
  WriteFile(File(), "not json");
  {
    EngineOptions options;
    options.dataDir = dir_;
    // The engine meets the broken file while it starts, and the block ends its life before log.txt
    // is read.
    Engine engine(std::move(options));
  }
  std::vector<fs::path> aside = AsideFiles(dir_);
  ASSERT_EQ(aside.size(), 1u);
  const std::string log = ReadFile(dir_ / "log.txt");
  EXPECT_NE(log.find("is unreadable"), std::string::npos) << log;
  EXPECT_NE(log.find(aside[0].string()), std::string::npos) << log;
}

TEST_F(PrefsDiskTest, BadValuesAreSetAsideWhileTheGoodOnesAreKept) {
  fs::create_directories(dir_);
  // Three good entries sit among four bad ones. The two int limits must survive, while 2147483648,
  // one past the upper limit, must not; null counts as a bad value, not as an absent key.
  const std::string text = R"({"record": "{\"gold\": 5}", "max": 2147483647, "min": -2147483648,)"
                           R"( "big": 2147483648, "f": 0.5, "list": [1], "none": null})";
  WriteFile(File(), text);

  Logging::LogCapture log;
  auto prefs = Prefs::Open(dir_);
  EXPECT_EQ(prefs->GetString("record"), R"({"gold": 5})");
  EXPECT_EQ(prefs->GetInt("max"), INT_MAX);
  EXPECT_EQ(prefs->GetInt("min"), INT_MIN);
  for (const char* bad : {"big", "f", "list", "none"}) {
    EXPECT_FALSE(prefs->HasKey(bad)) << bad;
    // The key is looked for with its quotes, so a short name such as f can't match some other word
    // in the log.
    EXPECT_TRUE(log.ContainsError(std::string("\"") + bad + "\"")) << bad;
  }
  std::vector<fs::path> aside = AsideFiles(dir_);
  ASSERT_EQ(aside.size(), 1u);
  // The copy is the complete original, good entries included, so nothing dropped from the live
  // store is lost.
  EXPECT_EQ(ReadFile(aside[0]), text);
  EXPECT_TRUE(log.ContainsError(aside[0].string()));

  // The kept entries are written back without waiting for a change.
  prefs->Save();
  EXPECT_EQ(OnDisk(), nlohmann::json::parse(R"({"record": "{\"gold\": 5}", "max": 2147483647,
                                                 "min": -2147483648})"));
}

TEST_F(PrefsDiskTest, SettingAsideNeverOverwritesAnEarlierCopy) {
  fs::create_directories(dir_);
  for (int i = 0; i < 3; ++i) {
    WriteFile(File(), "broken " + std::to_string(i));
    // The returned store dies at the end of this statement and frees the directory for the next
    // round. The rounds can fall within one second, so the time stamp alone can't keep the copies
    // apart.
    Prefs::Open(dir_);
  }
  std::vector<fs::path> aside = AsideFiles(dir_);
  ASSERT_EQ(aside.size(), 3u);
  std::vector<std::string> contents;
  for (const fs::path& path : aside) contents.push_back(ReadFile(path));
  // Contents are sorted because the order of the names need not be the order in which the copies
  // were made.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"broken 0", "broken 1", "broken 2"}));
}

TEST_F(PrefsDiskTest, ALeftoverTempFileIsIgnoredAndRemoved) {
  fs::create_directories(dir_);
  WriteFile(File(), R"({"k": "whole"})");
  WriteFile(dir_ / "prefs.json.tmp", R"({"k": "half)");
  // Temp names may carry a suffix, and opening has to clear those as well as the plain name.
  WriteFile(dir_ / "prefs.json.tmp-41-7-9f", R"({"k": "ha)");
  Logging::LogCapture log;
  auto prefs = Prefs::Open(dir_);
  EXPECT_EQ(prefs->GetString("k"), "whole");
  EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp"));
  EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp-41-7-9f"));
  // A leftover temp file is an expected result of a kill, so removing it is not logged as an
  // error.
  EXPECT_EQ(log.ErrorCount(), 0u);
}

// A link planted where a temp file may go is never followed, and the file is the player's alone.
TEST_F(PrefsDiskTest, AWriteFollowsNoPlantedLinkAndKeepsTheFilePrivate) {
  fs::create_directories(dir_);
  const fs::path target = root_ / "victim";
  WriteFile(target, "precious");
  // The store opens before the link is planted, because opening clears leftover temp names.
  auto prefs = Prefs::Open(dir_);
  fs::create_symlink(target, dir_ / "prefs.json.tmp");
  prefs->SetString("k", "v");
  ASSERT_TRUE(prefs->Save());
  EXPECT_EQ(ReadFile(target), "precious");
  EXPECT_EQ(OnDisk()["k"], "v");
  struct stat info {};
  // lstat does not follow links, so a prefs.json that had become a link would fail the
  // regular-file check below.
  ASSERT_EQ(lstat(File().c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  for (const auto& entry : fs::directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("prefs.json.tmp")) {
      // The planted link may stay, but a regular file with a temp name would be a leftover of the
      // write.
      EXPECT_TRUE(fs::is_symlink(entry.symlink_status())) << name;
    }
  }
}

// Two games on one dir would write over each other's saves: the second is refused until the first is gone.
TEST_F(PrefsDiskTest, ASecondStoreOnOneDirIsRefusedWhileTheFirstLives) {
  auto first = Prefs::Open(dir_);
  first->SetString("k", "first");
  try {
    Prefs::Open(dir_);
    // Reached only if the second Open succeeded.
    ADD_FAILURE() << "no DataDirInUse";
  } catch (const DataDirInUse& e) {
    EXPECT_NE(std::string(e.what()).find(dir_.string()), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("in use"), std::string::npos) << e.what();
  }
  // The refused store touched nothing of the first one's.
  EXPECT_TRUE(first->Save());
  EXPECT_EQ(OnDisk()["k"], "first");

  // Also across processes.
  pid_t child = fork();
  ASSERT_NE(child, -1);
  // The child leaves through _exit, so it runs no destructor of its inherited copy of first and no
  // test framework cleanup. Status 0 means refused, 1 means the store opened, 2 means some other
  // exception.
  if (child == 0) {
    try {
      Prefs::Open(dir_);
    } catch (const DataDirInUse&) {
      _exit(0);
    } catch (...) {
      _exit(2);
    }
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  // Destroying the first store is what frees the directory; the second then reads the value it
  // left.
  first.reset();
  auto second = Prefs::Open(dir_);
  EXPECT_EQ(second->GetString("k"), "first");
}

TEST_F(PrefsDiskTest, AnUnusableDataDirThrowsAtOpen) {
  fs::create_directories(root_);
  const fs::path file = root_ / "plain-file";
  WriteFile(file, "x");
  // The first path lies below a plain file, so it can't be created; the second exists but is not a
  // directory.
  for (const fs::path& dir : {file / "data", file}) {
    SCOPED_TRACE(dir);
    try {
      Prefs::Open(dir);
      ADD_FAILURE() << "no PrefsError";
    } catch (const PrefsError& e) {
      EXPECT_NE(std::string(e.what()).find(dir.string()), std::string::npos) << e.what();
    }
  }
}

TEST_F(PrefsDiskTest, AReadOnlyDataDirThrowsAtOpen) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  fs::create_directories(dir_);
  // Without write permission no file can be created inside, and this must show at Open, not at the
  // first save.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_THROW(Prefs::Open(dir_), PrefsError);
  // Write permission comes back so that TearDown can delete whatever the directory holds.
  fs::permissions(dir_, fs::perms::owner_all);
}

TEST_F(PrefsDiskTest, AWriteErrorIsLoggedReportedAndRetried) {
  auto prefs = Prefs::Open(dir_);
  ASSERT_TRUE(prefs->Save());
  // Removing the directory under an open store makes its later writes fail.
  fs::remove_all(dir_);

  Logging::LogCapture log;
  prefs->SetString("first", "kept");
  // No Save has been called yet, so this error comes from the store's own background write.
  EXPECT_TRUE(Eventually([&] { return log.ContainsError(dir_.string()); }));
  EXPECT_FALSE(prefs->Save());
  EXPECT_EQ(prefs->GetString("first"), "kept");

  fs::create_directories(dir_);
  ASSERT_TRUE(prefs->Save());
  EXPECT_EQ(OnDisk()["first"], "kept");

  // After a failure a change alone is enough to try again.
  fs::remove_all(dir_);
  prefs->SetInt("second", 2);
  EXPECT_FALSE(prefs->Save());
  fs::create_directories(dir_);
  prefs->SetInt("third", 3);
  // The existence check guards OnDisk, which would throw on a missing file.
  EXPECT_TRUE(Eventually([&] { return fs::exists(File()) && OnDisk().contains("third"); }));
  // "second" failed to save earlier, yet it arrives along with "third", because a write carries
  // the store's whole content and not just the latest change.
  EXPECT_EQ(OnDisk()["second"], 2);
}

// A disk that takes part of a write and then is full.
struct FullDisk {
  // Shared so that the test can flip the flag after the writer has been handed over, and atomic
  // because writes may run on another thread.
  std::shared_ptr<std::atomic<bool>> full = std::make_shared<std::atomic<bool>>(false);
  PrefsFileWriter Writer() const {
    // Captures a copy of the pointer instead of this, so the writer stays usable even after the
    // FullDisk is gone.
    return [full = full](int fd, std::string_view data) {
      if (!*full) return ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
      // Half the data really lands in the file: of 100 bytes, 50 are written before the failure is
      // reported.
      if (::write(fd, data.data(), data.size() / 2) < 0) return false;
      // Set after the real write, which could change errno itself. The test expects its text, "No
      // space left on device", in the store's message.
      errno = ENOSPC;
      return false;
    };
  }
};

TEST_F(PrefsDiskTest, AFullDiskKeepsTheLastGoodFileAndIsReportedOncePerRun) {
  FullDisk disk;
  auto prefs = Prefs::Open(dir_, disk.Writer());
  std::vector<std::string> announced;
  prefs->OnWriteFailed.AddListener([&](const std::string& reason) { announced.push_back(reason); });
  prefs->SetString("k", "good");
  ASSERT_TRUE(prefs->Save());
  const std::string good = ReadFile(File());

  Logging::LogCapture log;
  *disk.full = true;
  prefs->SetString("k", "lost");
  EXPECT_FALSE(prefs->Save());
  prefs->SetString("k", "lost again");
  EXPECT_FALSE(prefs->Save());
  // Two failed saves and two calls must still produce one announcement, because both failures
  // belong to the same run.
  prefs->AnnounceWriteFailures();
  prefs->AnnounceWriteFailures();
  // The half-written data never touched prefs.json, and the loop below checks that no temp file
  // stays behind either.
  EXPECT_EQ(ReadFile(File()), good);
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_FALSE(entry.path().filename().string().starts_with("prefs.json.tmp")) << entry.path();
  // Counts failed attempts, unlike the announcements, which count runs.
  EXPECT_EQ(prefs->FailedWrites(), 2u);
  EXPECT_NE(prefs->LastWriteError().find("No space left on device"), std::string::npos)
      << prefs->LastWriteError();
  EXPECT_TRUE(log.ContainsError("No space left on device"));
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0], prefs->LastWriteError());

  // The next save after room is made writes what was kept in memory; a later failure is a new run.
  *disk.full = false;
  ASSERT_TRUE(prefs->Save());
  EXPECT_EQ(OnDisk()["k"], "lost again");
  // The successful save ended the run, so there is nothing new to announce.
  prefs->AnnounceWriteFailures();
  EXPECT_EQ(announced.size(), 1u);
  *disk.full = true;
  prefs->SetInt("n", 1);
  EXPECT_FALSE(prefs->Save());
  prefs->AnnounceWriteFailures();
  EXPECT_EQ(announced.size(), 2u);
  EXPECT_EQ(OnDisk()["k"], "lost again");
  *disk.full = false;
}

TEST_F(PrefsDiskTest, TextThatIsNotUtf8IsStoredReplacedAndReported) {
  auto prefs = Prefs::Open(dir_);
  Logging::LogCapture log;
  // The byte FF never occurs in valid UTF-8.
  prefs->SetString("bad", "ok\xFF");
  prefs->SetString("good", "fine");
  ASSERT_TRUE(prefs->Save());
  EXPECT_TRUE(log.ContainsError("\"bad\""));
  // The running store still returns the original bytes. After the restart the bad byte reads as
  // U+FFFD, encoded EF BF BD.
  EXPECT_EQ(prefs->GetString("bad"), "ok\xFF");
  prefs.reset();
  prefs = Prefs::Open(dir_);
  EXPECT_EQ(prefs->GetString("bad"), "ok\xEF\xBF\xBD");
  EXPECT_EQ(prefs->GetString("good"), "fine");
}

// A child writes without pause and is killed at random moments: the file must always be a whole one.
TEST_F(PrefsDiskTest, AKillAtAnyMomentLeavesTheOldOrTheNewFile) {
  // The two texts differ in length as well as letters, 20000 against 15004, so a mix of both or a
  // leftover tail would equal neither.
  const std::string even(20000, 'e');
  const std::string odd = std::string(15000, 'o') + "tail";
  {
    auto prefs = Prefs::Open(dir_);
    prefs->SetString("k", even);
    prefs->SetInt("n", 0);
  }
  // The fixed seed repeats the same pauses in every run, though where a kill lands still depends
  // on scheduling.
  std::mt19937 rng(20261223);
  std::uniform_int_distribution<int> pauseUs(0, 20000);
  int lastN = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    // The child sends one byte through this pipe once its store is open.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      close(ready[0]);
      try {
        // The previous child was killed without closing its store, so this Open also checks that a
        // dead process does not keep the directory in use.
        auto prefs = Prefs::Open(dir_);
        if (write(ready[1], "r", 1) != 1) _exit(3);
        // Continues from the number on disk, so n grows from round to round.
        for (int n = prefs->GetInt("n") + 1; n < INT_MAX; ++n) {
          prefs->SetInt("n", n);
          prefs->SetString("k", n % 2 ? odd : even);
        }
      } catch (...) {
        _exit(2);
      }
      _exit(1);
    }
    // Start the clock once the child is writing, so the kills land among the writes.
    close(ready[1]);
    // With the parent's write end closed, the read returns 0 instead of blocking if the child ends
    // before sending its byte.
    char byte = 0;
    EXPECT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(rng)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << WEXITSTATUS(status);

    std::string text = ReadFile(File());
    ASSERT_TRUE(nlohmann::json::accept(text)) << text.substr(0, 200);
    nlohmann::json disk = nlohmann::json::parse(text);
    ASSERT_TRUE(disk.is_object());
    // n and k are set by separate calls, so a write may fall between them. Either text is
    // therefore accepted with any n.
    ASSERT_TRUE(disk["k"] == even || disk["k"] == odd);
    ASSERT_TRUE(disk["n"].is_number_integer());
    int n = disk["n"].get<int>();
    // Equal is allowed, since a child may be killed before any of its writes is complete.
    EXPECT_GE(n, lastN);
    lastN = n;
  }
  EXPECT_GT(lastN, 0) << "no child got a write through";
  // This last Open clears what the killed children left, so no temp file may remain below.
  auto prefs = Prefs::Open(dir_);
  EXPECT_EQ(prefs->GetInt("n"), lastN);
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_FALSE(entry.path().filename().string().starts_with("prefs.json.tmp")) << entry.path();
}

}  // namespace
