#include "platform/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/app/Application.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/DriverModules.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/replay/ReplayHooks.h"
#include "platform/render/VideoStart.h"
#include "platform/render/WindowKeys.h"
#include "platform/ui/EventSystem.h"

namespace {
struct Loop {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  int width = 0, height = 0;  // drawable pixels
  bool minimised = false;
  bool closing = false;
  SDL_FingerID finger = 0;
  bool fingerDown = false;
};

void* GetProc(const char* name) { return SDL_GL_GetProcAddress(name); }

void UpdateSize(Loop& l) {
  SDL_GL_GetDrawableSize(l.window, &l.width, &l.height);
  if (l.width <= 0 || l.height <= 0) SDL_GetWindowSize(l.window, &l.width, &l.height);
  Screen::SetSize(l.width, l.height);
}

// Window coordinates (y down) to pointer pixels (y up, drawable scale).
Vector2 ToPointer(const Loop& l, float x, float y) {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(l.window, &ww, &wh);
  float sx = static_cast<float>(l.width) / static_cast<float>(std::max(1, ww));
  float sy = static_cast<float>(l.height) / static_cast<float>(std::max(1, wh));
  return {x * sx, static_cast<float>(l.height) - y * sy};
}

void HandleEvent(Loop& l, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      l.closing = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateSize(l);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          ReplayHooks::Focus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          ReplayHooks::Focus(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          l.minimised = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          l.minimised = false;
          break;
        default:
          break;
      }
      break;
    // Touches arrive as finger events; SDL's copies of them as mouse events are skipped.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        Input::Push({PointerEvent::Kind::Press, ToPointer(l, static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        Input::Push({PointerEvent::Kind::Release, ToPointer(l, static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && !WindowKeys::holdingPointer())
        Input::Push({PointerEvent::Kind::Move, ToPointer(l, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which != SDL_TOUCH_MOUSEID) ReplayHooks::Scroll(static_cast<float>(e.wheel.y) * 60.0f);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      WindowKeys::Handle(e.key, l.window);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // The first finger down is the pointer until it lifts.
      if (e.type == SDL_FINGERDOWN && !l.fingerDown) {
        l.fingerDown = true;
        l.finger = e.tfinger.fingerId;
      } else if (!l.fingerDown || e.tfinger.fingerId != l.finger) {
        break;
      }
      Vector2 p{e.tfinger.x * static_cast<float>(l.width), (1.0f - e.tfinger.y) * static_cast<float>(l.height)};
      auto kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Press
                  : e.type == SDL_FINGERUP ? PointerEvent::Kind::Release
                                           : PointerEvent::Kind::Move;
      if (e.type == SDL_FINGERUP) l.fingerDown = false;
      Input::Push({kind, p});
      break;
    }
    default:
      break;
  }
}

bool Open(Loop& l, const WindowOptions& o) {
  if (!VideoStart::Start(o.offscreen || !o.screenshotPath.empty())) {
    // Without a display the caller explains; other failures are logged here.
    if (!VideoStart::noDisplay()) Log::Error("No window: " + VideoStart::error());
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  l.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.width),
                              std::max(1, o.height), flags);
  if (!l.window) {
    Log::Error(std::string("No window: ") + SDL_GetError());
    return false;
  }
  l.context = SDL_GL_CreateContext(l.window);
  if (!l.context) {
    // A GLES 3 context serves as well (same shaders, other version line).
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    l.context = SDL_GL_CreateContext(l.window);
  }
  if (!l.context) {
    Log::Error(std::string("No OpenGL context: ") + SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(l.window, l.context);
  if (o.vsync && o.screenshotPath.empty()) SDL_GL_SetSwapInterval(1);
  UpdateSize(l);
  if (!Renderer::Init(GetProc)) {
    Log::Error("The renderer could not start");
    return false;
  }
  KeepGraphicsDriversLoaded();
  return true;
}

void Close(Loop& l) {
  Renderer::Shutdown();
  if (l.context) SDL_GL_DeleteContext(l.context);
  if (l.window) SDL_DestroyWindow(l.window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  l = Loop{};
}
}  // namespace

int RunWindowed(const WindowOptions& o, std::function<void()> afterFrame) {
  Loop l;
  if (!Open(l, o)) {
    Close(l);
    return 1;
  }
  bool screenshot = !o.screenshotPath.empty();
  float scale = o.renderScale;
  if (scale < 0) scale = (!screenshot && Renderer::softwareRenderer()) ? 0.5f : 1.0f;
  Renderer::set_renderScale(scale);
  if (scale < 1.0f)
    Log::Info("Software rasteriser: drawing the 3D view at " + std::to_string(static_cast<int>(scale * 100.0f + 0.5f)) +
              "% of the window's size");
  if (o.audio && !screenshot) AudioDevice::Open();
  // A screenshot run draws only the frame it keeps.
  int shotFrame = screenshot ? std::max(1, static_cast<int>(std::ceil(std::max(0.0f, o.screenshotAt) / kFixedFrameTime - 1e-4f))) : -1;
  Renderer::set_drawing(!screenshot);
  int rc = 0, frames = 0;
  Uint64 freq = SDL_GetPerformanceFrequency(), last = SDL_GetPerformanceCounter();
  Engine::SetFocus(true);
  while (!l.closing && !Application::quitRequested()) {
    SDL_Event e;
    if (l.minimised && !screenshot) {
      // Nothing moves while minimised: wait for the window to come back.
      if (SDL_WaitEventTimeout(&e, 100)) HandleEvent(l, e);
      last = SDL_GetPerformanceCounter();
      continue;
    }
    while (SDL_PollEvent(&e)) HandleEvent(l, e);
    if (l.closing) break;
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = screenshot ? kFixedFrameTime : static_cast<float>(now - last) / static_cast<float>(freq);
    last = now;
    if (o.frameTime) {
      auto step = o.frameTime(dt);
      if (!step) break;
      dt = *step;
    }
    ++frames;
    if (screenshot) Renderer::set_drawing(frames == shotFrame);
    Engine::Tick(dt);
    if (screenshot && frames == shotFrame) {
      if (!Renderer::SaveScreenshot(o.screenshotPath)) rc = 1;
      if (afterFrame) afterFrame();
      break;
    }
    SDL_GL_SwapWindow(l.window);
    if (afterFrame) afterFrame();
    if (o.maxFrames >= 0 && frames >= o.maxFrames) break;
    // Without vsync (Xvfb cannot set it) hold the target frame rate.
    int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
    float spent = static_cast<float>(SDL_GetPerformanceCounter() - now) / static_cast<float>(freq);
    float budget = 1.0f / static_cast<float>(fps);
    if (SDL_GL_GetSwapInterval() != 1 && spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0f));
  }
  if (screenshot && frames < shotFrame) {
    Log::Error("Window: the run ended at frame " + std::to_string(frames) + ", before the picture's frame " +
               std::to_string(shotFrame) + "; no picture was written to " + o.screenshotPath);
    rc = 1;
  }
  Engine::Quit();
  Renderer::set_drawing(true);
  AudioDevice::Close();
  Close(l);
  return rc;
}
