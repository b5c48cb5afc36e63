// The yardstick for the game's CPU per frame: plain SDL2 + SDL2_ttf drawing a simple scene every frame.
// SDL's software renderer at a logical size of 1080 x 1920 (letterboxed into the 540 x 960 window as the
// game's screen is); each frame it clears, fills one moving rectangle, copies one text line made once with
// SDL_ttf, and presents, paced at 60 frames a second like the game's window loop.
// --seconds S ends it after S seconds (default 10; SIGTERM ends it too). Prints the frames drawn and the
// process CPU time per frame at the end.
#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "bare_window_support.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

using BareWindow::FindFont;

int Fail(const char* what, const char* why) {
  return BareWindow::Fail("bare_drawing_window", what, why);
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  const auto launched = SteadyClock::now();
  double seconds = 10;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail("SDL_Init", SDL_GetError());
  SDL_Window* window =
      SDL_CreateWindow("Sproutwall bare drawing", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return Fail("SDL_CreateWindow", SDL_GetError());
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return Fail("SDL_CreateRenderer", SDL_GetError());
  SDL_RenderSetLogicalSize(renderer, 1080, 1920);

  if (TTF_Init() != 0) return Fail("TTF_Init", TTF_GetError());
  const std::string fontPath = FindFont();
  TTF_Font* font = TTF_OpenFont(fontPath.c_str(), 64);
  if (!font) return Fail(fontPath.c_str(), TTF_GetError());
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, "Grow your garden", {255, 255, 255, 255});
  if (!surface) return Fail("TTF_RenderUTF8_Blended", TTF_GetError());
  SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, surface);
  const SDL_Rect textDest{(1080 - surface->w) / 2, 200, surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!text) return Fail("SDL_CreateTextureFromSurface", SDL_GetError());

  constexpr auto kFrame = std::chrono::microseconds(16'667);
  const auto until = SteadyClock::now() + std::chrono::duration<double>(seconds);
  auto next = SteadyClock::now();
  long long frames = 0;
  bool quit = false;
  const double cpu0 = CpuSeconds();
  while (!quit && SteadyClock::now() < until) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) quit = true;
    SDL_SetRenderDrawColor(renderer, 0x1E, 0x24, 0x18, 0xFF);
    SDL_RenderClear(renderer);
    // Across the screen and back every two seconds.
    const double phase = std::fmod(static_cast<double>(frames) / 120.0, 2.0);
    const int x = static_cast<int>(std::lround(680.0 * (phase < 1 ? phase : 2 - phase)));
    SDL_SetRenderDrawColor(renderer, 0x6A, 0xA8, 0x4F, 0xFF);
    const SDL_Rect box{x, 800, 400, 320};
    SDL_RenderFillRect(renderer, &box);
    SDL_RenderCopy(renderer, text, nullptr, &textDest);
    SDL_RenderPresent(renderer);
    if (frames++ == 0) {
      const double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - launched).count();
      std::printf("first frame presented %ld ms after start\n", std::lround(ms));
      std::fflush(stdout);
    }
    next += kFrame;
    const auto now = SteadyClock::now();
    if (next > now)
      std::this_thread::sleep_until(next);
    else
      next = now;
  }
  const double cpu = CpuSeconds() - cpu0;
  std::printf("%lld frames, %.3f ms cpu per frame\n", frames,
              frames ? cpu * 1000.0 / static_cast<double>(frames) : 0.0);

  SDL_DestroyTexture(text);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
