// SDL2 is opened at run time, the first time a run calls into it (a window, the
// sound device), not linked: a headless run never loads it nor the fifty-odd
// libraries it pulls in (X11, Wayland, PulseAudio, ...), whose loading and
// relocation would otherwise be a good part of its start.
//
// Each SDL function the engine, the game and their tests call is defined here
// under its own name and forwards to the library's. When the library cannot be
// opened every call fails as SDL's own calls fail (an error code or a null), and
// SDL_GetError says why.
#ifndef __EMSCRIPTEN__
#include "platform/app/SDLLibrary.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#ifndef BACKSPIN_SDL_LIBRARY
#define BACKSPIN_SDL_LIBRARY "libSDL2-2.0.so.0"
#endif

namespace {
void* library = nullptr;
std::string loadError;

// A forwarded function: its name and, once the library is loaded, its address.
// All are looked up together when the library is opened (on whichever thread
// first calls into SDL), so that a first call later takes nothing from the
// dynamic loader: its lock may then be held a long while by a library loading
// on another thread.
struct Slot {
  const char* name;
  void* address = nullptr;
  bool looked = false;  // looked up with the others
  Slot* next;
  explicit Slot(const char* n);
};
Slot* slots = nullptr;  // constant-initialised: set before any Slot is made
Slot::Slot(const char* n) : name(n), next(slots) { slots = this; }

void* Library() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Global: SDL2_mixer, opened later, binds to this same copy.
    library = dlopen(BACKSPIN_SDL_LIBRARY, RTLD_LAZY | RTLD_GLOBAL);
    if (!library) {
      const char* why = dlerror();
      loadError = std::string(BACKSPIN_SDL_LIBRARY " cannot be loaded: ") + (why ? why : "unknown reason");
      return;
    }
    for (Slot* s = slots; s; s = s->next) {
      s->address = dlsym(library, s->name);
      s->looked = true;
    }
  });
  return library;
}

void* Resolved(const Slot& slot) {
  void* lib = Library();
  if (slot.looked) return slot.address;
  // Only a call made while this file's statics were still being set up.
  return lib ? dlsym(lib, slot.name) : nullptr;
}

const char* LoadError() {
  if (loadError.empty()) loadError = BACKSPIN_SDL_LIBRARY " lacks a function the game calls";
  return loadError.c_str();
}
}  // namespace

bool SDLLibrary::Loaded() { return library != nullptr; }

