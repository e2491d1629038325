#pragma once
#include <memory>

#include "platform/tween/Tween.h"

// Runs every tween once a frame in the engine's tween stage (after Update and
// the timed sequences), in game time unless a tween ignores the time scale.
class TweenManager {
 public:
  // Hooks the manager into the frame loop; called once by the runtime.
  static void Install();

  // One frame. Tweens made during it (by completion callbacks) start next frame.
  static void Update(float deltaTime, float unscaledDeltaTime);

  static TweenHandle Add(std::shared_ptr<Tween> tween);
  // Kills every tween tied to `target`; returns how many.
  static int Kill(const Object* target, bool complete = false);
  static void KillAll(bool complete = false);
  static int activeCount();
};
