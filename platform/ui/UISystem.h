#pragma once

// Wires the UI into the frame loop: widgets see the pointer right after the
// input poll (before any Update), and the canvases are drawn over the 3D view.
// Safe to call more than once.
class UISystem {
 public:
  static void Install();
};
