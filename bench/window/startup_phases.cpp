// Where the game's start-up goes: the window runner's steps up to the first presented frame, each timed,
// then the next frames for comparison. The first frame's drawing is split into the draw calls and Present,
// whatever the backend does in each (rasterising queued SDL geometry at Present, or drawing in memory
// during the calls and uploading the frame at Present).
// Prints one "name ms" line per phase. --no-audio leaves the sound output out (its share of the window).
// --attribute also turns SDL's command batching off, so shapes SDL draws rasterise at once, and prints the
// first frame's time per kind of call (sprites and kept pictures include what their painters draw).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "art/skeleton_art_layer.h"
#include "art/sprite_art.h"
#include "engine/engine.h"
#include "engine/input/event_system.h"
#include "engine/platform_sdl/sdl_library.h"
#include "engine/platform_sdl/sdl_renderer.h"
#include "engine/platform_sdl/sdl_window.h"
#include "engine/render/render_system.h"
#include "engine/time.h"
#include "scenes/game_scenes.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

double MsSince(SteadyClock::time_point t) {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - t).count();
}

// Forwards to the window's renderer, counting the calls and timing Present on its own; with `attribute`
// also the time of each kind of call.
class TimedRenderer : public Renderer {
 public:
  TimedRenderer(Renderer& inner, bool attribute) : inner_(inner), attribute_(attribute) {}
  int shapes = 0, textures = 0, texts = 0;
  double presentMs = 0;
  std::map<std::string, std::pair<int, double>> byKind;  // calls, ms

  void Clear(Color c) override {
    Timed("Clear", [&] { inner_.Clear(c); });
  }
  void FillRect(const Rect& r, Color c) override {
    Shape("FillRect", [&] { inner_.FillRect(r, c); });
  }
  void StrokeRect(const Rect& r, Color c, float w) override {
    Shape("StrokeRect", [&] { inner_.StrokeRect(r, c, w); });
  }
  void FillRoundedRect(const Rect& r, float radius, Color c) override {
    Shape("FillRoundedRect", [&] { inner_.FillRoundedRect(r, radius, c); });
  }
  void StrokeRoundedRect(const Rect& r, float radius, Color c, float w) override {
    Shape("StrokeRoundedRect", [&] { inner_.StrokeRoundedRect(r, radius, c, w); });
  }
  void FillCircle(Vector2 p, float radius, Color c) override {
    Shape("FillCircle", [&] { inner_.FillCircle(p, radius, c); });
  }
  void StrokeCircle(Vector2 p, float radius, Color c, float w) override {
    Shape("StrokeCircle", [&] { inner_.StrokeCircle(p, radius, c, w); });
  }
  void FillPolygon(std::span<const Vector2> points, Color c) override {
    Shape("FillPolygon", [&] { inner_.FillPolygon(points, c); });
  }
  void DrawLine(Vector2 a, Vector2 b, Color c, float w) override {
    Shape("DrawLine", [&] { inner_.DrawLine(a, b, c, w); });
  }
  // The sprite painter draws through the window's renderer itself, so its shapes are not counted here.
  void DrawTexture(std::string_view id, const TextureDraw& d) override {
    ++textures;
    Timed("sprite " + std::string(id), [&] { inner_.DrawTexture(id, d); });
  }
  void DrawText(std::string_view text, const Rect& box, const TextStyle& s) override {
    ++texts;
    Timed("DrawText", [&] { inner_.DrawText(text, box, s); });
  }
  Vector2 MeasureText(std::string_view text, float size, bool bold) override {
    return inner_.MeasureText(text, size, bold);
  }
  bool KeepsPictures() const override { return inner_.KeepsPictures(); }
  void DrawPicture(std::string_view key, Vector2 origin, const Rect& bounds, float alpha,
                   const Paint& paint) override {
    Timed("DrawPicture", [&] { inner_.DrawPicture(key, origin, bounds, alpha, paint); });
  }
  void PushClip(const Rect& r) override { inner_.PushClip(r); }
  void PopClip() override { inner_.PopClip(); }
  void Present() override {
    auto t = SteadyClock::now();
    inner_.Present();
    presentMs += MsSince(t);
  }

 private:
  template <typename F>
  void Shape(const char* kind, F&& f) {
    ++shapes;
    Timed(kind, f);
  }
  template <typename F>
  void Timed(const std::string& kind, F&& f) {
    if (!attribute_) {
      f();
      return;
    }
    auto t = SteadyClock::now();
    f();
    auto& [calls, ms] = byKind[kind];
    ++calls, ms += MsSince(t);
  }

  Renderer& inner_;
  bool attribute_;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const auto launched = SteadyClock::now();
  bool audio = true, attribute = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-audio") == 0) audio = false;
    if (std::strcmp(argv[i], "--attribute") == 0) attribute = true;
  }
  if (attribute) Sdl().SetHint(SDL_HINT_RENDER_BATCHING, "0");
  const char* dataDir = argc > 1 && argv[argc - 1][0] != '-' ? argv[argc - 1] : nullptr;
  if (!dataDir) {
    std::fprintf(stderr, "usage: sproutwall_startup_phases [--no-audio] [--attribute] DATA_DIR\n");
    return 2;
  }
  auto step = SteadyClock::now();
  auto phase = [&step](const char* name) {
    std::printf("%s %.2f\n", name, MsSince(step));
    step = SteadyClock::now();
  };

  SdlWindowOptions windowOptions;
  windowOptions.audio = audio;
  auto window = std::make_unique<SdlWindow>(windowOptions);
  phase("window");
  EngineOptions engineOptions;
  engineOptions.clock = std::make_unique<RealClock>();
  engineOptions.dataDir = dataDir;
  Engine engine(std::move(engineOptions));
  phase("engine");
  window->Attach(engine);
  phase("attach_fonts");
  window->renderer()->SetTexturePainter(&Art::DrawSprite);
  InstallGame(engine);
  engine.GetService<EventSystem>();
  phase("install");
  engine.Scenes().LoadSceneNow(kFirstScene);
  phase("boot_scene");
  InstallSkeletonArt(engine);
  phase("skeleton_art");

  RenderSystem& render = engine.GetService<RenderSystem>();
  render.enabled = false;
  std::vector<double> logic, draw, present;
  for (int frame = 0; frame < 30; ++frame) {
    auto t = SteadyClock::now();
    window->PumpEvents(engine);
    engine.RunFrame();
    logic.push_back(MsSince(t));
    TimedRenderer timed(render.renderer(), attribute && frame == 0);
    t = SteadyClock::now();
    RenderScene(timed, engine);
    present.push_back(timed.presentMs);
    draw.push_back(MsSince(t) - timed.presentMs);
    if (frame == 0) {
      std::printf("first_frame_logic %.2f\nfirst_frame_draw_calls %.2f\nfirst_frame_present %.2f\n", logic[0],
                  draw[0], present[0]);
      std::printf("total_to_first_frame %.2f\n", MsSince(launched));
      std::printf("first_frame_calls shapes=%d textures=%d texts=%d\n", timed.shapes, timed.textures,
                  timed.texts);
      for (const auto& [kind, entry] : timed.byKind)
        std::printf("  %-32s %5d calls %8.2f ms\n", kind.c_str(), entry.first, entry.second);
    }
  }
  logic.erase(logic.begin(), logic.begin() + 1);
  draw.erase(draw.begin(), draw.begin() + 1);
  present.erase(present.begin(), present.begin() + 1);
  std::printf("later_frame_logic %.2f\nlater_frame_draw_calls %.2f\nlater_frame_present %.2f\n",
              Median(logic), Median(draw), Median(present));
  return 0;
}
