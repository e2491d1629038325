#pragma once
#include <SDL.h>

#include "platform/math/Math.h"

// The desktop's keys. Holding the space bar or Enter is holding a finger on
// the field: a pointer press at a point of the screen that no widget covers,
// released with the key, so the game reads it as any press ("Fire1", the
// pointer, the widget hit test). Escape presses the close button of the top
// panel (CloseControl); F11 switches the window to full screen and back.
namespace WindowKeys {
// Handles a key event of the window's loop; false when the key is none of these.
bool Handle(const SDL_KeyboardEvent& key, SDL_Window* window);
// True from a key's press to its release: mouse motion must not move the
// pointer meanwhile, or the release could land on a widget.
bool holdingPointer();
// A point (pixels, origin bottom-left) where the pointer is over no widget:
// `preferred` when it is free, else the first free point of a grid from the
// middle of the screen outwards; the middle when every point is covered.
Vector2 FieldPoint(Vector2 preferred);
}  // namespace WindowKeys
