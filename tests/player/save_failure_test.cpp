// A save that cannot reach the disk: the player is told once, play goes on, the next save tries again.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/game_prefs.h"
#include "tests/support/game_fixture.h"
#include "ui/notice_ui.h"

namespace fs = std::filesystem;

namespace {

// Runs the game with a file writer that can act as a full disk, and follows a failed save from the
// player's notice to recovery. Changes go into the store first; GamePrefs::Save then reports
// whether they reached prefs.json. The flag full switches the failure on and off while the engine
// runs. Each test writes to its own temporary directory, removed after the game is torn down.
class SaveFailureTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // mkdtemp replaces the X characters in place, so it needs this writable string.
    std::string pattern = (fs::temp_directory_path() / "sproutwall-save-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // The lambda holds its own shared pointer, so the flag lives as long as the writer does.
    StartEngine(dir, 1, [full = full](int fd, std::string_view data) {
      if (*full) {
        errno = ENOSPC;
        return false;
      }
      // A partial write counts as a failure too.
      return ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
    });
    InstallGame(*engine);
    StartGame();
  }
  void TearDown() override {
    *full = false;
    GameTest::TearDown();
    // With an error code, a failed removal does not throw out of the tear-down.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string OnDisk() const {
    std::ifstream in(dir / "prefs.json", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::shared_ptr<std::atomic<bool>> full = std::make_shared<std::atomic<bool>>(false);
  fs::path dir;
};

TEST_F(SaveFailureTest, TheNoticeShowsOnceAndTheNextSaveAfterRoomIsMadeWrites) {
  store->Save(false);
  ASSERT_TRUE(GamePrefs::Save());
  const std::string good = OnDisk();
  NoticeUI* notice = NoticeUI::Instance();
  notice->LastNotice.clear();

  *full = true;
  store->SetGem(7);  // a gem change saves
  EXPECT_FALSE(GamePrefs::Save());
  Frames(1);
  EXPECT_NE(notice->LastNotice.find("could not be saved"), std::string::npos) << notice->LastNotice;
  EXPECT_TRUE(log.ContainsError("No space left on device"));

  // Cleared so that a repeated notice would be seen.
  notice->LastNotice.clear();
  store->SetGem(8);
  EXPECT_FALSE(GamePrefs::Save());
  Frames(3);
  EXPECT_EQ(notice->LastNotice, "");
  // A failed save must leave the last good file whole, not cut short.
  EXPECT_EQ(OnDisk(), good);

  *full = false;
  store->Save(false);
  ASSERT_TRUE(GamePrefs::Save());
  // The record is JSON text inside a JSON string, hence the escaped quotes. The 8 set during the
  // failure was kept in memory and is written now.
  EXPECT_NE(OnDisk().find("\\\"Gem\\\":8"), std::string::npos);
}

}  // namespace
