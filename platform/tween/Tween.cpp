/*
 * Moves a tween through start, completion and kill, and lets handles change it through weak
 * references. Once `killed` is set, Kill and OnComplete do nothing, which keeps completion from
 * running twice.
 */
#include "platform/tween/Tween.h"

#include <utility>

void Tween::Start() {
  if (started) return;
  started = true;
  if (begin) begin();
}

void Tween::Complete() {
  // A tween completed during its delay has not run `begin` yet, and `apply` may rely on the values
  // it captures.
  Start();
  if (apply) apply(1.0f);
  killed = true;
  // Moved out first: the callback may start new tweens or kill this one again.
  auto callback = std::move(onComplete);
  onComplete = nullptr;
  if (callback) callback();
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (auto t = tween_.lock(); t && !t->killed) t->onComplete = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto t = tween_.lock()) t->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto t = tween_.lock(); t && !t->started) t->delay = seconds > 0.0f ? seconds : 0.0f;
  return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
  if (auto t = tween_.lock()) t->ignoreTimeScale = ignore;
  return *this;
}

TweenHandle& TweenHandle::SetTarget(Object* object) {
  if (auto t = tween_.lock()) {
    t->target = object;
    t->targetId = object;
    // Tells a tween that never had a target from one whose target is gone; `target` is empty in
    // both cases.
    t->hasTarget = object != nullptr;
  }
  return *this;
}

void TweenHandle::Kill(bool complete) {
  auto t = tween_.lock();
  if (!t || t->killed) return;
  // With the target gone, the end state and callback are skipped.
  if (complete && t->targetAlive())
    t->Complete();
  else
    t->killed = true;
}

bool TweenHandle::IsActive() const {
  auto t = tween_.lock();
  return t && !t->killed && t->targetAlive();
}
