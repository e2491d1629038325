/*
 * Passes a run's outputs, clock readings, focus changes and scrolls to one listener shared by the
 * whole process, or straight on when none is set.
 */
#include "platform/replay/ReplayHooks.h"

#include <cstdio>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"

namespace {
struct State {
  // Not owned: a listener has to take itself out before it is destroyed.
  ReplayHooks::Listener* listener = nullptr;
  bool print = true;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void ReplayHooks::SetListener(Listener* listener) { S().listener = listener; }
ReplayHooks::Listener* ReplayHooks::listener() { return S().listener; }

void ReplayHooks::Report(const std::string& line) {
  if (S().print) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
  // The listener gets the line even when printing is off.
  if (Listener* l = S().listener) l->OnOutput("report", line);
}

void ReplayHooks::SetPrintReports(bool on) { S().print = on; }

void ReplayHooks::Note(const std::string& kind, const std::string& text) {
  if (Listener* l = S().listener) l->OnOutput(kind, text);
}

std::int64_t ReplayHooks::LocalClock(std::int64_t live) {
  Listener* l = S().listener;
  return l ? l->OnClock(live) : live;
}

void ReplayHooks::Focus(bool hasFocus) {
  Listener* l = S().listener;
  // While the listener is not live, the window's events stop here; a replay applies its recorded
  // ones directly to the engine.
  if (l && !l->live()) return;
  // Only a real change is reported, so the state is compared before SetFocus is called.
  if (l && Application::isFocused() != hasFocus) l->OnFocus(hasFocus);
  Engine::SetFocus(hasFocus);
}

void ReplayHooks::Scroll(float pixels) {
  Listener* l = S().listener;
  if (l && !l->live()) return;
  if (l) l->OnScroll(pixels);
  EventSystem::Scroll(pixels);
}
