#include "platform/render/VideoStart.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/StderrCapture.h"

namespace {
bool noDisplay_ = false;
std::string error_;
void (*eventsStarted_)() = nullptr;

// Drivers that open no window a player can see.
bool Invisible(const char* name) {
  return name &&
         (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 || std::strcmp(name, "evdev") == 0);
}
}  // namespace

bool VideoStart::Start(bool offscreen) {
  noDisplay_ = false;
  error_.clear();
  if (offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const bool chosen = offscreen || std::getenv("SDL_VIDEODRIVER");
  if (!chosen) {
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
      const char* name = SDL_GetVideoDriver(i);
      if (!name || Invisible(name)) continue;
      if (!list.empty()) list += ",";
      list += name;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, list.c_str());
  }
  StderrCapture capture;
  // The event subsystem first, on its own: its start is where SDL opens the
  // libraries it loads itself (D-Bus). Once it is up, another thread may load
  // the GL driver while the display starts without either waiting for the other
  // in the dynamic loader. The extra reference is dropped once video is up.
  const bool events = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
  if (events && eventsStarted_) eventsStarted_();
  bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (!ok) error_ = SDL_GetError();
  if (events) SDL_QuitSubSystem(SDL_INIT_EVENTS);
  const char* driver = ok ? SDL_GetCurrentVideoDriver() : nullptr;
  if (ok && !chosen && Invisible(driver)) {
    ok = false;
    error_ = std::string("only the \"") + driver + "\" video driver started";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  capture.FinishToLog("video: ");
  if (!ok) {
    noDisplay_ = !offscreen;
    if (error_.empty()) error_ = "no video driver started";
    return false;
  }
  Log::Info(std::string("Video driver: ") + (driver ? driver : "?"));
  return true;
}

void VideoStart::OnEventsStarted(void (*call)()) { eventsStarted_ = call; }
bool VideoStart::noDisplay() { return noDisplay_; }
const std::string& VideoStart::error() { return error_; }
