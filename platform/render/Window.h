#pragma once
#include <functional>
#include <string>

struct SDL_Window;

// One SDL window with an OpenGL 3.3 core context (a GLES 3.0 one when core is
// not offered) and the renderer started on it. Pointer input (mouse and the
// first finger; origin bottom-left, drawable pixels) goes to Input and the
// drawable size to Screen; focus changes, wheel turns and keys go to the callbacks.
class Window {
 public:
  struct Settings {
    int width = 540, height = 960;
    std::string title = "Backspin";
    // SDL's offscreen driver: renders through EGL without any X server.
    bool offscreen = false;
    bool vsync = true;
  };
  std::function<void(bool)> onFocus;
  std::function<void(float)> onScroll;  // pixels, positive up
  // Key presses and releases (an SDL_KeyboardEvent) with the SDL window.
  std::function<void(const void* sdlKeyEvent, SDL_Window* window)> onKey;
  // While true, mouse moves are not passed on (the keys hold the pointer).
  std::function<bool()> pointerHeldByKeys;

  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window() { Close(); }

  // False (and a log line) when no window, context or renderer could be made.
  bool Open(const Settings& settings);
  void Close();

  // Handles every pending event.
  void Poll();
  // Waits up to `milliseconds` for one event and handles it.
  void Wait(int milliseconds);
  void Swap();
  bool vsync() const;

  bool closing() const { return closing_; }
  bool minimised() const { return minimised_; }

 private:
  void Handle(const void* sdlEvent);
  void UpdateSize();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;     // SDL_GLContext
  int width_ = 0, height_ = 0;  // drawable pixels
  bool minimised_ = false;
  bool closing_ = false;
  long long finger_ = 0;
  bool fingerDown_ = false;
  bool videoStarted_ = false;
};
