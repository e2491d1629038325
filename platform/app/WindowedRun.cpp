#include "platform/app/WindowedRun.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/app/StartPreload.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/replay/ReplayHooks.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/WindowKeys.h"

namespace {
using Clock = std::chrono::steady_clock;

float Seconds(Clock::duration d) { return std::chrono::duration<float>(d).count(); }
}  // namespace

int RunWindowed(const WindowOptions& o, std::function<void()> afterFrame) {
  bool screenshot = !o.screenshotPath.empty();
  // The first frame's text is ready by the time the window and GL are.
  Font::RenderCommonInBackground();
  Window window;
  window.onFocus = [](bool hasFocus) { ReplayHooks::Focus(hasFocus); };
  window.onScroll = [](float pixels) { ReplayHooks::Scroll(pixels); };
  window.onKey = [](const void* key, SDL_Window* sdlWindow) {
    WindowKeys::Handle(*static_cast<const SDL_KeyboardEvent*>(key), sdlWindow);
  };
  window.pointerHeldByKeys = [] { return WindowKeys::holdingPointer(); };
  Window::Settings settings;
  settings.width = o.width;
  settings.height = o.height;
  settings.title = o.title;
  settings.offscreen = o.offscreen || screenshot;
  settings.vsync = o.vsync && !screenshot;
  if (!window.Open(settings)) {
    window.Close();
    return 1;
  }
  float scale = o.renderScale;
  if (scale < 0) scale = (!screenshot && Renderer::softwareRenderer()) ? 0.5f : 1.0f;
  Renderer::set_renderScale(scale);
  if (scale < 1.0f)
    Log::Info("Software rasteriser: drawing the 3D view at " + std::to_string(static_cast<int>(scale * 100.0f + 0.5f)) +
              "% of the window's size");
  // The preloads are done by now (the window needed the last of them); joined
  // before the sound device's opening, which may set the environment.
  StartPreload::Finish();
  if (o.audio && !screenshot) AudioDevice::Open();
  // A screenshot run draws only the frame it keeps.
  int shotFrame =
      screenshot ? std::max(1, static_cast<int>(std::ceil(std::max(0.0f, o.screenshotAt) / kFixedFrameTime - 1e-4f)))
                 : -1;
  Renderer::set_drawing(!screenshot);
  int rc = 0, frames = 0;
  Clock::time_point last = Clock::now();
  Engine::SetFocus(true);
  while (!window.closing() && !Application::quitRequested()) {
    if (window.minimised() && !screenshot) {
      // Nothing moves while minimised: wait for the window to come back.
      window.Wait(100);
      last = Clock::now();
      continue;
    }
    window.Poll();
    if (window.closing()) break;
    Clock::time_point now = Clock::now();
    float dt = screenshot ? kFixedFrameTime : Seconds(now - last);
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
    window.Swap();
    // For start-up timing from outside (bench/start_time.sh): the wall clock,
    // comparable with the launcher's own.
    if (frames == 1 && Log::Verbose()) {
      const auto since = std::chrono::system_clock::now().time_since_epoch();
      const long long us = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
      char stamp[48];
      std::snprintf(stamp, sizeof stamp, "%lld.%06lld", us / 1000000, us % 1000000);
      Log::Info(std::string("First frame presented (wall clock ") + stamp + " s)");
    }
    if (afterFrame) afterFrame();
    if (o.maxFrames >= 0 && frames >= o.maxFrames) break;
    // Without vsync (Xvfb cannot set it) hold the target frame rate.
    int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
    float spent = Seconds(Clock::now() - now);
    float budget = 1.0f / static_cast<float>(fps);
    if (!window.vsync() && spent < budget) std::this_thread::sleep_for(std::chrono::duration<float>(budget - spent));
  }
  if (screenshot && frames < shotFrame) {
    Log::Error("Window: the run ended at frame " + std::to_string(frames) + ", before the picture's frame " +
               std::to_string(shotFrame) + "; no picture was written to " + o.screenshotPath);
    rc = 1;
  }
  Engine::Quit();
  Renderer::set_drawing(true);
  if (o.lastWindow)
    AudioDevice::CloseForExit();
  else
    AudioDevice::Close();
  window.Close();
  return rc;
}
