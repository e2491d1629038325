#pragma once
#include <cstdint>
#include <functional>

// The frame loop. One frame:
//   input → fixed steps (FixedUpdate → physics step → contacts) → Update →
//   timed sequences → tweens → LateUpdate → camera brain → render →
//   deferred destroys and scene loads.
// Systems outside the core (physics, tweens, cameras, rendering) hook in by stage.
class Engine {
 public:
  enum class Stage { Input, FixedStep, Tweens, CameraBrain, Render, EndOfFrame, SceneUnload };
  using Hook = std::function<void()>;
  using HookId = std::uint64_t;

  static HookId AddHook(Stage stage, Hook hook, int order = 0);
  static void RemoveHook(HookId id);

  // Runs one frame of `unscaledDelta` seconds of real time.
  static void Tick(float unscaledDelta);
  // Focus and quit, forwarded to the application services and the scene.
  static void SetFocus(bool hasFocus);
  static void Quit();
};
