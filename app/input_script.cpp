// Reading, playing and recording input scripts.
#include "app/input_script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/command_line.h"
#include "engine/engine.h"
#include "engine/input/event_system.h"
#include "engine/input/input_queue.h"
#include "ui/ui_controller.h"

namespace {

// Reads input scripts, plays them into the engine and records live sessions in the same text form.
// ParseInputScript yields either timed events or recorded frames, and ScriptPlayer hands them to
// ApplyScriptEvent before each frame. SessionRecorder works the other way: its wrapped clock,
// input listener and Render system share one State, where the clock leaves the frame's length,
// events gather as lines, and the system writes both out at the frame's end. The engine has to run
// on the clock from WrapClock, or the written lengths stay 0, and no frame is recorded until
// Start.
constexpr char kEscape = 27;

// One line's words with its place, so that a complaint reads file:line: reason. The name is held
// by reference and has to outlive the reader. Indexing is unchecked, so callers test the word
// count first.
class LineReader {
 public:
  LineReader(const std::string& name, int line, std::vector<std::string> words)
      : name_(name), line_(line), words_(std::move(words)) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw ScriptError(name_ + ":" + std::to_string(line_) + ": " + what);
  }
  size_t size() const { return words_.size(); }
  const std::string& operator[](size_t i) const { return words_[i]; }
  void Expect(size_t count, const char* form) const {
    if (words_.size() != count) Fail(std::string("expected \"") + form + "\"");
  }
  // The whole word has to be a number: 12x stops strtod at the x and fails. errno is cleared first
  // because strtod leaves it alone on success. ERANGE catches 1e999, and the finite test catches
  // the words inf and nan, which strtod accepts.
  double Number(size_t i, const char* what) const {
    const std::string& word = words_[i];
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value))
      Fail(std::string(what) + " is not a number: \"" + word + "\"");
    return value;
  }
  double Seconds(size_t i, const char* what) const {
    double value = Number(i, what);
    if (value < 0) Fail(std::string(what) + " is negative: " + words_[i]);
    return value;
  }

 private:
  const std::string& name_;
  int line_;
  std::vector<std::string> words_;
};

std::optional<ScriptAction> ActionNamed(const std::string& word) {
  static const std::pair<const char*, ScriptAction> kNames[] = {
      {"down", ScriptAction::Down},    {"move", ScriptAction::Move}, {"up", ScriptAction::Up},
      {"leave", ScriptAction::Leave},  {"key", ScriptAction::Key},   {"pause", ScriptAction::Pause},
      {"resume", ScriptAction::Resume}};
  for (const auto& [name, action] : kNames)
    if (word == name) return action;
  return std::nullopt;
}

// The action and its arguments, from word `at` on.
ScriptEvent ReadEvent(const LineReader& line, size_t at) {
  ScriptEvent event;
  std::optional<ScriptAction> action = ActionNamed(line[at]);
  if (!action)
    line.Fail("unknown action \"" + line[at] + "\" (down, move, up, leave, key, pause, resume or frame)");
  event.action = *action;
  // For "12.5 down 100 200" there are 4 words and at is 1, which leaves 2 arguments.
  const size_t args = line.size() - at - 1;
  switch (event.action) {
    case ScriptAction::Down:
    case ScriptAction::Move:
    case ScriptAction::Up:
      if (args != 2) line.Fail(line[at] + " needs a position: \"" + line[at] + " X Y\"");
      event.position = {static_cast<float>(line.Number(at + 1, "x")),
                        static_cast<float>(line.Number(at + 2, "y"))};
      break;
    case ScriptAction::Key: {
      if (args != 1) line.Fail("key needs one name: \"key escape\" or \"key A\"");
      const std::string& name = line[at + 1];
      if (name == "escape")
        event.key = kEscape;
      else if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        event.key = name[0];
      else
        line.Fail("unknown key \"" + name + "\" (escape or a capital letter A to Z)");
      break;
    }
    default:
      if (args != 0) line.Fail(line[at] + " takes nothing after it");
      break;
  }
  return event;
}

