/*
 * Assembles terminal text from the versions of the libraries in use. The version listing grows one
 * string from top to bottom, asking each library in turn, and ends with a driver probe during
 * which logging is switched off.
 */
#include "app/Messages.h"

#include <LinearMath/btScalar.h>
#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/core/Log.h"
#include "platform/render/GLInfo.h"

#ifndef BACKSPIN_BUILD_TYPE
#define BACKSPIN_BUILD_TYPE "unknown"
#endif

namespace {
std::string Version(const SDL_version& v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}
}  // namespace

std::string VersionText() {
  // The macro can be defined yet empty, which the fallback above does not cover, so the empty case
  // is named on the next line.
  std::string build = BACKSPIN_BUILD_TYPE;
  std::string out = "backspin 0.1 (" + (build.empty() ? std::string("no build type") : build) + " build)\n";
  SDL_version compiled, linked;
  SDL_VERSION(&compiled);
  SDL_GetVersion(&linked);
  out += "SDL " + Version(linked) + " (built against " + Version(compiled) + ")\n";
  if (const SDL_version* mixer = Mix_Linked_Version()) out += "SDL_mixer " + Version(*mixer) + "\n";
  // Bullet packs its version as major * 100 + minor: 325 prints as 3.25.
  int bullet = btGetVersion();
  out += "Bullet " + std::to_string(bullet / 100) + "." + std::to_string(bullet % 100) + "\n";
  // The probe's own log lines are for --verbose runs, not for this listing.
  bool verbose = Log::Verbose();
  Log::SetVerbose(false);
  std::string gl = ProbeGLDriver();
  // Puts the caller's setting back, so asking for the text leaves logging as it was.
  Log::SetVerbose(verbose);
  out += "OpenGL " + (gl.empty() ? std::string("driver: unknown (no window could be opened)") : gl);
  return out;
}

std::string NoDisplayMessage(const std::string& reason) {
  return "backspin: cannot open a window: no display is available (" + reason +
         "). Runs with --headless or --screenshot FILE need no display.";
}
