// SDL and SDL_ttf opened when the window, the fonts or the sound first need them instead of at start: a
// headless run never maps them nor the 55 display, sound and codec libraries they pull in.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

// The entry points the desktop backends use; the names drop the "SDL_" or "TTF_" of the libraries' own.
// clang-format off
#define SPROUTWALL_SDL_CALLS(X)                                                                           \
  X(Init) X(InitSubSystem) X(QuitSubSystem) X(WasInit) X(Quit) X(GetError) X(SetHint) X(GetTicks64)      \
  X(ShowSimpleMessageBox) X(PollEvent) X(WaitEventTimeout) X(CaptureMouse)                               \
  X(CreateWindow) X(DestroyWindow) X(GetWindowSize) X(GetWindowSizeInPixels) X(SetWindowMinimumSize)     \
  X(GetWindowSurface) X(UpdateWindowSurfaceRects)                                                        \
  X(CreateRenderer) X(DestroyRenderer) X(GetRendererInfo) X(GetRendererOutputSize) X(RenderGetWindow)    \
  X(RenderSetClipRect) X(RenderCopy) X(RenderPresent) X(GL_GetProcAddress)                               \
  X(CreateTexture) X(DestroyTexture) X(UpdateTexture) X(SetTextureBlendMode)                             \
  X(CreateRGBSurfaceWithFormatFrom) X(ConvertSurfaceFormat) X(FreeSurface) X(LockSurface)                \
  X(UnlockSurface) X(UpperBlit) X(RWFromConstMem)                                                        \
  X(GetCurrentAudioDriver) X(OpenAudioDevice) X(CloseAudioDevice) X(PauseAudioDevice)                    \
  X(LockAudioDevice) X(UnlockAudioDevice)
#define SPROUTWALL_TTF_CALLS(X)                                                                           \
  X(Init) X(WasInit) X(Quit) X(OpenFont) X(OpenFontRW) X(CloseFont) X(SetFontSize) X(FontHeight)         \
  X(SizeUTF8) X(RenderUTF8_Blended)
// clang-format on

struct SdlCalls {
#define SPROUTWALL_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
  SPROUTWALL_SDL_CALLS(SPROUTWALL_SDL_MEMBER)
#undef SPROUTWALL_SDL_MEMBER
};
struct TtfCalls {
#define SPROUTWALL_TTF_MEMBER(name) decltype(&::TTF_##name) name = nullptr;
  SPROUTWALL_TTF_CALLS(SPROUTWALL_TTF_MEMBER)
#undef SPROUTWALL_TTF_MEMBER
};

// Both libraries are opened together on the first call from any thread, and never closed. Throws
// std::runtime_error saying why when either library or one of its entry points is missing (every call
// after that throws the same).
const SdlCalls& Sdl();
const TtfCalls& Ttf();