// Writes the form ReadEvent takes, so the two have to change together, or recordings stop loading.
std::string Describe(const ScriptEvent& event) {
  char text[96];
  switch (event.action) {
    case ScriptAction::Down:
    case ScriptAction::Move:
    case ScriptAction::Up: {
      const char* name = event.action == ScriptAction::Down   ? "down"
                         : event.action == ScriptAction::Move ? "move"
                                                              : "up";
      // Nine significant digits read back as the same float.
      std::snprintf(text, sizeof text, "%s %.9g %.9g", name, static_cast<double>(event.position.x),
                    static_cast<double>(event.position.y));
      return text;
    }
    case ScriptAction::Leave:
      return "leave";
    case ScriptAction::Key:
      return event.key == kEscape ? std::string("key escape") : std::string("key ") + event.key;
    case ScriptAction::Pause:
      return "pause";
    case ScriptAction::Resume:
      return "resume";
  }
  return {};
}

}  // namespace

// Gives 0 for a timed script, which has no frames.
double InputScript::RecordedSeconds() const {
  double seconds = 0;
  for (const ScriptFrame& frame : frames) seconds += frame.seconds;
  return seconds;
}

InputScript ParseInputScript(std::istream& in, const std::string& name) {
  InputScript script;
  std::string text;
  int number = 0;
  bool events = false;
  while (std::getline(in, text)) {
    // Blank and comment lines count as well, so an error names the line an editor shows.
    ++number;
    if (size_t hash = text.find('#'); hash != std::string::npos) text.resize(hash);
    std::istringstream split(text);
    std::vector<std::string> words;
    for (std::string word; split >> word;) words.push_back(word);
    if (words.empty()) continue;
    LineReader line(name, number, std::move(words));
    const std::string& head = line[0];

    if (head == "seed" || head == "start" || head == "screen" || head == "dev") {
      if (events) line.Fail(head + " belongs in the header, before the first event");
      if (head == "seed") {
        line.Expect(2, "seed N");
        // The seed passes through a double without loss, because kMaxSeed, 9000000000000000, lies
        // below 2 to the 53rd, up to which every whole number is exact. This reader takes 1e3 as
        // 1000, which the command line's ParseSeed refuses.
        double seed = line.Number(1, "the seed");
        if (seed < 0 || seed != std::floor(seed) || seed > static_cast<double>(kMaxSeed))
          line.Fail("the seed must be a whole number");
        script.seed = static_cast<uint64_t>(seed);
      } else if (head == "start") {
        line.Expect(2, "start 2026-12-23T10:00:00Z");
        script.start = DateTime::ParseIso8601(line[1]);
        if (!script.start) line.Fail("not an ISO-8601 date-time: \"" + line[1] + "\"");
      } else if (head == "screen") {
        line.Expect(3, "screen WIDTH HEIGHT");
        double w = line.Number(1, "the width"), h = line.Number(2, "the height");
        // The range is tested before the casts below, since converting a double that doesn't fit
        // an int is undefined.
        if (w < 1 || h < 1 || w > 100000 || h > 100000 || w != std::floor(w) || h != std::floor(h))
          line.Fail("the screen size must be whole pixels");
        script.screen = std::pair<int, int>(static_cast<int>(w), static_cast<int>(h));
      } else {
        line.Expect(1, "dev");
        script.dev = true;
      }
      continue;
    }
    events = true;

    if (head == "frame") {
      if (!script.timed.empty())
        line.Fail("a recorded frame in a timed script: a script is one or the other");
      line.Expect(2, "frame SECONDS");
      script.frames.push_back({line.Seconds(1, "the frame length"), {}});
      continue;
    }
    // A bare action joins the latest frame line, which is why EndFrame writes the frame ahead of
    // its events.
    if (ActionNamed(head)) {
      if (script.frames.empty())
        line.Fail("an event without a time (\"12.5 " + head + " ...\") belongs to a recorded frame");
      script.frames.back().events.push_back(ReadEvent(line, 0));
      continue;
    }
    if (!script.frames.empty()) line.Fail("a timed event in a recording: a script is one or the other");
    double time = line.Seconds(0, "the time");
    if (line.size() < 2) line.Fail("an action must follow the time");
    // Equal times are accepted and keep their order in the file. ScriptPlayer walks the list once
    // without sorting, so an earlier time further down would play late.
    if (!script.timed.empty() && time < script.timed.back().time)
      line.Fail("times must not go back (" + line[0] + " after an earlier, later time)");
    ScriptEvent event = ReadEvent(line, 1);
    event.time = time;
    script.timed.push_back(event);
  }
  return script;
}

