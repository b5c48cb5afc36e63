// The game's portrait window: SDL set-up, the renderer backend, and window events turned into engine calls.
#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/platform/background_rule.h"
#include "engine/platform_sdl/sdl_renderer.h"

class Engine;
class SdlAudioBackend;
class SdlRenderer;
struct SDL_Window;
struct SDL_Renderer;

// Keys the game reacts to; the rest are ignored.
enum class WindowKey { Escape, F12, Letter };

struct SdlWindowOptions {
  int width = 540;  // window points; the virtual screen is letterboxed into whatever size it has
  int height = 960;
  bool offscreen = false;  // no display: SDL's offscreen driver and the software renderer
  bool audio = true;
  std::filesystem::path font;  // empty: found at run time
  std::filesystem::path boldFont;
};

class SdlWindow {
 public:
  // Throws std::runtime_error when SDL, the window or the fonts cannot be set up.
  explicit SdlWindow(const SdlWindowOptions& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Hands the engine a renderer, the sound output (its device opened on the first sound), the screen size and
  // the vibration shake. The window must outlive the engine's use of them.
  void Attach(Engine& engine);
  // Drains the window's events: pointer to the input queue, focus to application pause, close to Quit.
  void PumpEvents(Engine& engine);
  // A message the player must see before the game goes (an unusable data dir): a modal box over the
  // window, until it is dismissed. Offscreen, or when no box can open, it returns at once.
  void ShowError(const std::string& text);
  // For a window closed as the process ends: an open sound device is left for the exit to close. SDL's own
  // close waits for the device to drain (twice its buffer and then some: tens of milliseconds).
  void LeaveSoundToExit() { leaveSoundToExit_ = true; }
  // The engine's renderer backend (owned by the engine's render system once attached).
  SdlRenderer* renderer() { return renderer_; }
  bool minimised() const { return minimised_; }

  // Called once per press of a key the game reacts to (Android's back button arrives as Escape).
  // `letter` is the upper-case letter for WindowKey::Letter.
  std::function<void(WindowKey key, char letter)> onKey;
  // Called instead of pausing or resuming the engine directly, when set (a session recording notes it).
  std::function<void(bool paused)> onPause;
  // Called instead of the engine's Quit when the window is closed or the process told to stop, when set.
  std::function<void()> onQuit;

 private:
  // The drawable size in pixels (more than the window's points on high-DPI screens).
  void OutputSize(int& w, int& h) const;
  void UpdateScreenSize();
  Vector2 ToScreen(int x, int y) const;
  void SetPause(Engine& engine, bool paused);
  static double SteadySeconds();

  // The faces, opened on another thread while SDL and the window start; taken by Attach.
  std::future<SdlFonts> fonts_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;  // null: frames go straight into the window's surface
  SdlRenderer* renderer_ = nullptr;
  // The sound output: the window's, so tearing the engine down does not close the device.
  std::unique_ptr<SdlAudioBackend> audio_;
  bool leaveSoundToExit_ = false;
  bool minimised_ = false;
  BackgroundRule background_;
  bool pointerDown_ = false;
  double shakeUntil_ = 0;
  SdlWindowOptions options_;
};
