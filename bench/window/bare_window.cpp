// The yardstick for the game's start-up and memory: plain SDL2 + SDL2_ttf, one rectangle, one text line.
// It sets SDL up as the game's window does (software renderer, no framebuffer acceleration, the same
// DejaVu face) and nothing else, so the gap to the game is the game's own start-up.
// Prints "first frame presented N ms after start", N counted from the top of main like the game counts
// from the top of its window runner. --hold SECONDS keeps the window open (for reading its memory).
#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bare_window_support.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

using BareWindow::FindFont;

int Fail(const char* what, const char* why) {
  return BareWindow::Fail("bare_window", what, why);
}

}  // namespace

int main(int argc, char** argv) {
  const auto launched = SteadyClock::now();
  double holdSeconds = 0;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--hold") == 0) holdSeconds = std::atof(argv[i + 1]);

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail("SDL_Init", SDL_GetError());
  SDL_Window* window = SDL_CreateWindow("Sproutwall bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        540, 960, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return Fail("SDL_CreateWindow", SDL_GetError());
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return Fail("SDL_CreateRenderer", SDL_GetError());

  if (TTF_Init() != 0) return Fail("TTF_Init", TTF_GetError());
  const std::string fontPath = FindFont();
  TTF_Font* font = TTF_OpenFont(fontPath.c_str(), 32);
  if (!font) return Fail(fontPath.c_str(), TTF_GetError());

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  SDL_SetRenderDrawColor(renderer, 0x1E, 0x24, 0x18, 0xFF);
  SDL_RenderClear(renderer);
  SDL_SetRenderDrawColor(renderer, 0x6A, 0xA8, 0x4F, 0xFF);
  SDL_Rect box{70, 400, 400, 160};
  SDL_RenderFillRect(renderer, &box);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, "Grow your garden", {255, 255, 255, 255});
  if (!surface) return Fail("TTF_RenderUTF8_Blended", TTF_GetError());
  SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_Rect dest{(540 - surface->w) / 2, 480 - surface->h / 2, surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!text) return Fail("SDL_CreateTextureFromSurface", SDL_GetError());
  SDL_RenderCopy(renderer, text, nullptr, &dest);
  SDL_RenderPresent(renderer);
  const double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - launched).count();
  std::printf("first frame presented %ld ms after start\n", std::lround(ms));
  std::fflush(stdout);

  // Held open like a game between frames: events drained, the same picture presented.
  const auto until = SteadyClock::now() + std::chrono::duration<double>(holdSeconds);
  bool quit = false;
  while (!quit && SteadyClock::now() < until) {
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) quit = true;
    SDL_RenderPresent(renderer);
    SDL_Delay(16);
  }

  SDL_DestroyTexture(text);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
