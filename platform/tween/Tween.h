#pragma once
#include <functional>
#include <memory>

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

// One running tween. Made by the Tweens functions, owned by the TweenManager and
// reached through TweenHandle; game code never holds one directly.
struct Tween {
  float duration = 0.0f;
  float delay = 0.0f;
  float elapsed = 0.0f;
  Ease ease = Ease::OutQuad;
  bool ignoreTimeScale = false;

  // The object it animates: the tween stops silently once that object is gone.
  Ref<Object> target;
  const Object* targetId = nullptr;
  bool hasTarget = false;

  std::function<void()> begin;       // captures start values after the delay
  std::function<void(float)> apply;  // eased progress; exactly 1 at the end
  std::function<void()> onComplete;

  bool started = false;
  bool killed = false;

  bool targetAlive() const { return !hasTarget || target; }
  void Start();
  // Puts the end state in place and calls the completion callback.
  void Complete();
};

// A weak handle to a tween: every call on a finished or killed tween does nothing.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<Tween> tween) : tween_(tween) {}

  // Called once, on the main thread in the tween stage, when the tween ends
  // normally (or is killed with complete = true). Not called when its target
  // is destroyed or it is killed without completing.
  TweenHandle& OnComplete(std::function<void()> callback);
  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetDelay(float seconds);
  // Advance in real time instead of game time (pause screens).
  TweenHandle& SetIgnoreTimeScale(bool ignore = true);
  // Ties the tween to an object: it stops when the object is destroyed and
  // Tweens::Kill(object) finds it. Movement tweens are tied to their transform.
  TweenHandle& SetTarget(Object* object);

  // Stops the tween; with `complete` the end state is set and OnComplete runs.
  void Kill(bool complete = false);
  bool IsActive() const;

 private:
  std::weak_ptr<Tween> tween_;
};
