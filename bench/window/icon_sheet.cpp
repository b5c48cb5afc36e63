// Contact sheets of the drawn art, for looking at: every interface icon at button sizes on a panel and on
// buttons, every plant and boss icon, and each chapter's ground with the path and slot tiles laid over it.
// Drawn off-screen through the SDL software renderer, like the game's --screenshot.
// Usage: sproutwall_icon_sheet [--out DIR] [--zoom ID]...   writes DIR/icons.png, icons_small.png,
// plants.png, plants_field.png (the seventy at one scale, a family of seven a row, as they stand on the
// grid), bosses.png and chapter_<n>.png (DIR defaults to .), and zoom.png with the given ids drawn large.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "art/chapter_art.h"
#include "art/skeleton_art.h"
#include "art/sprite_art.h"
#include "art/timeline_art.h"
#include "engine/platform_sdl/sdl_renderer.h"
#include "engine/render/null_renderer.h"
#include "scenes/zombie_path.h"

namespace {

const std::vector<std::string> kIcons{
    "icon_shop",  "icon_map",          "icon_lab",         "icon_mission",     "icon_settings",
    "icon_angry", "icon_slow",         "icon_double_rich", "icon_fast_gen",    "icon_auto_merge",
    "icon_video", "icon_free_gem",     "icon_ads",         "icon_boss_battle", "hand",
    "icon_drone", "icon_drone_plants", "timeline_arrow",   "icon_gold",        "icon_gem",
    "icon_key",   "icon_padlock"};

// An off-screen window whose virtual screen is its pixel size.
struct Sheet {
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<SdlRenderer> renderer;
  int width, height;

  Sheet(int w, int h, Vector2 virtualSize) : width(w), height(h) {
    window = SDL_CreateWindow("sheet", 0, 0, w, h, 0);
    if (window) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl) return;
    renderer = std::make_unique<SdlRenderer>(sdl, FindFonts({}), virtualSize);
    renderer->SetTexturePainter(&Art::DrawSprite);
  }
  ~Sheet() {
    renderer.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
  }
  bool Write(const std::filesystem::path& path) {
    bool ok = false;
    renderer->RequestScreenshot(path, [&ok](bool written) { ok = written; });
    renderer->Present();
    std::printf("%s %s\n", ok ? "wrote" : "could not write", path.c_str());
    return ok;
  }
};

void Label(Renderer& r, const std::string& text, float x, float y, float width) {
  r.DrawText(text, {x, y, width, 16}, {13, Color::FromRgb(0x3A2E28), TextAnchor::MiddleCenter, false});
}

// Icons in cells of `cell` screen units on alternating backgrounds; returns the y under the last row.
float IconRows(Renderer& r, const std::vector<std::string>& ids, float top, float cell, float icon,
               int columns, bool labels) {
  const std::vector<std::string> backs{"panel_inner", "button_green", "button_orange", "button_blue"};
  for (size_t i = 0; i < ids.size(); ++i) {
    const float x = 10 + static_cast<float>(i % static_cast<size_t>(columns)) * cell;
    const float y =
        top - static_cast<float>(i / static_cast<size_t>(columns) + 1) * (cell + (labels ? 18 : 0));
    TextureDraw back;
    back.dest = {x + 4, y + (labels ? 18 : 0) + 4, cell - 8, cell - 8};
    r.DrawTexture(backs[(i + i / static_cast<size_t>(columns)) % backs.size()], back);
    TextureDraw draw;
    draw.dest = {x + (cell - icon) / 2, y + (labels ? 18 : 0) + (cell - icon) / 2, icon, icon};
    r.DrawTexture(ids[i], draw);
    if (labels) Label(r, ids[i], x, y, cell);
  }
  const size_t rows = (ids.size() + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns);
  return top - static_cast<float>(rows) * (cell + (labels ? 18 : 0)) - 10;
}

// One sheet of icon rows; the painter returns nothing and lays its rows out from the top.
template <typename Paint>
bool WriteSheet(const std::filesystem::path& path, int width, int height, Paint paint) {
  Sheet sheet(width, height, {static_cast<float>(width), static_cast<float>(height)});
  if (!sheet.renderer) return false;
  sheet.renderer->Clear(Color::FromRgb(0xFFF4DC));
  paint(*sheet.renderer, static_cast<float>(height) - 10);
  return sheet.Write(path);
}

