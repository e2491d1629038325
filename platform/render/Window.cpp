/*
 * Opens an SDL window with an OpenGL context, starts the renderer on it and turns SDL's events
 * into pointer input, callbacks and state flags. Open goes from video to window to context to
 * renderer because each step needs the one before, and Close takes them down in reverse. Poll and
 * Wait both pass events to Handle, which scales pointer positions by the size UpdateSize last
 * stored.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/DriverModules.h"
#include "platform/render/Renderer.h"
#include "platform/render/VideoStart.h"

namespace {
void* GetProc(const char* name) { return SDL_GL_GetProcAddress(name); }
}  // namespace

void Window::UpdateSize() {
  // The drawable size is in pixels and can exceed the window size on a high-DPI display. The
  // window size stands in when no usable drawable size comes back.
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  if (width_ <= 0 || height_ <= 0) SDL_GetWindowSize(window_, &width_, &height_);
  Screen::SetSize(width_, height_);
}

bool Window::Open(const Settings& o) {
  // Lets Open be called on a window that is already open; without a started video this does
  // nothing.
  Close();
  if (!VideoStart::Start(o.offscreen)) {
    // Without a display the caller explains; other failures are logged here.
    if (!VideoStart::noDisplay()) Log::Error("No window: " + VideoStart::error());
    return false;
  }
  // Set before the window exists, because Close does nothing without it. When a later step fails,
  // Open returns with the earlier parts still in place, and the next Close or Open releases them.
  videoStarted_ = true;
  // SDL reads these attributes when it creates the window and context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.width),
                             std::max(1, o.height), flags);
  if (!window_) {
    Log::Error(std::string("No window: ") + SDL_GetError());
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    // A GLES 3 context serves as well (same shaders, other version line).
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    // The major version is still 3 from above, so this asks for ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    context_ = SDL_GL_CreateContext(window_);
  }
  if (!context_) {
    Log::Error(std::string("No OpenGL context: ") + SDL_GetError());
    return false;
  }
  // The swap interval applies to the current context, and the renderer needs one to load and call
  // GL functions.
  SDL_GL_MakeCurrent(window_, context_);
  if (o.vsync) SDL_GL_SetSwapInterval(1);
  UpdateSize();
  if (!Renderer::Init(GetProc)) {
    Log::Error("The renderer could not start");
    return false;
  }
  KeepGraphicsDriversLoaded();
  return true;
}

void Window::Close() {
  // The subsystems are reference counted by SDL, so the quit below must run once for each
  // successful start.
  if (!videoStarted_) return;
  // Goes first, while the context that holds the GL objects still exists. It also runs after an
  // Open that failed before reaching Renderer::Init.
  Renderer::Shutdown();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  window_ = nullptr;
  context_ = nullptr;
  width_ = height_ = 0;
  // A finger still down at closing must not stay the pointer, or touches in the next window would
  // be ignored.
  minimised_ = closing_ = fingerDown_ = videoStarted_ = false;
  finger_ = 0;
}

void Window::Poll() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(&e);
}

void Window::Wait(int milliseconds) {
  SDL_Event e;
  // Handles one event at most and returns early when it arrives; others stay queued for Poll.
  if (SDL_WaitEventTimeout(&e, milliseconds)) Handle(&e);
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }
// Asks SDL for the interval in effect, which can differ from the one requested in Open.
bool Window::vsync() const { return SDL_GL_GetSwapInterval() == 1; }

void Window::Handle(const void* sdlEvent) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  // Window coordinates (y down) to pointer pixels (y up, drawable scale).
  auto toPointer = [this](float x, float y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // With an 800x600 window and a 1600x1200 drawable both scales are 2, so a mouse at (100, 50)
    // becomes (200, 1100).
    float sx = static_cast<float>(width_) / static_cast<float>(std::max(1, ww));
    float sy = static_cast<float>(height_) / static_cast<float>(std::max(1, wh));
    return Vector2{x * sx, static_cast<float>(height_) - y * sy};
  };
  switch (e.type) {
    case SDL_QUIT:
      closing_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateSize();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (onFocus) onFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (onFocus) onFocus(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimised_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          minimised_ = false;
          break;
        default:
          break;
      }
      break;
    // Touches arrive as finger events; SDL's copies of them as mouse events are skipped.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        Input::Push(
            {PointerEvent::Kind::Press, toPointer(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        Input::Push(
            {PointerEvent::Kind::Release, toPointer(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
      break;
    case SDL_MOUSEMOTION:
      // Motion is dropped while the callback reports that keys hold the pointer; mouse presses and
      // releases still get through.
      if (e.motion.which != SDL_TOUCH_MOUSEID && !(pointerHeldByKeys && pointerHeldByKeys()))
        Input::Push(
            {PointerEvent::Kind::Move, toPointer(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
      break;
    case SDL_MOUSEWHEEL:
      // One wheel step is passed on as 60 units, with its sign kept.
      if (e.wheel.which != SDL_TOUCH_MOUSEID && onScroll) onScroll(static_cast<float>(e.wheel.y) * 60.0f);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (onKey) onKey(&e.key, window_);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // The first finger down is the pointer until it lifts.
      if (e.type == SDL_FINGERDOWN && !fingerDown_) {
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
      } else if (!fingerDown_ || e.tfinger.fingerId != finger_) {
        // Leaves the switch, so other fingers have no effect. One already resting when the first
        // lifts stays ignored until it is put down again, since only a new touch can claim the
        // pointer.
        break;
      }
      // Finger coordinates run from 0 to 1 with y down, so they scale straight to the drawable:
      // (0.25, 0.25) on 1600x1200 gives (400, 900).
      Vector2 p{e.tfinger.x * static_cast<float>(width_), (1.0f - e.tfinger.y) * static_cast<float>(height_)};
      auto kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Press
                  : e.type == SDL_FINGERUP ? PointerEvent::Kind::Release
                                           : PointerEvent::Kind::Move;
      // Frees the pointer for the next touch; this lift itself is still sent below as a release.
      if (e.type == SDL_FINGERUP) fingerDown_ = false;
      Input::Push({kind, p});
      break;
    }
    default:
      break;
  }
}
