// Finding SDL's and SDL_ttf's entry points at run time.
#include "engine/platform_sdl/sdl_library.h"

#include <dlfcn.h>

#include <mutex>
#include <stdexcept>
#include <string>

namespace {

struct Opened {
  SdlCalls sdl;
  TtfCalls ttf;
  std::string failure;  // empty when both opened
};

// The first name is the library's own; the others are where a development install may keep it. A failure
// reports why the first one did not open.
void* OpenFirst(std::initializer_list<const char*> names, std::string& failure) {
  std::string why;
  for (const char* name : names) {
    if (void* handle = dlopen(name, RTLD_LAZY | RTLD_LOCAL)) return handle;
    if (why.empty())
      if (const char* error = dlerror()) why = error;
  }
  failure = std::string("cannot open ") + *names.begin() + ": " + (why.empty() ? "?" : why);
  return nullptr;
}

template <class F>
void Bind(void* handle, const char* name, F& out, std::string& failure) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  if (!out && failure.empty()) failure = std::string("the SDL libraries lack ") + name;
}

Opened Open() {
  Opened lib;
  void* sdl = OpenFirst({"libSDL2-2.0.so.0", "libSDL2.so"}, lib.failure);
  if (!sdl) return lib;
  void* ttf = OpenFirst({"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so"}, lib.failure);
  if (!ttf) return lib;
#define SPROUTWALL_BIND_SDL(name) Bind(sdl, "SDL_" #name, lib.sdl.name, lib.failure);
  SPROUTWALL_SDL_CALLS(SPROUTWALL_BIND_SDL)
#undef SPROUTWALL_BIND_SDL
#define SPROUTWALL_BIND_TTF(name) Bind(ttf, "TTF_" #name, lib.ttf.name, lib.failure);
  SPROUTWALL_TTF_CALLS(SPROUTWALL_BIND_TTF)
#undef SPROUTWALL_BIND_TTF
  return lib;
}

const Opened& Library() {
  static std::once_flag once;
  static Opened lib;
  std::call_once(once, [] { lib = Open(); });
  if (!lib.failure.empty()) throw std::runtime_error(lib.failure);
  return lib;
}

}  // namespace

const SdlCalls& Sdl() {
  return Library().sdl;
}

const TtfCalls& Ttf() {
  return Library().ttf;
}
