// The headless runner: frame count, data dir contents and a clear refusal of an unusable data dir.
#include <gtest/gtest.h>

#include <fstream>

#include "app/headless_runner.h"
#include "engine/prefs.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(HeadlessRunTest, PlaysTheRequestedSecondsAtSixtyFramesAndLeavesItsLog) {
  TempDir dir;
  HeadlessOptions options;
  options.dataDir = dir.path() / "garden";
  options.seconds = 2.5;
  HeadlessResult result = RunHeadless(options);
  EXPECT_EQ(result.frames, 150u);
  EXPECT_NEAR(result.realSeconds, 2.5, 1e-9);
  EXPECT_TRUE(std::filesystem::exists(options.dataDir / "log.txt"));
  EXPECT_NE(DescribeRun(options, result).find("150 frames"), std::string::npos);
}

TEST(HeadlessRunTest, AnUnusableDataDirIsAClearErrorAtStart) {
  TempDir dir;
  std::ofstream(dir.path() / "file") << "not a folder";
  HeadlessOptions options;
  options.dataDir = dir.path() / "file" / "garden";
  EXPECT_THROW(RunHeadless(options), PrefsError);
}

}  // namespace
