// Input scripts: pointer events, keys and pauses with their times, played into a headless run through the
// same input path the window uses, and recorded from a windowed session for an exact replay.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/date_time.h"
#include "engine/math.h"
#include "engine/time.h"

class Engine;

// The format, one item per line; '#' starts a comment, blank lines are skipped:
//
//   seed 7                          header lines (optional, before any event): they replace --seed,
//   start 2026-12-23T10:00:00Z      --start-time and the screen size of the run, and "dev" turns on
//   screen 540 960                  developer mode
//   dev
//
//   12.5 down 540 1700              a timed event: seconds on the run's clock since launch (real time,
//   12.6 move 560 1650              which goes on while the game is paused at time scale 0), then the
//   12.7 up 600 1600                action; positions are screen units (the 1080 x 1920 portrait screen,
//   13 leave                        origin bottom-left, y up). "key escape" closes the top panel as the
//   14 key escape                   Escape key does, "key A".."key Z" are developer cheats, "pause" and
//   15 pause                        "resume" are the window losing and regaining focus.
//   20 resume
//
//   frame 0.0171234                 a recorded session instead: one line per frame with its exact length
//   down 540 1700                   in seconds, then the events the game handled in that frame, untimed
//
// A timed event is handled in the first frame whose clock reaches its time (frames last 1/60 s). A
// recording is replayed frame by frame with the recorded lengths, so a window's uneven frames play again
// exactly. A script is either timed or recorded, never both.
enum class ScriptAction { Down, Move, Up, Leave, Key, Pause, Resume };

struct ScriptEvent {
  ScriptAction action = ScriptAction::Move;
  double time = 0;   // timed scripts only
  Vector2 position;  // screen units
  char key = 0;      // 27 for Escape, else 'A'..'Z'
};

struct ScriptFrame {
  double seconds = 0;
  std::vector<ScriptEvent> events;
};

struct InputScript {
  std::optional<uint64_t> seed;
  std::optional<DateTime> start;
  std::optional<std::pair<int, int>> screen;
  bool dev = false;
  std::vector<ScriptEvent> timed;
  std::vector<ScriptFrame> frames;  // non-empty: a recording

  bool recorded() const { return !frames.empty(); }
  double RecordedSeconds() const;  // summed as the engine's clock sums them
};

// "FILE:LINE: what is wrong".
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

InputScript ParseInputScript(std::istream& in, const std::string& name);
InputScript LoadInputScript(const std::filesystem::path& file);

// What a person's key press or a window's focus change does, wherever it comes from.
void ApplyScriptEvent(Engine& engine, const ScriptEvent& event);

// Plays a script into a running engine: call BeforeFrame before each RunFrame.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(const InputScript& script) : script_(script) {}
  // Feeds this frame's events and sets the clock's step for it (the recorded length, else `step`).
  void BeforeFrame(Engine& engine, VirtualClock& clock, double step);
  size_t TimedLeft() const { return script_.timed.size() - next_; }

 private:
  const InputScript& script_;
  size_t frame_ = 0;
  size_t next_ = 0;
};

// Writes a session to a recorded script while it is played: the clock wrapper notes each frame's length
// as the engine will use it, the input queue reports every pointer event as it is handled, and keys and
// pauses come through Apply. Each frame's lines are written when it ends.
class SessionRecorder {
 public:
  // Throws ScriptError when the file cannot be written.
  explicit SessionRecorder(const std::filesystem::path& file);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // Wraps the session's clock; the engine must be built on the result.
  std::unique_ptr<Clock> WrapClock(std::unique_ptr<Clock> clock);
  // Writes the header and starts listening. The calendar of the session must run off the engine's clock
  // from `start` (ScopedVirtualWallClock), as a replay's does.
  void Start(Engine& engine, uint64_t seed, DateTime start, int screenWidth, int screenHeight, bool dev);
  // Records a key or a pause change and applies it.
  void Apply(Engine& engine, const ScriptEvent& event);

  struct State;

 private:
  std::shared_ptr<State> state_;
};
