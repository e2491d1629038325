#pragma once
#include <string>

// Starts SDL's video and event subsystems for a window. Unless `offscreen`
// is asked for (or SDL_VIDEODRIVER names a driver), only drivers that show
// something to a player are tried: SDL would otherwise fall back to its
// offscreen driver on a machine without a display and the game would run on
// with nothing on screen. What the drivers print while probing goes to the log.
namespace VideoStart {
// Returns false when no driver could start; noDisplay() then says whether the
// reason was that there is no display at all, and error() what SDL reported.
bool Start(bool offscreen);
bool noDisplay();
// Called on the main thread by every Start, once SDL's event subsystem is up and
// before its video starts (null: nothing).
void OnEventsStarted(void (*call)());
const std::string& error();
}  // namespace VideoStart
