// Window and renderer set-up, the sound output, and the event pump: one pointer from mouse and touch, focus
// as pause.
#include "engine/platform_sdl/sdl_window.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/input/input_queue.h"
#include "engine/log.h"
#include "engine/platform/background_rule.h"
#include "engine/platform/platform.h"
#include "engine/platform_sdl/sdl_audio_backend.h"
#include "engine/platform_sdl/sdl_library.h"
#include "engine/platform_sdl/sdl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/screen_info.h"

namespace {
std::runtime_error SdlFailure(const char* what) {
  return std::runtime_error(std::string(what) + ": " + Sdl().GetError());
}
// True when the GL driver behind an accelerated renderer is itself software (llvmpipe and kin):
// presenting through it costs far more CPU than SDL's own software renderer.
bool RunsOnSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (Sdl().GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  std::string name = info.name;
  if (name.rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto glGetString = reinterpret_cast<GetString>(Sdl().GL_GetProcAddress("glGetString"));
  if (!glGetString) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* text = glGetString(kGlRenderer);
  if (!text) return false;
  std::string driver = reinterpret_cast<const char*>(text);
  for (const char* soft : {"llvmpipe", "softpipe", "Software", "swrast"})
    if (driver.find(soft) != std::string::npos) return true;
  return false;
}

// Accelerated where a real GPU is present; null for drawing in software straight into the window's surface.
// SPROUTWALL_RENDERER=software or =accelerated forces either.
SDL_Renderer* CreateRenderer(SDL_Window* window, bool offscreen) {
  const char* forced = std::getenv("SPROUTWALL_RENDERER");
  std::string choice = forced ? forced : "";
  // Without a render node there is no GPU to find: don't even load the GL stack.
  std::error_code ec;
  bool gpuPresent = std::filesystem::exists("/dev/dri", ec);
  if (!offscreen && choice != "software" && (gpuPresent || choice == "accelerated")) {
    if (SDL_Renderer* accelerated =
            Sdl().CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
      if (choice == "accelerated" || !RunsOnSoftwareGl(accelerated)) return accelerated;
      Debug::Log("the GPU driver is software GL: drawing with the software renderer instead");
      Sdl().DestroyRenderer(accelerated);
    }
  }
  // The surface must be the driver's own framebuffer, not one kept by a renderer made for it.
  Sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return nullptr;
}

// The engine's handle on the window's sound output.
class BorrowedAudio : public AudioBackend {
 public:
  explicit BorrowedAudio(AudioBackend& output) : output_(output) {}
  void Play(AudioChannel channel, const AudioClip& clip, bool loop) override {
    output_.Play(channel, clip, loop);
  }
  void PlayOneShot(AudioChannel channel, const AudioClip& clip) override {
    output_.PlayOneShot(channel, clip);
  }
  void Stop(AudioChannel channel) override { output_.Stop(channel); }
  void SetMuted(AudioChannel channel, bool muted) override { output_.SetMuted(channel, muted); }
  void SetVolume(AudioChannel channel, float volume) override { output_.SetVolume(channel, volume); }
  bool IsPlaying(AudioChannel channel) const override { return output_.IsPlaying(channel); }

 private:
  AudioBackend& output_;
};

}  // namespace

SdlWindow::SdlWindow(const SdlWindowOptions& options) : options_(options) {
  try {
    fonts_ = std::async(std::launch::async, OpenFonts, FindFonts({options.font, options.boldFont}));
  } catch (const std::system_error&) {
    // No thread to spare: Attach opens them itself.
  }
  if (options.offscreen) {
    // No display and no GPU: present through plain memory, never through software GL.
    Sdl().SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    Sdl().SetHint(SDL_HINT_RENDER_DRIVER, "software");
    Sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  // Touch arrives as the mouse too, so mouse events alone are the one pointer; no touch from the mouse.
  Sdl().SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  Sdl().SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  Sdl().SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (Sdl().Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw SdlFailure("SDL_Init");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.offscreen) flags = 0;
  window_ = Sdl().CreateWindow("Sproutwall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
  if (!window_) throw SdlFailure("SDL_CreateWindow");
  Sdl().SetWindowMinimumSize(window_, 180, 320);
  sdlRenderer_ = CreateRenderer(window_, options.offscreen);
  if (!sdlRenderer_ && !Sdl().GetWindowSurface(window_)) throw SdlFailure("SDL_GetWindowSurface");
}

namespace {

// Splits text into lines of at most `width` characters at spaces (and at its own line breaks).
std::vector<std::string> WrapLines(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::string line, word;
  auto flushWord = [&] {
    if (!word.empty() && !line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!word.empty()) line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ' || c == '\n') {
      flushWord();
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      }
    } else {
      word += c;
    }
  }
  flushWord();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

void SdlWindow::ShowError(const std::string& text) {
  if (options_.offscreen) return;
  if (fonts_.valid()) fonts_.wait();  // SDL_ttf is used from one thread at a time
  if (Sdl().ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Sproutwall", text.c_str(), window_) == 0) return;
  // No message box on this display (an X server without its core fonts): the window itself says it.
  Debug::Log(std::string("no message box (") + Sdl().GetError() + "); the message is shown in the window");
  try {
    SdlRenderer page(window_, sdlRenderer_, FindFonts({options_.font, options_.boldFont}));
    TextStyle style;
    style.size = 48;
    style.color = Color::white();
    std::vector<std::string> lines = WrapLines(text + "\n\nClick or press a key to close.", 36);
    const float lineHeight = 64;
    const float top = 960 + lineHeight * static_cast<float>(lines.size()) / 2;
    const auto until = Sdl().GetTicks64() + 120'000;
    bool done = false;
    while (!done && Sdl().GetTicks64() < until) {
      page.Clear(Color::FromRgb(0x1F291F));
      for (size_t i = 0; i < lines.size(); ++i)
        page.DrawText(lines[i], Rect{60, top - lineHeight * static_cast<float>(i + 1), 960, lineHeight},
                      style);
      page.Present();
      SDL_Event event;
      while (Sdl().WaitEventTimeout(&event, 100)) {
        if (event.type == SDL_QUIT || event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONUP ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
          done = true;
        if (done) break;
      }
    }
  } catch (const std::exception& e) {
    Debug::LogError(std::string("cannot show the message in the window: ") + e.what());
  }
}

SdlWindow::~SdlWindow() {
  if (fonts_.valid()) {  // never attached: the faces close before SDL_ttf does
    try {
      fonts_.get();
    } catch (const std::exception&) {
    }
  }
  if (sdlRenderer_) Sdl().DestroyRenderer(sdlRenderer_);
  if (window_) Sdl().DestroyWindow(window_);
  if (Ttf().WasInit()) Ttf().Quit();
  // Only the sound output starts the audio subsystem, and only while its device is open.
  if (leaveSoundToExit_ && audio_ && Sdl().WasInit(SDL_INIT_AUDIO)) {
    audio_->Pause();         // silent through the exit, and nothing runs the mixer meanwhile
    (void)audio_.release();  // its device keeps it until the process has gone
    Sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return;
  }
  audio_.reset();
  Sdl().Quit();
}

void SdlWindow::Attach(Engine& engine) {
  SdlFonts fonts = fonts_.valid() ? fonts_.get() : OpenFonts(FindFonts({options_.font, options_.boldFont}));
  auto renderer = std::make_unique<SdlRenderer>(window_, sdlRenderer_, std::move(fonts),
                                                engine.GetService<ScreenInfo>().size);
  renderer_ = renderer.get();
  engine.GetService<RenderSystem>().SetRenderer(std::move(renderer));
  // The device opens with the first sound, not here: a silent session never starts the audio thread.
  if (options_.audio) {
    if (!audio_) audio_ = std::make_unique<SdlAudioBackend>();
    engine.GetService<Audio>().SetBackend(std::make_unique<BorrowedAudio>(*audio_));
  }
  if (!options_.offscreen) Platform::SetLinkLauncher(&Platform::LaunchWithSystem);
  // A vibration on the desktop: the picture trembles for that long.
  Platform::SetVibrationHandler(
      [this](int ms) { shakeUntil_ = Sdl().GetTicks64() + static_cast<double>(ms); });
  UpdateScreenSize();
}

void SdlWindow::OutputSize(int& w, int& h) const {
  if (sdlRenderer_)
    Sdl().GetRendererOutputSize(sdlRenderer_, &w, &h);
  else
    Sdl().GetWindowSizeInPixels(window_, &w, &h);
}

void SdlWindow::UpdateScreenSize() {
  int w = 0, h = 0;
  OutputSize(w, h);
  Platform::SetScreenSize(w, h);
}

Vector2 SdlWindow::ToScreen(int x, int y) const {
  // Mouse positions are window points; on high-DPI screens the output has more pixels than points.
  int ww = 1, wh = 1, pw = 1, ph = 1;
  Sdl().GetWindowSize(window_, &ww, &wh);
  OutputSize(pw, ph);
  Vector2 pixel{static_cast<float>(x) * pw / std::max(ww, 1), static_cast<float>(y) * ph / std::max(wh, 1)};
  return renderer_ ? renderer_->PixelToScreen(pixel) : pixel;
}

void SdlWindow::SetPause(Engine& engine, bool paused) {
  if (onPause)
    onPause(paused);
  else
    engine.SetApplicationPause(paused);
}

double SdlWindow::SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A window away for over a second is in the background; coming back resumes it.
void SdlWindow::PumpEvents(Engine& engine) {
  InputQueue& input = engine.GetService<InputQueue>();
  SDL_Event e;
  while (Sdl().PollEvent(&e)) {
    switch (e.type) {
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // The frame's texture may have lost its pixels: it is made again and sent whole.
        if (renderer_) renderer_->ContentsLost();
        break;
      case SDL_QUIT:
        if (onQuit)
          onQuit();
        else
          engine.Quit();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            background_.Left(SteadySeconds());
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            background_.Left(SteadySeconds());
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            minimised_ = false;
            if (background_.Returned() == BackgroundChange::Resume && engine.IsApplicationPaused())
              SetPause(engine, false);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateScreenSize();
            if (renderer_) renderer_->RepaintAll();  // a new surface holds nothing yet
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            // The window lost what it showed: the next frame is sent whole.
            if (renderer_) renderer_->RepaintAll();
            break;
          case SDL_WINDOWEVENT_LEAVE:
            if (!pointerDown_) input.PushPointerLeave();
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          pointerDown_ = true;
          Sdl().CaptureMouse(SDL_TRUE);  // a drag that leaves the window still ends with a release
          input.PushPointerDown(ToScreen(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && pointerDown_) {
          pointerDown_ = false;
          Sdl().CaptureMouse(SDL_FALSE);
          input.PushPointerUp(ToScreen(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        input.PushPointerMove(ToScreen(e.motion.x, e.motion.y));
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat != 0 || !onKey) break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
          onKey(WindowKey::Escape, 0);
        else if (e.key.keysym.sym == SDLK_F12)
          onKey(WindowKey::F12, 0);
        else if (e.key.keysym.sym >= SDLK_a && e.key.keysym.sym <= SDLK_z)
          onKey(WindowKey::Letter, static_cast<char>('A' + (e.key.keysym.sym - SDLK_a)));
        break;
      default:
        break;
    }
  }
  if (renderer_) {
    double left = shakeUntil_ - static_cast<double>(Sdl().GetTicks64());
    if (left > 0) {
      float t = static_cast<float>(Sdl().GetTicks64()) * 0.09f;
      renderer_->SetShake({std::sin(t * 7.3f) * 9.0f, std::cos(t * 5.1f) * 7.0f});
    } else {
      renderer_->SetShake({});
    }
  }
  if (background_.Poll(SteadySeconds()) == BackgroundChange::Pause && !engine.IsApplicationPaused())
    SetPause(engine, true);
}
