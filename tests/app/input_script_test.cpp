// Input scripts: the format's errors, timed taps acting as in the window, and record -> replay exactness.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/bots/greedy_bot.h"
#include "app/headless_runner.h"
#include "app/input_script.h"
#include "engine/engine.h"
#include "engine/launch_settings.h"
#include "engine/platform/platform.h"
#include "engine/prefs.h"
#include "engine/trace.h"
#include "engine/virtual_wall_clock.h"
#include "player/data_manager.h"
#include "scenes/game_scenes.h"
#include "tests/support/temp_dir.h"

namespace {

// Scripts are tested at three depths: as text parsed from a string, as timed input to a headless
// game, and as the recording of a live session that is then replayed. The recording plays a real
// engine on an uneven clock with the recorder between the two, and the replays must reproduce its
// trace byte for byte. Files are compared as whole strings, and one that cannot be opened reads as
// empty, so the replay test first makes sure that the recorded trace shows some play.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string StoredRecord(const std::filesystem::path& dataDir) {
  return Prefs::Open(dataDir)->GetString(Constants::PP_PLAYER_DATA);
}

// The name is there for error messages: the broken scripts below expect each message to begin with
// it and the line number.
InputScript Parse(const std::string& text) {
  std::istringstream in(text);
  return ParseInputScript(in, "s.txt");
}

