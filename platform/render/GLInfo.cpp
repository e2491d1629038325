/*
 * Builds one line describing the GL driver by opening a hidden window and context, reading strings
 * from it and closing both again. An empty result means that video did not start or that no window
 * or context could be made.
 */
#include "platform/render/GLInfo.h"

#include <SDL.h>

#include "platform/core/StderrCapture.h"
#include "platform/render/DriverModules.h"
#include "platform/render/VideoStart.h"

namespace {
constexpr unsigned kGLVendor = 0x1F00, kGLRenderer = 0x1F01, kGLVersion = 0x1F02;
using GetString = const unsigned char* (*)(unsigned);

std::string Read(GetString get, unsigned what) {
  const unsigned char* s = get ? get(what) : nullptr;
  // A missing function or a null string becomes "", which the caller tests before adding that
  // part.
  return s ? reinterpret_cast<const char*>(s) : "";
}
}  // namespace

std::string ProbeGLDriver() {
  if (!VideoStart::Start(false)) return "";
  StderrCapture capture;
  std::string out;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* window = SDL_CreateWindow("Backspin", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (window && !context) {
    // The major version is still 3 from above, so with minor 0 this second try asks for ES 3.0
    // after desktop 3.3 core failed.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    context = SDL_GL_CreateContext(window);
  }
  if (context) {
    KeepGraphicsDriversLoaded();  // under ASan: lets the leak check at exit name the driver
    // glGetString answers for the current context, so this comes before the reads. Read copies
    // each string, so the text outlives the context.
    SDL_GL_MakeCurrent(window, context);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    out = Read(get, kGLVersion);
    std::string renderer = Read(get, kGLRenderer), vendor = Read(get, kGLVendor);
    if (!renderer.empty()) out += " on " + renderer;
    if (!vendor.empty()) out += " (" + vendor + ")";
    SDL_GL_DeleteContext(context);
  }
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  capture.Finish();
  return out;
}
