#pragma once

// Loads the shared libraries a windowed run is about to need on a thread of its
// own while the main thread builds the scene and starts the display: SDL2, the
// sound mixer with its codecs, and, on X11, libGL with Mesa's GLX library and
// driver (LLVM with it), so that the window's GL context finds them loaded.
// The driver waits until SDL's event subsystem is up (VideoStart says when):
// SDL loads libraries of its own there, and would otherwise wait behind the
// driver in the dynamic loader. Only an optimisation: whatever it cannot find,
// or is set by the environment to come from elsewhere, is loaded by its user
// as before. The thread is joined by Finish, or at exit at the latest.
class StartPreload {
 public:
  // `sound`: the sound device is to be opened.
  static void Begin(bool sound);
  // Waits for the thread (harmless when none was started); a load not yet
  // begun is given up.
  static void Finish();
};