TEST(InputScriptTest, ReadsTimedEventsRecordedFramesAndTheHeader) {
  InputScript timed = Parse(
      "# a tap and a drag\nseed 7\nstart 2026-12-23T10:00:00Z\nscreen 540 960\ndev\n\n"
      "0.5 down 540 1700\n0.5 up 540 1700  # same frame\n1 down 10.25 20\n1.1 move 30 40\n1.2 up 50 60\n"
      "2 leave\n3 key escape\n3 key R\n4 pause\n5 resume\n");
  EXPECT_EQ(timed.seed, 7u);
  ASSERT_TRUE(timed.start);
  EXPECT_EQ(*timed.start, DateTime(2026, 12, 23, 10, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(timed.screen, std::make_pair(540, 960));
  EXPECT_TRUE(timed.dev);
  EXPECT_FALSE(timed.recorded());
  // Blank lines, comments and header lines make no events. Two events may share a time, as the
  // first press and release do at 0.5, and they keep their order.
  ASSERT_EQ(timed.timed.size(), 10u);
  EXPECT_EQ(timed.timed[2].action, ScriptAction::Down);
  EXPECT_EQ(timed.timed[2].position.x, 10.25f);
  EXPECT_EQ(timed.timed[2].time, 1.0);
  // Escape is stored as its character code, 27, and a letter key as the letter itself.
  EXPECT_EQ(timed.timed[6].key, 27);
  EXPECT_EQ(timed.timed[7].key, 'R');
  EXPECT_EQ(timed.timed[9].action, ScriptAction::Resume);

  InputScript recorded = Parse("frame 0.1\nframe 0.2\ndown 1 2\nup 1 2\nframe 0.30000000000000004\n");
  ASSERT_TRUE(recorded.recorded());
  ASSERT_EQ(recorded.frames.size(), 3u);
  // Input lines belong to the frame line above them, so the press and the release both land in the
  // second frame.
  EXPECT_EQ(recorded.frames[1].events.size(), 2u);
  // Compared exactly, not within a tolerance: each length must come back from the text as the same
  // double, or a replay would drift from its recording.
  EXPECT_EQ(recorded.RecordedSeconds(), 0.1 + 0.2 + 0.30000000000000004);
}

TEST(InputScriptTest, ABrokenScriptNamesItsLine) {
  struct Case {
    const char* text;
    const char* where;
    const char* what;
  } cases[] = {
      {"1 down 5\n", "s.txt:1:", "needs a position"},
      {"# fine\n1 tap 5 5\n", "s.txt:2:", "unknown action \"tap\""},
      {"x down 5 5\n", "s.txt:1:", "the time is not a number"},
      {"-1 up 5 5\n", "s.txt:1:", "negative"},
      {"1 down nan 5\n", "s.txt:1:", "x is not a number"},
      {"1 down 5 1e999\n", "s.txt:1:", "y is not a number"},
      {"2 up 1 1\n1 down 1 1\n", "s.txt:2:", "must not go back"},
      {"1 key enter\n", "s.txt:1:", "unknown key"},
      {"1 pause now\n", "s.txt:1:", "takes nothing"},
      {"1\n", "s.txt:1:", "an action must follow"},
      {"down 1 1\n", "s.txt:1:", "belongs to a recorded frame"},
      {"frame 0.1\n1 down 1 1\n", "s.txt:2:", "timed event in a recording"},
      {"1 up 1 1\nframe 0.1\n", "s.txt:2:", "recorded frame in a timed script"},
      {"frame -0.1\n", "s.txt:1:", "negative"},
      {"frame\n", "s.txt:1:", "frame SECONDS"},
      {"1 up 1 1\nseed 3\n", "s.txt:2:", "header"},
      {"seed 1.5\n", "s.txt:1:", "whole number"},
      {"start yesterday\n", "s.txt:1:", "ISO-8601"},
      {"screen 0 960\n", "s.txt:1:", "whole pixels"},
  };
  for (const Case& c : cases) {
    try {
      Parse(c.text);
      // Reached only when the parser took the broken text without throwing.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ScriptError& e) {
      std::string message = e.what();
      // Searching backwards from position 0 can match only at the very start, so this checks that
      // the message begins with the place.
      EXPECT_EQ(message.rfind(c.where, 0), 0u) << message;
      EXPECT_NE(message.find(c.what), std::string::npos) << message;
    }
  }
  EXPECT_THROW(LoadInputScript("/nonexistent/script.txt"), ScriptError);
}

TEST(InputScriptTest, ScriptedTapsBuyAndAScriptedDragMergesAsAFingerWould) {
  TempDir dir;
  // The first tap goes down and up at the same moment, so both fall into one frame. The second is
  // held for 0.05 seconds, about three frames at sixty a second. Both have to count as a purchase,
  // or there would be no pair to merge.
  std::ofstream(dir.path() / "merge.txt")
      << "# past the splash, which waits its ten seconds for a video that never comes\n"
         "# quick buy twice (press and release in one frame, then apart)\n"
         "15 down 540 100\n15 up 540 100\n16 down 540 100\n16.05 up 540 100\n"
         "# slot 1 onto slot 0\n"
         "17 down 540 1220\n17.1 move 480 1220\n17.2 move 400 1220\n"
         "17.3 up 310 1220\n";
  HeadlessOptions options;
  options.dataDir = dir.path() / "garden";
  // No banner over the bottom bar: the taps are at fixed places.
  std::filesystem::create_directories(options.dataDir);
  // The folder is made first because a file stream creates the file but not its parent folders.
  std::ofstream(options.dataDir / "settings.json") << R"({"ads": {"fill": "never"}})";
  options.seed = 3;
  // Runs on past the release at 17.3, so the merge is done and saved before the end.
  options.seconds = 18;
  options.startTime = DateTime(2026, 12, 23, 10, 0, 0, DateTimeKind::Utc);
  options.scriptFile = dir.path() / "merge.txt";
  options.traceFile = dir.path() / "merge.trace";
  RunHeadless(options);
  EXPECT_NE(ReadAll(options.traceFile).find(" merge 1 0\n"), std::string::npos) << ReadAll(options.traceFile);
  // Two plants of level 0 became one of level 1 in slot 0, and slot 1 is empty again.
  EXPECT_NE(StoredRecord(options.dataDir).find("\"GridPlant\":[1,-1,-1,"), std::string::npos);
}

// A window's clock: frames of uneven length, one of them a stall the engine cuts short.
class UnevenClock : public Clock {
 public:
  // Repeats eight lengths, none of them exactly a sixtieth of a second, so a replay that used a
  // fixed step instead of the recorded lengths would part from the original. The counter rises
  // before it is used, so the 400th call is the one that stalls for 2.5 seconds.
  double NextFrameDelta() override {
    static constexpr double kLengths[] = {0.0161, 0.0173, 0.0158, 0.0334, 0.0167, 0.0112, 0.0167, 0.0221};
    ++frames_;
    if (frames_ == 400) return 2.5;  // a breakpoint
    return kLengths[frames_ % std::size(kLengths)];
  }
  bool IsVirtual() const override { return false; }

 private:
  int frames_ = 0;
};

// A windowed session as the window runner plays it, recorded, with the greedy bot's taps and drags, a
// person's taps, the Escape key and a lost focus.
void PlayRecordedSession(const std::filesystem::path& dataDir, const std::filesystem::path& script,
                         const std::filesystem::path& trace, int frames) {
  // Declared ahead of the engine and so destroyed after it, because the engine holds a clock that
  // this recorder wrapped.
  SessionRecorder recorder(script);
  EngineOptions options;
  options.clock = recorder.WrapClock(std::make_unique<UnevenClock>());
  options.dataDir = dataDir;
  options.seed = 11;
  Engine engine(std::move(options));
  const DateTime start(2026, 12, 23, 18, 30, 15, DateTimeKind::Utc);
  // The odd fraction of a millisecond is deliberate input: the recording must keep the start time
  // that finely for a replay to match. The recorder is given the same moment further down.
  ScopedVirtualWallClock calendar(start.AddMilliseconds(123.4567));
  engine.GetService<LaunchSettings>().dev = true;
  ASSERT_TRUE(engine.GetService<TraceLog>().WriteTo(trace));
  Platform::SetReachabilityOverride(true);  // as the window runner does while it records
  // Recording starts before the game is installed and its first scene loads, so the script covers
  // the session from its first frame.
  recorder.Start(engine, 11, start.AddMilliseconds(123.4567), 540, 960, true);
  InstallGame(engine);
  engine.Scenes().LoadSceneNow(kFirstScene);
  bool botStarted = false;
  for (int i = 0; i < frames; ++i) {
    // Pause, keys and taps go in through the recorder, which both acts on the engine and writes
    // them down. They are applied before the frame runs, so they belong to that frame.
    if (i == 700) recorder.Apply(engine, {ScriptAction::Pause, 0, {}, 0});
    if (i == 760) recorder.Apply(engine, {ScriptAction::Resume, 0, {}, 0});
    if (i == 900) recorder.Apply(engine, {ScriptAction::Key, 0, {}, 27});
    if (i == 1000) recorder.Apply(engine, {ScriptAction::Key, 0, {}, 'A'});  // a cheat: a top-level plant
    if (i == 1200) {
      // A person's tap in the middle of the field, pushed as the window pushes it.
      recorder.Apply(engine, {ScriptAction::Down, 0, {540, 900}, 0});
      recorder.Apply(engine, {ScriptAction::Up, 0, {540, 900}, 0});
    }
    engine.RunFrame();
    // Tried again after each frame until the field is ready, then left alone, so the bot is
    // started once.
    if (!botStarted) botStarted = GreedyBot::StartWhenFieldReady();
  }
  engine.Quit();
}

TEST(SessionRecordingTest, AWindowedSessionReplaysHeadlessToTheSameTraceEveryTime) {
  TempDir dir;
  PlayRecordedSession(dir.path() / "window", dir.path() / "session.txt", dir.path() / "window.trace", 3000);
  const std::string recorded = ReadAll(dir.path() / "window.trace");
  const std::string script = ReadAll(dir.path() / "session.txt");
  ASSERT_NE(recorded.find(" merge"), std::string::npos) << "the bot played: " << recorded.substr(0, 2000);
  // The 2.5 second stall appears as one third of a second in single precision, written out as a
  // double. The script therefore holds the length the game really used, not what the clock
  // returned.
  EXPECT_NE(script.find("\nframe 0.3333333432674408\n"), std::string::npos)
      << "the stall, as the engine cut it";
  EXPECT_NE(script.find("\npause\n"), std::string::npos);
  EXPECT_NE(script.find("\nkey escape\n"), std::string::npos);

  // Two replays, each in its own new folder, show that a replay matches the recording and also
  // repeats itself. No bot is set here, so every tap and drag has to come from the script.
  for (const char* run : {"replay1", "replay2"}) {
    HeadlessOptions options;
    options.dataDir = dir.path() / run;
    options.scriptFile = dir.path() / "session.txt";
    // No length is asked for; the 3000 frames come from the recording.
    options.seconds = 0;
    options.seed = 99;  // the recording's own seed wins
    options.traceFile = dir.path() / (std::string(run) + ".trace");
    HeadlessResult result = RunHeadless(options);
    EXPECT_EQ(result.frames, 3000u);
    EXPECT_EQ(ReadAll(options.traceFile), recorded) << run;
  }
  // The trace covers what happened during play; this checks that the saved player ends up the same
  // as well.
  EXPECT_EQ(StoredRecord(dir.path() / "replay1"), StoredRecord(dir.path() / "window"));
}

}  // namespace
