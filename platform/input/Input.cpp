/*
 * Turns queued and polled pointer events into the pointer state that the game reads. Events wait
 * until BeginFrame, which clears the down and up flags, adds what the source polls, passes the
 * list through the filter and applies it in order, so the button and position getters hold steady
 * between calls. All of it, the screen size included, lives in one State fetched through
 * EngineState.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/core/EngineState.h"

namespace {
struct State {
  bool held = false, down = false, up = false;
  Vector2 position{0, 0};
  std::vector<PointerEvent> queued;
  std::shared_ptr<InputSource> source;
  Input::FrameFilter filter;
  int width = 540, height = 960;
  float dpi = 160.0f;
};
State& S() { return EngineState::Get<State>(); }
// The down and up flags follow real changes of held: a second Press while held only moves the
// pointer, and a Release with nothing held raises no up.
void Apply(const PointerEvent& e) {
  auto& s = S();
  s.position = e.position;
  if (e.kind == PointerEvent::Kind::Press) {
    if (!s.held) s.down = true;
    s.held = true;
  } else if (e.kind == PointerEvent::Kind::Release) {
    if (s.held) s.up = true;
    s.held = false;
  }
}
bool IsFire1(const std::string& name) { return name == "Fire1"; }
}  // namespace

void ScriptedInput::Add(float time, PointerEvent e) {
  Timed t{time, e};
  // The search starts at next_, so an event added late lands after those already delivered and
  // goes out on the next poll. upper_bound puts equal times in order of adding, which keeps the
  // release of a zero-length Tap behind its press.
  auto it = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), t,
                             [](const Timed& a, const Timed& b) { return a.time < b.time; });
  events_.insert(it, t);
}
void ScriptedInput::PressAt(float time, Vector2 p) { Add(time, {PointerEvent::Kind::Press, p}); }
void ScriptedInput::ReleaseAt(float time, Vector2 p) { Add(time, {PointerEvent::Kind::Release, p}); }
void ScriptedInput::MoveAt(float time, Vector2 p) { Add(time, {PointerEvent::Kind::Move, p}); }
void ScriptedInput::Tap(float time, float duration, Vector2 p) {
  PressAt(time, p);
  ReleaseAt(time + duration, p);
}
void ScriptedInput::Poll(float now, std::vector<PointerEvent>& out) {
  while (next_ < events_.size() && events_[next_].time <= now + 1e-6f) out.push_back(events_[next_++].event);
}
void ScriptedInput::Clear() {
  events_.clear();
  next_ = 0;
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().down; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().up; }
Vector3 Input::mousePosition() { return {S().position.x, S().position.y, 0.0f}; }
bool Input::GetButton(const std::string& name) { return IsFire1(name) && S().held; }
bool Input::GetButtonDown(const std::string& name) { return IsFire1(name) && S().down; }
bool Input::GetButtonUp(const std::string& name) { return IsFire1(name) && S().up; }
int Input::touchCount() { return S().held ? 1 : 0; }

void Input::SetSource(std::shared_ptr<InputSource> source) { S().source = std::move(source); }
std::shared_ptr<InputSource> Input::source() { return S().source; }
void Input::Push(const PointerEvent& e) { S().queued.push_back(e); }

void Input::BeginFrame(float now) {
  auto& s = S();
  s.down = s.up = false;
  std::vector<PointerEvent> events;
  // Pushed events come ahead of polled ones. The swap also empties the queue first, so anything
  // pushed while the source polls waits for the next frame.
  events.swap(s.queued);
  if (s.source) s.source->Poll(now, events);
  if (s.filter) s.filter(events);
  // A press and a release in the same frame both count (a quick tap).
  for (auto& e : events) Apply(e);
}

void Input::SetFrameFilter(FrameFilter filter) { S().filter = std::move(filter); }

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
void Screen::SetSize(int w, int h) {
  // A zero or negative size becomes 1, so dividing by the width or height stays defined.
  S().width = std::max(1, w);
  S().height = std::max(1, h);
}
void Screen::SetDpi(float d) { S().dpi = d; }
