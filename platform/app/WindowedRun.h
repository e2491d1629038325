#pragma once
#include <functional>
#include <optional>
#include <string>

// How the windowed run goes. With `offscreen` (or a screenshot path) nothing
// appears on screen: SDL's offscreen driver renders through EGL without any
// X server, and frames advance by a fixed 1/60 s so that the moment
// `screenshotAt` seconds is the same in every run.
struct WindowOptions {
  int width = 540, height = 960;
  bool offscreen = false;
  std::string title = "Backspin";
  std::string screenshotPath;
  float screenshotAt = -1.0f;  // seconds of run time; < 0: at the first frame
  int maxFrames = -1;          // stop after this many frames (< 0: no limit)
  bool vsync = true;
  bool audio = true;  // open the sound device (dummy driver when none)
  // The process ends after this window: the sound device is left to the exit
  // (AudioDevice::CloseForExit) rather than closed.
  bool lastWindow = false;
  // Size of the 3D pass against the window's: < 0 picks it, full size on a
  // GPU and for screenshots, half on a software rasteriser so that a frame
  // stays near 60 per second without a GPU.
  float renderScale = -1.0f;
  // Given the measured frame time, the one to run the frame with; nullopt
  // ends the run (a replay feeds its recorded steps so).
  std::function<std::optional<float>(float)> frameTime;
};

// The frame loop of a windowed run. Opens the window with an OpenGL 3.3 core
// context (GLES 3.0 subset) and the sound device, and runs Engine::Tick with
// real frame times until the player closes the window, Application::Quit() is
// called, `maxFrames` is reached or the screenshot is written. Mouse and touch
// become pointer events (origin bottom-left), the wheel scrolls the UI, focus
// changes go to Engine::SetFocus, closing calls Engine::Quit, and game time
// stands still while the window is minimised.
// `afterFrame` runs after every frame. Returns 0 on success, 1 when no window
// or GL context could be made or the screenshot failed.
int RunWindowed(const WindowOptions& options, std::function<void()> afterFrame = {});

// The frame time a screenshot run uses (seconds).
inline constexpr float kFixedFrameTime = 1.0f / 60.0f;
