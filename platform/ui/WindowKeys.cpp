/*
 * Turns keyboard events into pointer presses and window actions. A fire key gets a point from
 * FieldPoint and pushes a move and a press there, then a release at the same point when that key
 * comes up; KeysState carries the point and the key between the two events. Handle returns true
 * for the keys it claims.
 */
#include "platform/ui/WindowKeys.h"

#include <cmath>
#include <vector>

#include "platform/core/EngineState.h"
#include "platform/input/Input.h"
#include "platform/ui/CloseControl.h"
#include "platform/ui/EventSystem.h"

namespace {
// The key that holds the pointer down, and where it pressed.
struct KeysState {
  bool holding = false;
  SDL_Keycode holdingKey = SDLK_UNKNOWN;
  Vector2 heldAt{0, 0};
};
KeysState& Keys() { return EngineState::Get<KeysState>(); }

bool Inside(Vector2 p) {
  return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(Screen::width()) &&
         p.y < static_cast<float>(Screen::height());
}

bool IsFireKey(SDL_Keycode k) { return k == SDLK_SPACE || k == SDLK_RETURN || k == SDLK_KP_ENTER; }
}  // namespace

Vector2 WindowKeys::FieldPoint(Vector2 preferred) {
  if (Inside(preferred) && !EventSystem::IsPointerOverAnyWidget(preferred)) return preferred;
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const Vector2 middle{w * 0.5f, h * 0.5f};
  // Rings of a 17 × 17 grid around the middle, nearest first.
  constexpr int kSteps = 8;
  for (int ring = 0; ring <= kSteps; ++ring)
    for (int iy = -ring; iy <= ring; ++iy)
      for (int ix = -ring; ix <= ring; ++ix) {
        // Only the border of the square is new; its inside belongs to the smaller rings.
        if (std::max(std::abs(ix), std::abs(iy)) != ring) continue;
        // At width 1700 the step is 100, so points run from 50 to 1650 and stay off the edges.
        Vector2 p{middle.x + ix * w / (2.0f * kSteps + 1.0f), middle.y + iy * h / (2.0f * kSteps + 1.0f)};
        if (Inside(p) && !EventSystem::IsPointerOverAnyWidget(p)) return p;
      }
  // Reached when widgets cover every point tried.
  return middle;
}

bool WindowKeys::Handle(const SDL_KeyboardEvent& key, SDL_Window* window) {
  KeysState& state = Keys();
  bool& holding = state.holding;
  SDL_Keycode& holdingKey = state.holdingKey;
  Vector2& heldAt = state.heldAt;
  const SDL_Keycode k = key.keysym.sym;
  const bool down = key.type == SDL_KEYDOWN;
  if (IsFireKey(k)) {
    // Key repeats, a second fire key and a held mouse button start nothing, so a press is not
    // opened on top of another.
    if (down && !key.repeat && !holding && !Input::GetMouseButton(0)) {
      Vector3 m = Input::mousePosition();
      heldAt = FieldPoint({m.x, m.y});
      holding = true;
      holdingKey = k;
      // The move goes first so that the pointer is already at the point when the press arrives.
      Input::Push({PointerEvent::Kind::Move, heldAt});
      Input::Push({PointerEvent::Kind::Press, heldAt});
    } else if (!down && holding && k == holdingKey) {
      holding = false;
      Input::Push({PointerEvent::Kind::Release, heldAt});
    }
    return true;
  }
  // Releases and repeats of Escape and F11 are claimed but do nothing.
  if (!down || key.repeat) return k == SDLK_ESCAPE || k == SDLK_F11;
  if (k == SDLK_ESCAPE) {
    CloseControl::PressTopmost();
    return true;
  }
  if (k == SDLK_F11) {
    if (window) {
      // The mask includes the plain fullscreen bit, so either fullscreen mode counts as full.
      bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
      SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    return true;
  }
  return false;
}

bool WindowKeys::holdingPointer() { return Keys().holding; }