bool IconSheets(const std::filesystem::path& out, const std::vector<std::string>& zoom) {
  if (!zoom.empty()) {
    const float rows = static_cast<float>((zoom.size() + 2) / 3);
    if (!WriteSheet(out / "zoom.png", 900, static_cast<int>(rows * 300 + 20),
                    [&](Renderer& r, float top) { IconRows(r, zoom, top, 296, 280, 3, false); }))
      return false;
  }
  bool ok = WriteSheet(out / "icons.png", 900, 5 * 178 + 20,
                       [](Renderer& r, float top) { IconRows(r, kIcons, top, 148, 124, 6, true); });
  // The smallest button size, greyed and faded draws, and the timeline bars at a few widths.
  ok = WriteSheet(out / "icons_small.png", 900, 330,
                  [](Renderer& r, float top) {
                    float y = IconRows(r, kIcons, top, 70, 60, 12, false);
                    TextureDraw faded;
                    faded.dest = {20, y - 70, 60, 60};
                    faded.grey = true;
                    r.DrawTexture("icon_shop", faded);
                    faded.dest.x += 70;
                    r.DrawTexture("icon_plant_25", faded);
                    faded.grey = false;
                    faded.tint = {1, 1, 1, 0.4f};
                    faded.dest.x += 70;
                    r.DrawTexture("icon_drone", faded);
                    for (int i = 0; i < 3; ++i) {
                      const float w = 500 - 150 * static_cast<float>(i);
                      TextureDraw bar;
                      bar.dest = {300, y - 30 - 40 * static_cast<float>(i), w, 26};
                      r.DrawTexture("timeline_back", bar);
                      bar.dest = {304, bar.dest.y + 4, w * 0.6f - 8, 18};
                      r.DrawTexture("timeline_fill", bar);
                    }
                  }) &&
       ok;
  std::vector<std::string> plants, bosses;
  for (int i = 0; i < 70; ++i) plants.push_back("icon_plant_" + std::to_string(i));
  for (int i = 0; i < 20; ++i) bosses.push_back("icon_boss_" + std::to_string(i));
  ok = WriteSheet(out / "plants.png", 900, 7 * 88 + 20,
                  [&](Renderer& r, float top) { IconRows(r, plants, top, 88, 80, 10, false); }) &&
       ok;
  ok = WriteSheet(out / "plants_field.png", 7 * 120 + 20, 10 * 130 + 20,
                  [](Renderer& r, float top) {
                    for (int level = 0; level < 70; ++level) {
                      const float x = 10 + static_cast<float>(level % 7) * 120;
                      const float y = top - static_cast<float>(level / 7 + 1) * 130;
                      r.FillRoundedRect({x + 4, y + 4, 112, 122}, 14, Color::FromRgb(0xB98A5E));
                      const std::string skin = std::to_string(level);
                      SkeletonPose pose;
                      pose.skin = skin;
                      pose.animation = "idleL";
                      pose.origin = {x + 60, y + 50};
                      pose.unit = 48;
                      Art::DrawPlant(r, pose);
                    }
                  }) &&
       ok;
  ok = WriteSheet(out / "bosses.png", 900, 4 * 176 + 20,
                  [&](Renderer& r, float top) { IconRows(r, bosses, top, 176, 160, 5, false); }) &&
       ok;
  return ok;
}

bool ChapterSheets(const std::filesystem::path& out) {
  Sheet sheet(540, 960, {1080, 1920});
  if (!sheet.renderer) return false;
  Renderer& r = *sheet.renderer;
  DrawContext context;
  const float unit = context.view.ScreenPerWorld();
  bool ok = true;
  for (int chapter = 0; chapter < ChapterBackdrop::kChapters; ++chapter) {
    ChapterBackdrop backdrop;
    backdrop.chapter = chapter;
    // What the ground alone costs a frame, drawn and rasterised, at the window's default size.
    constexpr int kFrames = 30;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
      r.Clear(Color::black());
      backdrop.Draw(r, context);
      SDL_RenderFlush(sheet.sdl);
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    NullRenderer counter;
    backdrop.Draw(counter, context);
    std::printf("chapter %d ground: %zu calls, %.2f ms a frame at 540x960 (with the frame's clear)\n",
                chapter, counter.calls().size(), ms / kFrames);
    // The path roughly as the lawn draws it, and the slots' tiles, to judge the ground under them.
    std::vector<Vector2> pts;
    for (const Vector3& p : ZombiePath::Waypoints()) pts.push_back(context.ToScreen(p));
    for (float w : {1.27f, 1.15f}) {
      const Color c = Color::FromRgb(w > 1.2f ? 0x9C7448 : 0xD8B482);
      for (size_t i = 0; i + 1 < pts.size(); ++i) r.DrawLine(pts[i], pts[i + 1], c, w * unit);
      for (Vector2 p : pts) r.FillCircle(p, w * unit / 2, c);
    }
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 3; ++col) {
        const Vector2 c = context.ToScreen(
            {-2.3f + 2.3f * static_cast<float>(col), 2.6f - 2.2f * static_cast<float>(row), 0});
        SkeletonPose tile;  // the slot's own backdrop figure
        tile.skin = chapter == 0 ? "chapter1" : "chapter23";
        tile.origin = c;
        tile.unit = unit;
        Art::DrawSlotBackdrop(r, tile);
      }
    ok = sheet.Write(out / ("chapter_" + std::to_string(chapter) + ".png")) && ok;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = ".";
  std::vector<std::string> zoom;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    if (std::strcmp(argv[i], "--zoom") == 0) zoom.push_back(argv[i + 1]);
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "icon_sheet: SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  bool ok = false;
  try {
    ok = IconSheets(out, zoom) && ChapterSheets(out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "icon_sheet: %s\n", e.what());
  }
  SDL_Quit();
  return ok ? 0 : 1;
}