InputScript LoadInputScript(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw ScriptError(file.string() + ": cannot be read");
  return ParseInputScript(in, file.string());
}

// Pointer events go into the input queue, while keys, pause and resume act on the UI or the engine
// at once. Without a UIController a key does nothing.
void ApplyScriptEvent(Engine& engine, const ScriptEvent& event) {
  auto queue = [&engine]() -> InputQueue& {
    engine.GetService<EventSystem>();  // what turns the queue into pointer events
    return engine.GetService<InputQueue>();
  };
  switch (event.action) {
    case ScriptAction::Down:
      queue().PushPointerDown(event.position);
      break;
    case ScriptAction::Move:
      queue().PushPointerMove(event.position);
      break;
    case ScriptAction::Up:
      queue().PushPointerUp(event.position);
      break;
    case ScriptAction::Leave:
      queue().PushPointerLeave();
      break;
    case ScriptAction::Key:
      // Escape (and a phone's back button) closes the open panel as its close button would; at the top
      // level it does nothing, so a stray press never quits a game in progress.
      if (auto* ui = engine.FindObjectOfType<UIController>()) {
        if (event.key == kEscape)
          ui->CloseTopPanel();
        else
          ui->DevKey(event.key);  // ignored unless in developer mode
      }
      break;
    case ScriptAction::Pause:
      // Pausing twice in a row reaches the engine once, and so does resuming.
      if (!engine.IsApplicationPaused()) engine.SetApplicationPause(true);
      break;
    case ScriptAction::Resume:
      if (engine.IsApplicationPaused()) engine.SetApplicationPause(false);
      break;
  }
}

// Sets the length of the coming frame and feeds its input, so it has to be called once before each
// RunFrame: each call uses up one recorded frame while there are any left. When the recording is
// over, or the script is timed, frames last step seconds.
void ScriptPlayer::BeforeFrame(Engine& engine, VirtualClock& clock, double step) {
  if (frame_ < script_.frames.size()) {
    const ScriptFrame& frame = script_.frames[frame_++];
    clock.SetStep(frame.seconds);
    for (const ScriptEvent& event : frame.events) ApplyScriptEvent(engine, event);
    return;
  }
  clock.SetStep(step);
  // The clock this frame reaches, summed exactly as the engine sums it; the slack takes in the rounding
  // of steps like 1/60 that no decimal time hits exactly.
  const double reach = engine.GetTime().unscaledTime + step;
  // Steps of 1/60 may add up to a hair under 0.5, and without the slack an event at 0.5 would play
  // one frame late. All events due by then go into the same frame.
  while (next_ < script_.timed.size() && script_.timed[next_].time <= reach + 1e-6)
    ApplyScriptEvent(engine, script_.timed[next_++]);
}

// Held by shared_ptr in the recorder, the clock, the listener and the Render system, so it stays
// valid whichever of them goes first.
struct SessionRecorder::State {
  std::filesystem::path file;
  std::ofstream out;
  Engine* engine = nullptr;
  int system = 0;
  double frameSeconds = 0;
  std::string lines;  // this frame's events so far

  void Note(const ScriptEvent& event) {
    lines += Describe(event);
    lines += '\n';
  }
  // A frame without events still gets its line, as the replay needs each length to keep its clock
  // in step.
  void EndFrame() {
    char head[48];
    // Seventeen significant digits read back as the same double: the replay's clock sums the same values.
    std::snprintf(head, sizeof head, "frame %.17g\n", frameSeconds);
    out << head << lines;
    lines.clear();
  }
};

