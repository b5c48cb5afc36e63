// The real-time loop around the engine: window events, one frame, pacing; and the off-screen screenshot.
#include "app/window_runner.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <thread>

#include "app/bots/greedy_bot.h"
#include "app/command_line.h"
#include "app/input_script.h"
#include "art/skeleton_art_layer.h"
#include "art/sprite_art.h"
#include "engine/engine.h"
#include "engine/input/event_system.h"
#include "engine/launch_settings.h"
#include "engine/log.h"
#include "engine/platform/platform.h"
#include "engine/platform_sdl/sdl_renderer.h"
#include "engine/platform_sdl/sdl_window.h"
#include "engine/prefs.h"
#include "engine/render/render_system.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "engine/virtual_wall_clock.h"
#include "scenes/game_scenes.h"
#include "ui/ui_controller.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// Both run modes call this once, after the window is attached and before their first frame, so
// they build the same game. The scene is loaded here, so the calendar and the reachability
// override must already be in place when it runs.
void StartGame(Engine& engine, SdlWindow& window) {
  window.renderer()->SetTexturePainter(&Art::DrawSprite);
  InstallGame(engine);
  engine.GetService<EventSystem>();  // the window feeds the input queue; this turns it into pointer events
  engine.Scenes().LoadSceneNow(kFirstScene);
  InstallSkeletonArt(engine);
}

// SIGTERM and SIGINT, held back from every thread the game starts and taken by the frame loop in its wait:
// let through, they could land on any thread, and SDL's handler would post a quit the loop sees only after
// sleeping out its frame.
class QuitSignals {
 public:
  QuitSignals() {
#if defined(__unix__)
    sigemptyset(&set_);
    sigaddset(&set_, SIGTERM);
    sigaddset(&set_, SIGINT);
    held_ = pthread_sigmask(SIG_BLOCK, &set_, &before_) == 0;
#endif
  }
  // Left held on the way out: a second quit signal pending by then would kill the process once let through.
  ~QuitSignals() = default;
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // Lets them through again (to SDL's handler on this thread).
  void Release() {
#if defined(__unix__)
    if (held_) pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    held_ = false;
#endif
  }

  // Waits until `until` (not at all when it has passed); true when a quit signal came first, or was
  // already waiting.
  bool WaitUntil(SteadyClock::time_point until) {
#if defined(__unix__)
    if (held_) {
      for (;;) {
        const auto ns = std::max<int64_t>(
            0, std::chrono::duration_cast<std::chrono::nanoseconds>(until - SteadyClock::now()).count());
        const timespec wait{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
        if (sigtimedwait(&set_, nullptr, &wait) > 0) return true;
        if (errno != EINTR) return false;  // EAGAIN: the time is up
        if (SteadyClock::now() >= until) return false;
      }
    }
#endif
    if (until > SteadyClock::now()) std::this_thread::sleep_until(until);
    return false;
  }

 private:
#if defined(__unix__)
  sigset_t set_{};
  sigset_t before_{};
#endif
  bool held_ = false;
};

// The name holds milliseconds since the epoch, so pictures taken at different milliseconds don't
// overwrite each other. It reads std::chrono directly, so a recorded session's virtual calendar
// does not change it.
std::filesystem::path ScreenshotPath(const Engine& engine) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch())
                .count();
  return engine.DataDir() / ("screenshot-" + std::to_string(ms) + ".png");
}

}  // namespace

// A variable that is set but empty counts as no display. Only the environment is read; no
// connection is tried.
bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

