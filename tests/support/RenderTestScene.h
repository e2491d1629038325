#pragma once

// "RenderTest": a small court that shows every kind of thing the renderer and
// the widgets draw (lit meshes, sky, particles, a path line, a net, a panel
// with a label, a slider, a button and a toggle). Used for screenshots, the
// window test and the frame benchmark.
class RenderTestScene {
 public:
  static constexpr const char* kName = "RenderTest";
  // Registers the scene once (later calls do nothing).
  static void Register();
  // Presses of the panel's button since the scene was built.
  static int clicks();
};
