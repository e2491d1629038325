#pragma once

// SDL2 is loaded when a run first calls one of its functions (opening a window
// or the sound device); a headless run never loads it.
class SDLLibrary {
 public:
  // Whether SDL2 has been loaded in this process.
  static bool Loaded();
};
