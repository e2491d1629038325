#pragma once
#include "platform/core/Component.h"

// Marks the button that closes its panel (a cross, "OK", "Close"): the
// keyboard's Escape presses the one of the topmost open panel.
class CloseControl : public ComponentT<CloseControl, Component> {
 public:
  // Presses the close button of the topmost panel on screen: an active,
  // interactable button with this mark that is the first widget under its own
  // centre. Returns false when no panel with a close button is open.
  static bool PressTopmost();
};
