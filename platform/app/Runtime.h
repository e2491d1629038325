#pragma once

// Wires the engine's systems (input, physics, tweens, cameras) into the frame
// loop. Safe to call more than once.
class Runtime {
 public:
  static void Init();
  // Clean state for a test: no scene, fresh clock and input, systems kept.
  static void ResetForTests();
};