// ret name(params): forwards args to the library's function, or returns
// `fallback` when the library (or that function) is missing.
#define BACKSPIN_SDL_FORWARD(ret, name, params, args, fallback)                 \
  namespace {                                                                   \
  Slot slot_##name{#name};                                                      \
  }                                                                             \
  extern "C" ret SDLCALL name params {                                          \
    const auto real = reinterpret_cast<decltype(&name)>(Resolved(slot_##name)); \
    if (!real) return fallback;                                                 \
    return real args;                                                           \
  }

// Start and stop.
BACKSPIN_SDL_FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
BACKSPIN_SDL_FORWARD(void, SDL_QuitSubSystem, (Uint32 flags), (flags), (void)0)
BACKSPIN_SDL_FORWARD(Uint32, SDL_WasInit, (Uint32 flags), (flags), 0u)
BACKSPIN_SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
BACKSPIN_SDL_FORWARD(void, SDL_Delay, (Uint32 ms), (ms), (void)0)
BACKSPIN_SDL_FORWARD(void*, SDL_LoadObject, (const char* file), (file), nullptr)
BACKSPIN_SDL_FORWARD(void*, SDL_LoadFunction, (void* handle, const char* name), (handle, name), nullptr)
BACKSPIN_SDL_FORWARD(void, SDL_UnloadObject, (void* handle), (handle), (void)0)

namespace {
Slot slot_SDL_GetVersion{"SDL_GetVersion"};
Slot slot_SDL_SetError{"SDL_SetError"};
}  // namespace

extern "C" void SDLCALL SDL_GetVersion(SDL_version* ver) {
  const auto real = reinterpret_cast<decltype(&SDL_GetVersion)>(Resolved(slot_SDL_GetVersion));
  if (real)
    real(ver);
  else if (ver)
    *ver = SDL_version{};
}

// Errors: SDL's own when it is loaded, else why it is not.
BACKSPIN_SDL_FORWARD(const char*, SDL_GetError, (void), (), LoadError())

extern "C" int SDLCALL SDL_SetError(const char* fmt, ...) {
  const auto real = reinterpret_cast<decltype(&SDL_SetError)>(Resolved(slot_SDL_SetError));
  char text[1024];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof(text), fmt ? fmt : "", ap);
  va_end(ap);
  if (real) return real("%s", text);
  loadError = text;
  return -1;
}

// Video.
BACKSPIN_SDL_FORWARD(int, SDL_GetNumVideoDrivers, (void), (), 0)
BACKSPIN_SDL_FORWARD(const char*, SDL_GetVideoDriver, (int index), (index), nullptr)
BACKSPIN_SDL_FORWARD(const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)
BACKSPIN_SDL_FORWARD(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
                     (title, x, y, w, h, flags), nullptr)
BACKSPIN_SDL_FORWARD(void, SDL_DestroyWindow, (SDL_Window * window), (window), (void)0)
BACKSPIN_SDL_FORWARD(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h), (void)0)
BACKSPIN_SDL_FORWARD(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window), 0u)
BACKSPIN_SDL_FORWARD(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags), -1)
BACKSPIN_SDL_FORWARD(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)
BACKSPIN_SDL_FORWARD(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)
BACKSPIN_SDL_FORWARD(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context), (void)0)
BACKSPIN_SDL_FORWARD(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context), -1)
BACKSPIN_SDL_FORWARD(void*, SDL_GL_GetProcAddress, (const char* proc), (proc), nullptr)
BACKSPIN_SDL_FORWARD(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)
BACKSPIN_SDL_FORWARD(int, SDL_GL_GetSwapInterval, (void), (), 0)
BACKSPIN_SDL_FORWARD(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h), (void)0)
BACKSPIN_SDL_FORWARD(void, SDL_GL_SwapWindow, (SDL_Window * window), (window), (void)0)

// Events and keys.
BACKSPIN_SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
BACKSPIN_SDL_FORWARD(int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout), 0)
BACKSPIN_SDL_FORWARD(const char*, SDL_GetKeyName, (SDL_Keycode key), (key), "")

// Sound.
BACKSPIN_SDL_FORWARD(const char*, SDL_GetCurrentAudioDriver, (void), (), nullptr)
BACKSPIN_SDL_FORWARD(void, SDL_PauseAudio, (int pause_on), (pause_on), (void)0)
BACKSPIN_SDL_FORWARD(void, SDL_LockAudio, (void), (), (void)0)
BACKSPIN_SDL_FORWARD(void, SDL_UnlockAudio, (void), (), (void)0)
BACKSPIN_SDL_FORWARD(int, SDL_BuildAudioCVT,
                     (SDL_AudioCVT * cvt, SDL_AudioFormat src_format, Uint8 src_channels, int src_rate,
                      SDL_AudioFormat dst_format, Uint8 dst_channels, int dst_rate),
                     (cvt, src_format, src_channels, src_rate, dst_format, dst_channels, dst_rate), -1)
BACKSPIN_SDL_FORWARD(int, SDL_ConvertAudio, (SDL_AudioCVT * cvt), (cvt), -1)

#undef BACKSPIN_SDL_FORWARD
#else
#include "platform/app/SDLLibrary.h"

// The browser build links SDL in.
bool SDLLibrary::Loaded() { return true; }
#endif  // __EMSCRIPTEN__
