#include "platform/app/StartPreload.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/render/DriverModules.h"
#include "platform/render/VideoStart.h"

namespace {
struct Worker {
  std::thread thread;
  std::mutex mutex;
  std::condition_variable changed;
  bool go = false;      // the display's start has passed SDL's own library loads
  bool cancel = false;  // nothing more is wanted
  ~Worker() { Stop(); }
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      cancel = true;
    }
    changed.notify_all();
    if (thread.joinable()) thread.join();
  }
};
Worker worker;

// What the display's start will load, decided on the main thread before the
// worker starts (the environment is read there, never beside a writer).
struct Plan {
  bool sound = false;
  bool glx = false;     // SDL's X11 driver with GLX: libGL and Mesa's GLX vendor library
  bool driver = false;  // and Mesa's driver, from its usual place
  bool videoDriverNamed = false;
};

bool Unset(const char* name) {
  const char* value = std::getenv(name);
  return !value || !*value;
}

Plan Decide(bool sound) {
  Plan p;
  p.sound = sound;
  // Only a windowed run on X11 whose GL library and vendor are the defaults;
  // any setting that could pick another is left to its user.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const char* vendor = std::getenv("__GLX_VENDOR_LIBRARY_NAME");
  p.glx = sound && !Unset("DISPLAY") && (!driver || std::strcmp(driver, "x11") == 0) &&
          Unset(SDL_HINT_VIDEO_X11_FORCE_EGL) && Unset("SDL_OPENGL_LIBRARY") &&
          (!vendor || std::strcmp(vendor, "mesa") == 0);
  // Under AddressSanitizer the driver is left to its user: LeakSanitizer's
  // check at exit crashed in runs whose driver had been loaded on this thread.
  p.driver = p.glx && Unset("LIBGL_DRIVERS_PATH") && Unset("LIBGL_DRIVERS_DIR") && !BuiltWithAddressSanitizer();
  p.videoDriverNamed = driver != nullptr;
  return p;
}

// Mesa's GLX library and, beside it in dri/, its driver. Mesa installs its
// drivers as one file under every driver's name (hard links), so this is the
// file its loader opens later whichever name it picks; where they are separate
// files, one more library is loaded and nothing else changes.
void LoadGL(const Plan& p) {
  // As SDL opens it, and as the GLX dispatcher opens Mesa's vendor library.
  if (!dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL)) return;
  void* mesa = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!mesa || !p.driver) return;
  link_map* map = nullptr;
  if (dlinfo(mesa, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return;
  std::string path = map->l_name;
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return;
  path = path.substr(0, slash) + "/dri/swrast_dri.so";
  // Local here: the driver's loader opens it global itself, as it always does.
  if (access(path.c_str(), R_OK) == 0) dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void Run(Plan p) {
  // SDL first: the main thread wants it soonest (its first call waits for this
  // load, which also looks up every SDL function the engine calls).
  SDL_GetNumVideoDrivers();
  // Opened as SDL_LoadObject opens it, and never closed: the sound device's
  // opening then only takes another reference.
  if (p.sound) dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!p.glx) return;
  // X11 must be the first driver SDL tries (SDL_VIDEODRIVER unset).
  const char* first = SDL_GetVideoDriver(0);
  if (!p.videoDriverNamed && (!first || std::strcmp(first, "x11") != 0)) return;
  // The GL driver (Mesa and LLVM: the biggest load of a start) loads while the
  // display starts, but not before SDL has opened its own libraries, which
  // would otherwise wait here behind the driver's long hold on the loader.
  {
    std::unique_lock<std::mutex> lock(worker.mutex);
    worker.changed.wait(lock, [] { return worker.go || worker.cancel; });
    if (worker.cancel) return;
  }
  LoadGL(p);
}

void Go() {
  VideoStart::OnEventsStarted(nullptr);
  {
    std::lock_guard<std::mutex> lock(worker.mutex);
    worker.go = true;
  }
  worker.changed.notify_all();
}
}  // namespace

void StartPreload::Begin(bool sound) {
  if (worker.thread.joinable()) return;
  worker.go = worker.cancel = false;
  const Plan plan = Decide(sound);
  if (plan.glx) VideoStart::OnEventsStarted(Go);
  try {
    worker.thread = std::thread(Run, plan);
  } catch (const std::system_error&) {
    // No thread: every library is loaded by its user.
    VideoStart::OnEventsStarted(nullptr);
  }
}

void StartPreload::Finish() {
  VideoStart::OnEventsStarted(nullptr);
  worker.Stop();
}
#else
void StartPreload::Begin(bool) {}
void StartPreload::Finish() {}
#endif
