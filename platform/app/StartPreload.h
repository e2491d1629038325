#pragma once

// Loads the shared libraries a windowed run is about to need (SDL2, and the
// sound mixer with its codecs) on a thread of its own while the main thread
// builds the scene, so that the display's start and the sound device find them
// loaded. Only an optimisation: whatever it cannot find is loaded by its user
// as before. (The GL driver is left to its user: loading it beside the
// display's start only makes the two wait for each other in the dynamic
// loader.) The thread is joined at exit at the latest.
class StartPreload {
 public:
  // `sound`: the sound device is to be opened.
  static void Begin(bool sound);
  // Waits for the thread (harmless when none was started).
  static void Finish();
};