int RunWindow(const WindowRunOptions& options) {
  const auto launched = SteadyClock::now();
  QuitSignals quitSignals;  // before any thread starts: each inherits the mask
  SdlWindowOptions windowOptions;
  windowOptions.font = options.font;
  std::unique_ptr<SdlWindow> window;
  try {
    window = std::make_unique<SdlWindow>(windowOptions);
  } catch (const std::exception& e) {
    std::cerr << "sproutwall: cannot open the game window: " << e.what() << std::endl;
    return kExitFailure;
  }

  std::unique_ptr<SessionRecorder> recorder;
  try {
    if (!options.recordFile.empty()) recorder = std::make_unique<SessionRecorder>(options.recordFile);
  } catch (const ScriptError& e) {
    std::cerr << "sproutwall: --record: " << e.what() << std::endl;
    return kExitFailure;
  }

  EngineOptions engineOptions;
  engineOptions.clock = std::make_unique<RealClock>();
  if (recorder) engineOptions.clock = recorder->WrapClock(std::move(engineOptions.clock));
  engineOptions.dataDir = options.dataDir;
  engineOptions.seed = options.seed;
  std::unique_ptr<Engine> started;
  try {
    started = std::make_unique<Engine>(std::move(engineOptions));
  } catch (const PrefsError& e) {
    // Another game on this data dir, or a dir that cannot be written: the player must not miss it.
    quitSignals.Release();  // closing the message with SIGTERM or Ctrl-C works as before
    window->ShowError(std::string("The game cannot start.\n\n") + e.what());
    throw;
  }
  Engine& engine = *started;
  try {
    window->Attach(engine);
  } catch (const std::exception& e) {
    std::cerr << "sproutwall: " << e.what() << std::endl;
    return kExitFailure;
  }
  if (options.dev) engine.GetService<LaunchSettings>().dev = true;
  if (!options.traceFile.empty() && !engine.GetService<TraceLog>().WriteTo(options.traceFile)) {
    std::cerr << "sproutwall: cannot write the trace file " << options.traceFile.string() << std::endl;
    return kExitFailure;
  }
  // A recorded session's calendar runs off the engine's clock, as its replay's will.
  std::optional<ScopedVirtualWallClock> calendar;
  if (recorder) {
    const bool dev = engine.GetService<LaunchSettings>().dev;
    if (!dev) {
      std::cerr << "sproutwall: --record is a developer aid: add --dev (or \"dev\": true in "
                << (options.dataDir / "settings.json").string() << ")" << std::endl;
      return kExitUsage;
    }
    const DateTime start = DateTime::UtcNow();
    calendar.emplace(start);
    // Its replay runs headless, which plays online: the splash here must take the same path.
    Platform::SetReachabilityOverride(true);
    recorder->Start(engine, options.seed, start, Platform::ScreenWidth(), Platform::ScreenHeight(), dev);
    Debug::Log("recording the session to " + options.recordFile.string());
  }
  auto apply = [&engine, &recorder](const ScriptEvent& event) {
    if (recorder)
      recorder->Apply(engine, event);
    else
      ApplyScriptEvent(engine, event);
  };
  window->onPause = [apply](bool paused) {
    apply({paused ? ScriptAction::Pause : ScriptAction::Resume, 0, {}, 0});
  };
  window->onKey = [&engine, &window, apply](WindowKey key, char letter) {
    if (key == WindowKey::Escape) apply({ScriptAction::Key, 0, {}, 27});
    if (key == WindowKey::Letter) apply({ScriptAction::Key, 0, {}, letter});  // cheats: ignored unless dev
    if (key == WindowKey::F12 && window->renderer()) {
      std::filesystem::path path = ScreenshotPath(engine);
      window->renderer()->RequestScreenshot(path, [path](bool ok) {
        if (ok) Debug::Log("screenshot written to " + path.string());
      });
    }
  };
  // How long the save at quit takes, for the log: quitting should cost little more than that.
  double saveMs = -1;
  auto quit = [&engine, &saveMs] {
    const auto t = SteadyClock::now();
    engine.Quit();
    saveMs = std::chrono::duration<double, std::milli>(SteadyClock::now() - t).count();
  };
  window->onQuit = quit;
  StartGame(engine, *window);

  // Vsync paces the loop where the driver has it; this cap keeps a software renderer from spinning.
  constexpr auto kFrame = std::chrono::microseconds(16'667);
  auto next = SteadyClock::now();
  bool first = true;
  bool botStarted = options.bot.empty();
  while (!engine.QuitRequested()) {
    window->PumpEvents(engine);
    if (engine.QuitRequested()) break;
    engine.RunFrame();
    if (!botStarted) botStarted = GreedyBot::StartWhenFieldReady();
    if (first) {
      first = false;
      auto ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - launched).count();
      Debug::Log("first frame presented " + std::to_string(std::lround(ms)) + " ms after start");
    }
    next += window->minimised() ? std::chrono::microseconds(100'000) : kFrame;
    auto now = SteadyClock::now();
    if (next <= now) next = now;  // late: do not try to catch up with a burst of frames
    if (quitSignals.WaitUntil(next)) quit();
  }
  // The record is on disk: what is left closes with the process, not after a drain of the sound.
  window->LeaveSoundToExit();
  if (saveMs >= 0) {
    char text[64];
    std::snprintf(text, sizeof text, "quit: the save took %.2f ms", saveMs);
    Debug::Log(text);
  }
  return 0;
}

// Runs as fast as the machine allows: game time comes from a virtual clock stepping 1/60 s a
// frame, and nothing sleeps.
int RunScreenshot(const ScreenshotOptions& options) {
  if (options.output.empty()) {
    std::cerr << "sproutwall: --screenshot needs a file name" << std::endl;
    return kExitUsage;
  }
  std::error_code ec;
  // An error in creating the folder is not reported here; a picture that could not be written
  // shows in the `ok` check at the end.
  if (options.output.has_parent_path()) std::filesystem::create_directories(options.output.parent_path(), ec);
  SdlWindowOptions windowOptions;
  windowOptions.offscreen = true;
  windowOptions.audio = false;
  windowOptions.font = options.font;
  std::unique_ptr<SdlWindow> window;
  try {
    window = std::make_unique<SdlWindow>(windowOptions);
  } catch (const std::exception& e) {
    std::cerr << "sproutwall: cannot start the off-screen renderer: " << e.what() << std::endl;
    return kExitFailure;
  }
  constexpr double kStep = 1.0 / 60.0;
  EngineOptions engineOptions;
  engineOptions.clock = std::make_unique<VirtualClock>(kStep);
  engineOptions.dataDir = options.dataDir;
  engineOptions.seed = options.seed;
  Engine engine(std::move(engineOptions));
  ScopedVirtualWallClock calendar(DateTime::UtcNow());
  try {
    window->Attach(engine);
  } catch (const std::exception& e) {
    std::cerr << "sproutwall: " << e.what() << std::endl;
    return kExitFailure;
  }
  // A picture of the game, the same on every machine: online as headless runs are, and no probe.
  Platform::SetReachabilityOverride(true);
  StartGame(engine, *window);

  // Only the last frame is drawn: the ones before it would be thrown away unseen.
  RenderSystem& render = engine.GetService<RenderSystem>();
  // Rounding absorbs the error of dividing by 1/60: 3 seconds give 180 frames. Zero or negative
  // seconds still give one frame, as one is needed to draw the picture.
  const auto frames = std::max<long long>(1, std::llround(std::max(0.0, options.seconds) / kStep));
  bool ok = false;
  bool botStarted = false;
  // If the game asks to quit early, the last frame is never reached, `ok` stays false and the run
  // reports failure.
  for (long long i = 0; i < frames && !engine.QuitRequested(); ++i) {
    window->PumpEvents(engine);
    if (!botStarted && options.bot == "greedy") botStarted = GreedyBot::StartWhenFieldReady();
    const bool last = i + 1 == frames;
    render.enabled = last;
    // The request must come before the frame it is meant for, and `ok` outlives the loop, so the
    // callback can write to it.
    if (last) window->renderer()->RequestScreenshot(options.output, [&ok](bool written) { ok = written; });
    engine.RunFrame();
  }
  render.enabled = true;
  if (!engine.QuitRequested()) engine.Quit();
  if (!ok) {
    std::cerr << "sproutwall: the screenshot " << options.output << " was not written" << std::endl;
    return kExitFailure;
  }
  std::cout << "screenshot of " << options.seconds << " s of play written to " << options.output.string()
            << std::endl;
  return 0;
}
