/*
 * Turns the mouse state of each frame into pointer calls on widgets. Process runs Press, Move and
 * Release in that order, and they share one State that remembers the pressed and dragged
 * components between frames. RaycastAll lists the widgets under a point, topmost first, and
 * FindHandler climbs from the top one to a component that takes the pointer. Scroll uses the same
 * hit test but leaves the press state alone.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIWalker.h"

namespace {
// The components are held by Ref and not by raw pointer, because they must outlast a frame in
// which a callback or the game destroys them.
struct State {
  Ref<Component> pressed;  // component implementing PointerHandler
  Ref<Component> dragging;
  Vector2 pressPos{0, 0}, lastPos{0, 0};
  float scale = 1.0f;
  bool wasHeld = false;
  bool moved = false;
  bool pressOnWidget = false;  // the latest press hit a widget
};
// The pointer's targets are the loaded scene's objects: a new scene starts clean.
State& S() { return EngineState::SceneScoped<State>(); }

PointerHandler* AsHandler(Component* c) { return c ? detail::ComponentCast<PointerHandler>(c) : nullptr; }

// A component that is not a Behaviour has no switch of its own and counts as enabled while its
// object is active.
bool Enabled(const Component* c) {
  if (!c->gameObject()->activeInHierarchy()) return false;
  auto* b = detail::ComponentCast<Behaviour>(c);
  return !b || b->enabled();
}

// First handler on `go` or above it that satisfies `want`.
template <typename Pred>
Component* FindHandler(GameObject* go, Pred want) {
  // Returns the component and not its PointerHandler, so that the caller can store it in a Ref.
  for (GameObject* g = go; g; g = g->parentObject())
    for (auto& c : g->components())
      if (!c->isDestroying() && Enabled(c.get()))
        if (auto* h = detail::ComponentCast<PointerHandler>(c.get()); h && want(*h)) return c.get();
  return nullptr;
}

// Looks at this object alone, not its parents; RaycastAll uses it to choose which rectangles to
// enlarge.
bool HasHandler(const GameObject* go) {
  for (auto& c : go->components())
    if (detail::ComponentCast<PointerHandler>(c.get())) return true;
  return false;
}

PointerData Data(Vector2 pos) {
  auto& s = S();
  PointerData d;
  d.position = pos;
  d.pressPosition = s.pressPos;
  // Measured from lastPos, so callers must build the data before they move lastPos on.
  d.delta = pos - s.lastPos;
  d.scale = s.scale;
  return d;
}

void Press(Vector2 pos) {
  auto& s = S();
  s.pressed = nullptr;
  s.dragging = nullptr;
  s.pressPos = s.lastPos = pos;
  s.moved = false;
  auto hits = EventSystem::RaycastAll(pos);
  // Recorded before the checks below, so a press on a disabled widget, or on one with no handler,
  // still counts as landing on the UI.
  s.pressOnWidget = !hits.empty();
  if (hits.empty()) return;
  const auto& top = hits.front();
  s.scale = top.scale;
  // Takes the nearest handler whatever its state and checks it afterwards. One that refuses the
  // pointer thus swallows the press, and it does not pass to a handler further up.
  Component* h = FindHandler(top.object, [](PointerHandler&) { return true; });
  if (!h || !top.interactable || !AsHandler(h)->AcceptsPointer()) return;
  s.pressed = h;
  AsHandler(h)->OnPointerDown(Data(pos));
}

void Move(Vector2 pos) {
  auto& s = S();
  if (!s.pressed && !s.dragging) {
    s.lastPos = pos;
    return;
  }
  // A press at (100, 100) moved to (106, 108) has travelled exactly 10 pixels and becomes a drag.
  // The flag stays set until the next press, even if the pointer comes back.
  if (!s.moved && glm::length(pos - s.pressPos) >= EventSystem::kDragThreshold) {
    s.moved = true;
    if (Component* p = s.pressed.get()) {
      // When the pressed handler does not want drags, the nearest one above that does takes over,
      // so dragging from a button inside a scroll view can scroll it. The button stays pressed and
      // still gets its OnPointerUp.
      Component* d = AsHandler(p)->WantsDrag() ? p : FindHandler(p->gameObject(), [](PointerHandler& x) {
        return x.WantsDrag() && x.AcceptsPointer();
      });
      s.dragging = d;
      if (d) AsHandler(d)->OnBeginDrag(Data(pos));
    }
  }
  // Read from the Ref again, since OnBeginDrag may have destroyed the component. A drag gets this
  // call on every held frame, even without movement.
  if (Component* d = s.dragging.get()) AsHandler(d)->OnDrag(Data(pos));
  s.lastPos = pos;
}

void Release(Vector2 pos) {
  auto& s = S();
  Component* p = s.pressed.get();
  Component* d = s.dragging.get();
  PointerData data = Data(pos);
  if (p) AsHandler(p)->OnPointerUp(data);
  if (d) AsHandler(d)->OnEndDrag(data);
  // A click needs the release over the same handler, and no drag away from it.
  if (p && (!s.moved || d == p)) {
    // Cast again after the callbacks above, which may have hidden or moved widgets.
    auto hits = EventSystem::RaycastAll(pos);
    Component* under = hits.empty() ? nullptr : FindHandler(hits.front().object, [](PointerHandler&) { return true; });
    // A handler that dragged itself passes the outer test but fails the last one here, so a press
    // that has moved does not click.
    if (under == p && hits.front().interactable && AsHandler(p)->AcceptsPointer() && (d != p || !s.moved))
      AsHandler(p)->OnPointerClick(data);
  }
  s.pressed = nullptr;
  s.dragging = nullptr;
  s.lastPos = pos;
}
}  // namespace

std::vector<EventSystem::Hit> EventSystem::RaycastAll(Vector2 pos) {
  std::vector<Hit> hits;
  // 48 units are 48 pixels at 160 dpi and 96 at 320 dpi. There a 40 pixel wide button grows by 28
  // on each side.
  float minPx = kMinTouchDp * Screen::dpi() / 160.0f;
  UIWalker::Walk([&](const UINode& n) {
    if (!n.blocksRaycasts) return false;  // nothing below takes hits
    for (auto& c : n.object->components()) {
      auto* g = detail::ComponentCast<Graphic>(c.get());
      if (!g || !g->raycastTarget || !g->enabled() || c->isDestroying()) continue;
      Rect r = n.rect;
      if (HasHandler(n.object)) {
        // Touch targets are never smaller than a fingertip.
        if (r.width < minPx) {
          r.x -= (minPx - r.width) * 0.5f;
          r.width = minPx;
        }
        if (r.height < minPx) {
          r.y -= (minPx - r.height) * 0.5f;
          r.height = minPx;
        }
      }
      // The enlarged rectangle serves only this test; the hit reports the widget's real one. The
      // break that follows limits an object to one hit, decided by its first eligible graphic.
      if (r.Contains(pos)) hits.push_back({n.object, g, n.rect, n.interactable, n.scale});
      break;
    }
    return true;
  });
  std::reverse(hits.begin(), hits.end());
  return hits;
}

bool EventSystem::IsPointerOverAnyWidget(Vector2 pos) { return !RaycastAll(pos).empty(); }

bool EventSystem::IsPointerOverGameObject() {
  Vector3 p = Input::mousePosition();
  return IsPointerOverAnyWidget({p.x, p.y});
}

void EventSystem::Process() {
  auto& s = S();
  Vector3 p3 = Input::mousePosition();
  Vector2 pos{p3.x, p3.y};
  bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0), held = Input::GetMouseButton(0);
  // A press and release within one frame run all three steps, so a quick tap still clicks. Move is
  // left out when the button is neither held nor newly down, so travel in the releasing frame
  // starts no drag.
  if (down) Press(pos);
  if (held || down) Move(pos);
  if (up) Release(pos);
  s.wasHeld = held;
}

void EventSystem::Scroll(float pixels) {
  Vector3 p3 = Input::mousePosition();
  Vector2 pos{p3.x, p3.y};
  auto hits = RaycastAll(pos);
  if (hits.empty() || !hits.front().interactable) return;
  PointerData d;
  d.position = d.pressPosition = pos;
  d.scale = hits.front().scale;
  // Climbs from the widget under the pointer until a handler reports the scroll as used; one that
  // returns false lets it go on to the next.
  for (GameObject* g = hits.front().object; g; g = g->parentObject())
    for (auto& c : g->components())
      if (auto* h = detail::ComponentCast<PointerHandler>(c.get()); h && Enabled(c.get()) && h->AcceptsPointer())
        if (h->OnScroll(d, pixels)) return;
}

GameObject* EventSystem::pressedObject() {
  Component* c = S().pressed.get();
  return c ? c->gameObject() : nullptr;
}

bool EventSystem::PressBeganOverWidget() { return S().pressOnWidget; }
