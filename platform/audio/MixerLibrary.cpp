/*
 * Loads SDL2_mixer at run time and hands out its functions through one shared table. The first
 * Get() fills the table and remembers the outcome; later calls return the same pointer or null
 * without trying again. Emscripten builds take the addresses of the linked functions instead.
 */
#include "platform/audio/MixerLibrary.h"

#include <SDL.h>

#include <string>

#include "platform/core/Log.h"

#ifndef BACKSPIN_MIXER_LIBRARY
#if defined(_WIN32)
// These names are defaults: a build that defines the macro itself skips the whole block.
#define BACKSPIN_MIXER_LIBRARY "SDL2_mixer.dll"
#elif defined(__APPLE__)
#define BACKSPIN_MIXER_LIBRARY "libSDL2_mixer-2.0.0.dylib"
#else
#define BACKSPIN_MIXER_LIBRARY "libSDL2_mixer-2.0.so.0"
#endif
#endif

namespace {
// F is deduced from the table's field, so the pointer takes the type SDL_mixer's header declares
// for that function.
template <typename F>
bool Load(void* lib, F& fn, const char* name) {
  fn = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
  return fn != nullptr;
}

bool Open(MixerLibrary& m) {
#ifdef __EMSCRIPTEN__
  // Linked in statically: nothing to open.
  m.OpenAudio = &Mix_OpenAudio;
  m.CloseAudio = &Mix_CloseAudio;
  m.QuerySpec = &Mix_QuerySpec;
  m.QuickLoad_RAW = &Mix_QuickLoad_RAW;
  m.FreeChunk = &Mix_FreeChunk;
  m.AllocateChannels = &Mix_AllocateChannels;
  m.GetChunk = &Mix_GetChunk;
  m.HaltChannel = &Mix_HaltChannel;
  m.PlayChannelTimed = &Mix_PlayChannelTimed;
  m.Volume = &Mix_Volume;
  m.Playing = &Mix_Playing;
  m.SetPostMix = &Mix_SetPostMix;
  m.Linked_Version = &Mix_Linked_Version;
  return true;
#else
  void* lib = SDL_LoadObject(BACKSPIN_MIXER_LIBRARY);
  if (!lib) return false;
  // The chain stops at the first function not found, so SDL's error is about that one. The table
  // may then be partly filled, but Get() never hands it out.
  bool ok = Load(lib, m.OpenAudio, "Mix_OpenAudio") && Load(lib, m.CloseAudio, "Mix_CloseAudio") &&
            Load(lib, m.QuerySpec, "Mix_QuerySpec") && Load(lib, m.QuickLoad_RAW, "Mix_QuickLoad_RAW") &&
            Load(lib, m.FreeChunk, "Mix_FreeChunk") && Load(lib, m.AllocateChannels, "Mix_AllocateChannels") &&
            Load(lib, m.GetChunk, "Mix_GetChunk") && Load(lib, m.HaltChannel, "Mix_HaltChannel") &&
            Load(lib, m.PlayChannelTimed, "Mix_PlayChannelTimed") && Load(lib, m.Volume, "Mix_Volume") &&
            Load(lib, m.Playing, "Mix_Playing") && Load(lib, m.SetPostMix, "Mix_SetPostMix") &&
            Load(lib, m.Linked_Version, "Mix_Linked_Version");
  if (!ok) {
    // Keep the reason: unloading may overwrite it.
    std::string why = SDL_GetError();
    SDL_UnloadObject(lib);
    // Passed through "%s" so that a percent sign in the reason is not read as a format. Get() logs
    // this text.
    SDL_SetError("%s", why.c_str());
  }
  return ok;
#endif
}
}  // namespace

const MixerLibrary* MixerLibrary::Get() {
  // Opened for the rest of the run, never closed: chunks and the mixer's
  // thread live in it.
  static MixerLibrary lib;
  // A failure is kept as well, so the warning is logged once and every later call returns null at
  // once.
  static int state = 0;  // 0 untried, 1 open, -1 unavailable
  if (state == 0) {
    state = Open(lib) ? 1 : -1;
    if (state < 0) Log::Warning(std::string("The sound mixer library cannot be loaded: ") + SDL_GetError());
  }
  return state > 0 ? &lib : nullptr;
}
