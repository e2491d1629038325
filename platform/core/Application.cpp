/*
 * Keeps process-wide settings and passes on focus and quit changes. The Notify functions update
 * the state and raise the events, while Quit() only sets a flag that is read through
 * quitRequested(). That state lives in EngineState; the data path and the two events are statics
 * outside it.
 */
#include "platform/core/Application.h"

#include <sys/utsname.h>
#include <cstdlib>
#include <filesystem>

#include "platform/core/EngineState.h"
#include "platform/core/Log.h"

Event<bool> Application::focusChanged;
Event<> Application::quitting;

namespace {
struct State {
  bool focused = true;
  bool quitting = false;
  bool quitRequested = false;
  int targetFrameRate = -1;
  std::string os;
  bool osSet = false;
};
State& S() { return EngineState::Get<State>(); }
// A setting from the command line, kept across engine resets.
std::string& DataPath() {
  static std::string path;
  return path;
}
std::string DefaultDataPath() {
  // An empty variable counts as unset. With neither variable usable, the data goes to a directory
  // relative to the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/backspin";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/backspin";
  return "./backspin-data";
}
}  // namespace

const std::string& Application::persistentDataPath() {
  std::string& path = DataPath();
  // The environment is read only while the path is empty, so setting an empty path brings the
  // default back on the next call.
  if (path.empty()) path = DefaultDataPath();
  std::error_code ec;
  // Tried on each call, so a directory deleted meanwhile is made again. The error code form does
  // not throw for file system errors, and the path is returned even on failure.
  std::filesystem::create_directories(path, ec);
  if (ec) Log::Error("Cannot create the data directory " + path + ": " + ec.message());
  return path;
}

void Application::SetPersistentDataPath(const std::string& path) { DataPath() = path; }

void Application::NotifyFocus(bool hasFocus) {
  if (S().focused == hasFocus) return;
  // Stored before the event, so handlers that ask isFocused() get the new value.
  S().focused = hasFocus;
  focusChanged.Invoke(hasFocus);
}

void Application::NotifyQuit() {
  if (S().quitting) return;
  // Set first, so a handler that calls NotifyQuit() again does not raise the event twice.
  S().quitting = true;
  quitting.Invoke();
}

bool Application::isFocused() { return S().focused; }
bool Application::isQuitting() { return S().quitting; }
void Application::Quit() { S().quitRequested = true; }
bool Application::quitRequested() { return S().quitRequested; }
int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }

const std::string& Application::operatingSystem() {
  auto& s = S();
  // A flag of its own, rather than a test for empty text, lets SetOperatingSystem() store an empty
  // string that stays.
  if (!s.osSet) {
    utsname u{};
    if (uname(&u) == 0)
      s.os = std::string(u.sysname) + " " + u.release + " " + u.machine;
    else
      s.os = "Unknown";
    s.osSet = true;
  }
  return s.os;
}

void Application::SetOperatingSystem(const std::string& text) {
  S().os = text;
  S().osSet = true;
}
