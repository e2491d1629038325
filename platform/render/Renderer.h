#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/FrameData.h"

// Draws the active scene: every enabled camera (by depth) with its meshes,
// sky, particles, lines and nets, then the canvases on top. The frame is built
// on the CPU first (BuildFrame: culling, sorting, particle and widget quads)
// and then submitted to GL. Without a GL context (headless runs) nothing is
// drawn and nothing is built: components work as usual.
class Renderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int triangles = 0;
    int culled = 0;
    int uiQuads = 0;
  };

  // With the window's context current: loads GL and builds the GPU state.
  static bool Init(void* (*getProc)(const char*));
  static void Shutdown();
  static bool ready();
  // The render and cleanup hooks of the frame loop.
  static void InstallHooks();

  // Whatever draws on top of the 3D view (the UI) fills the frame's 2D list
  // through this; the renderer knows no widget. Wiring: set once.
  using OverlaySource = std::function<void(UIDrawList&)>;
  static void SetOverlaySource(OverlaySource source);
  // When off, the render stage skips drawing (frames before a screenshot).
  static void set_drawing(bool on);
  // Fraction of the window's size the 3D pass is drawn at (1 = full size).
  static void set_renderScale(float scale);
  static float renderScale();
  // True when the GL driver rasterises in software (no GPU).
  static bool softwareRenderer();
  // Small moving meshes drawn grouped (on by default); off draws each by a
  // call of its own, for comparison.
  static void set_grouping(bool on);
  static bool drawing();

  // Builds and submits a frame to the current framebuffer (Screen size).
  static void RenderFrame();
  // The CPU half alone (benchmarks, tests): fills `out` from the scene.
  static void BuildFrame(FrameData& out);
  static void Submit(const FrameData& frame);
  static const Stats& stats();

  // The framebuffer's pixels, RGBA, top row first.
  static bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
  static bool SaveScreenshot(const std::string& pngPath);

  // How far (metres) from the camera shadows are drawn.
  static float shadowDistance;
};
