#pragma once

// Wires the engine's systems (input, physics, tweens, cameras) into the frame
// loop. Safe to call more than once.
class Runtime {
 public:
  static void Init();
};
