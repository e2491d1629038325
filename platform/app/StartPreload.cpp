#include "platform/app/StartPreload.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#include <dlfcn.h>

#include <system_error>
#include <thread>

namespace {
struct Worker {
  std::thread thread;
  ~Worker() {
    if (thread.joinable()) thread.join();
  }
};
Worker worker;

void Run(bool sound) {
  // SDL first: the main thread wants it soonest (its first call waits for this load).
  SDL_GetNumVideoDrivers();
  // Opened as SDL_LoadObject opens it, and never closed: the sound device's
  // opening then only takes another reference.
  if (sound) dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
}
}  // namespace

void StartPreload::Begin(bool sound) {
  if (worker.thread.joinable()) return;
  try {
    worker.thread = std::thread(Run, sound);
  } catch (const std::system_error&) {
    // No thread: every library is loaded by its user.
  }
}

void StartPreload::Finish() {
  if (worker.thread.joinable()) worker.thread.join();
}
#else
void StartPreload::Begin(bool) {}
void StartPreload::Finish() {}
#endif
