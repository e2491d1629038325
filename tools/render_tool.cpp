// Opens a scene in a window (or offscreen) for pictures and window checks:
//   backspin_render_tool --scene RenderTest --screenshot out.png --at 1
//   backspin_render_tool --scene RenderTest --exit-after-clicks 1   (under Xvfb)
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "platform/app/Runtime.h"
#include "platform/app/WindowedRun.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "support/RenderTestScene.h"

// Turns the command line into window options, starts the runtime, loads the scene and hands over
// to the window loop, whose result becomes the exit code. A bad size or an unknown scene returns
// 2.
int main(int argc, char** argv) {
  std::string scene = RenderTestScene::kName, screenshot, size = "540x960";
  float at = 1.0f;
  // Negative means not given; the click check at the end is active just for values above 0.
  int frames = -1, exitAfterClicks = -1;
  bool offscreen = false, verbose = false;
  CLI::App cli{"Backspin render tool: scenes in a window or to a PNG"};
  cli.add_option("--scene", scene, "Scene to open");
  cli.add_option("--screenshot", screenshot, "Write the frame at --at seconds to this PNG and exit");
  cli.add_option("--at", at, "Seconds into the run for --screenshot");
  cli.add_option("--size", size, "Window size WxH");
  cli.add_option("--frames", frames, "Stop after N frames");
  cli.add_option("--exit-after-clicks", exitAfterClicks, "Stop once the test scene's button was clicked N times");
  cli.add_flag("--offscreen", offscreen, "Render without showing a window");
  cli.add_flag("--verbose", verbose, "Print development log lines");
  CLI11_PARSE(cli, argc, argv);
  Log::SetVerbose(verbose);

  WindowOptions o;
  // Both numbers must be read and be positive: "540" fills just the width and is refused, as is
  // "0x960".
  if (std::sscanf(size.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0) {
    std::fprintf(stderr, "backspin_render_tool: --size wants WxH, got %s\n", size.c_str());
    return 2;
  }
  o.screenshotPath = screenshot;
  o.screenshotAt = at;
  o.maxFrames = frames;
  o.offscreen = offscreen;
  o.audio = false;

  Runtime::Init();
  // Registered before the load, so that the default scene name can be found.
  RenderTestScene::Register();
  if (!SceneManager::LoadSceneNow(scene)) {
    std::fprintf(stderr, "backspin_render_tool: no scene named %s\n", scene.c_str());
    return 2;
  }
  // The click count is raised by the test scene's button alone, so with another scene this
  // condition is not met and the run ends some other way.
  return RunWindowed(o, [exitAfterClicks] {
    if (exitAfterClicks > 0 && RenderTestScene::clicks() >= exitAfterClicks) Application::Quit();
  });
}
