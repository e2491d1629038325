#pragma once
#include "platform/math/Math.h"

// What the event system tells a widget about the pointer. Positions are window
// pixels (origin bottom-left).
struct PointerData {
  Vector2 position{0, 0};
  Vector2 pressPosition{0, 0};
  Vector2 delta{0, 0};  // since the previous event
  float scale = 1.0f;   // window pixels per canvas unit of the widget's canvas
};

// Implemented by the widgets that react to presses (buttons, toggles, sliders,
// scroll views). The event system calls the first handler found on the hit
// widget's object or above it.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // False while the widget or a group above it refuses input.
  virtual bool AcceptsPointer() const { return true; }
  virtual void OnPointerDown(const PointerData&) {}
  virtual void OnPointerUp(const PointerData&) {}
  // Released over the widget that was pressed, without a drag in between.
  virtual void OnPointerClick(const PointerData&) {}
  // Drags go to the pressed widget if it wants them, else to a handler above it.
  virtual bool WantsDrag() const { return false; }
  virtual void OnBeginDrag(const PointerData&) {}
  virtual void OnDrag(const PointerData&) {}
  virtual void OnEndDrag(const PointerData&) {}
  // Mouse wheel over the widget (pixels, positive up).
  virtual bool OnScroll(const PointerData&, float) { return false; }
};