namespace {

class RecordingClock : public Clock {
 public:
  RecordingClock(std::unique_ptr<Clock> inner, std::shared_ptr<SessionRecorder::State> state)
      : inner_(std::move(inner)), state_(std::move(state)) {}
  double NextFrameDelta() override {
    // The comparison below is negated so that NaN becomes 0 as well; a plain test for less than 0
    // would let it pass.
    double seconds = inner_->NextFrameDelta();
    // What the engine makes of it, so the length written is the one the frame runs with.
    if (!(seconds >= 0)) seconds = 0;
    // A virtual clock keeps its steps uncapped. For a real one, if the maximum were 0.1, a stall
    // of 0.4 s would be recorded and returned as 0.1.
    if (!inner_->IsVirtual())
      if (Engine* engine = Engine::TryCurrent())
        seconds = std::min(seconds, static_cast<double>(engine->GetTime().maximumDeltaTime));
    state_->frameSeconds = seconds;
    return seconds;
  }
  bool IsVirtual() const override { return inner_->IsVirtual(); }

 private:
  std::unique_ptr<Clock> inner_;
  std::shared_ptr<SessionRecorder::State> state_;
};

}  // namespace

SessionRecorder::SessionRecorder(const std::filesystem::path& file) : state_(std::make_shared<State>()) {
  // Checked here, emptied only when the recording starts: a refused run leaves an earlier recording be.
  state_->file = file;
  // Append mode creates a missing file and keeps an existing one's content, yet fails if the file
  // can't be opened for writing.
  state_->out.open(file, std::ios::out | std::ios::app);
  if (!state_->out) throw ScriptError(file.string() + ": cannot be written");
}

SessionRecorder::~SessionRecorder() {
  Engine* engine = state_->engine;
  // The engine may be gone before the recorder, so the stored pointer is compared with the current
  // engine before it is used. It is null if Start was never called.
  if (engine && Engine::TryCurrent() == engine) {
    engine->RemoveSystem(state_->system);
    engine->GetService<InputQueue>().SetListener(nullptr);
  }
  // The wrapped clock may still hold the state and keep the stream open, so the text is flushed
  // here.
  state_->out.flush();
}

std::unique_ptr<Clock> SessionRecorder::WrapClock(std::unique_ptr<Clock> clock) {
  return std::make_unique<RecordingClock>(std::move(clock), state_);
}

void SessionRecorder::Start(Engine& engine, uint64_t seed, DateTime start, int screenWidth, int screenHeight,
                            bool dev) {
  State& s = *state_;
  s.engine = &engine;
  s.out.close();
  s.out.open(s.file, std::ios::out | std::ios::trunc);
  // The header has to come before the first frame line, or ParseInputScript refuses it.
  // RunHeadless prefers these values to its own options, so the replay starts with the same seed,
  // time and screen.
  s.out << "# Sproutwall session recording: replay with sproutwall --headless --script FILE\n"
        << "seed " << seed << "\nstart " << DateTime::SpecifyKind(start, DateTimeKind::Utc).ToIso8601()
        << "\nscreen " << screenWidth << ' ' << screenHeight << '\n'
        << (dev ? "dev\n" : "");
  engine.GetService<InputQueue>().SetListener([state = state_](const PointerInput& input) {
    ScriptEvent event;
    event.action = input.action == PointerAction::Down   ? ScriptAction::Down
                   : input.action == PointerAction::Up   ? ScriptAction::Up
                   : input.action == PointerAction::Move ? ScriptAction::Move
                                                         : ScriptAction::Leave;
    event.position = input.position;
    state->Note(event);
  });
  // After everything else in the frame: its pointer events have all been handed over by then.
  s.system = engine.AddSystem(FramePhase::Render, [state = state_] { state->EndFrame(); });
}

// Keys, pause and resume don't pass through the pointer queue, so the listener misses them and
// they reach the recording here.
void SessionRecorder::Apply(Engine& engine, const ScriptEvent& event) {
  state_->Note(event);
  ApplyScriptEvent(engine, event);
}
