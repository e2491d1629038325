/*
 * Plays timed taps on named widgets by feeding pointer events into the input queue. Add keeps the
 * list sorted by time, and the hook set by Install takes at most one due tap from its front per
 * run. The press goes out at once and its release on the next run, with the position kept in the
 * shared state in between.
 */
#include "platform/ui/ScriptedTaps.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/UIWalker.h"

namespace {
struct State {
  std::vector<ScriptedTaps::Tap> taps;  // sorted by time
  std::optional<Vector2> release;       // a press made last frame
  bool installed = false;
};
State& S() { return EngineState::Get<State>(); }

GameObject* Resolve(const std::string& target) {
  // GameObject::Find looks up only the part before the first slash; the rest is a path below that
  // object.
  auto slash = target.find('/');
  GameObject* root = GameObject::Find(target.substr(0, slash));
  if (!root || slash == std::string::npos) return root;
  Transform* t = root->transform()->Find(target.substr(slash + 1));
  return t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
}

void Run() {
  auto& s = S();
  if (s.release) {
    Input::Push({PointerEvent::Kind::Release, *s.release});
    s.release.reset();
    return;  // one tap a frame: the next press waits a frame
  }
  if (s.taps.empty() || s.taps.front().seconds > Time::unscaledTime() + 1e-5f) return;
  ScriptedTaps::Tap tap = s.taps.front();
  // Removed before the widget is looked up, so a tap whose target is missing is dropped and not
  // tried again.
  s.taps.erase(s.taps.begin());
  GameObject* target = Resolve(tap.target);
  Rect r;
  if (!target || !UIWalker::ScreenRect(target, r)) {
    Log::Warning("Tap at " + std::to_string(tap.seconds) + " s: no active widget \"" + tap.target + "\"; skipped");
    return;
  }
  const Vector2 centre = r.center();
  Input::Push({PointerEvent::Kind::Move, centre});
  Input::Push({PointerEvent::Kind::Press, centre});
  s.release = centre;
  Log::Info("Tap on \"" + tap.target + "\" at " + std::to_string(Time::unscaledTime()) + " s");
}
}  // namespace

std::optional<ScriptedTaps::Tap> ScriptedTaps::Parse(const std::string& text) {
  auto at = text.rfind('@');
  if (at == std::string::npos || at == 0 || at + 1 == text.size()) return std::nullopt;
  const std::string number = text.substr(at + 1);
  char* end = nullptr;
  double seconds = std::strtod(number.c_str(), &end);
  // The negated comparison also rejects NaN.
  if (!end || *end != '\0' || !(seconds >= 0.0) || seconds > 1e6) return std::nullopt;
  return Tap{text.substr(0, at), static_cast<float>(seconds)};
}

void ScriptedTaps::Add(Tap tap) {
  auto& taps = S().taps;
  // upper_bound puts a tap after those of the same time, so they run in the order added.
  auto pos = std::upper_bound(taps.begin(), taps.end(), tap.seconds,
                              [](float t, const Tap& other) { return t < other.seconds; });
  taps.insert(pos, std::move(tap));
}

void ScriptedTaps::Install() {
  auto& s = S();
  if (s.installed) return;
  s.installed = true;
  // Before the input layer reads its queue (order 0).
  Engine::AddHook(
      Engine::Stage::Input, [] { Run(); }, -10);
}

// The owed release counts too, so 0 means the last press has also had its release queued.
int ScriptedTaps::pending() { return static_cast<int>(S().taps.size()) + (S().release ? 1 : 0); }
