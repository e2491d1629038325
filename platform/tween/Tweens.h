#pragma once
#include <functional>

#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/tween/Tween.h"

// The tweening functions. Each starts a tween at once (from the value the
// property has when the tween starts, after its delay) and returns its handle:
//   Tweens::MoveY(t, 2.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
// Default ease: OutQuad. Durations are seconds of game time. A null transform
// or empty function is logged and gives an inactive handle.
class Tweens {
 public:
  // World position along one axis, or all three.
  static TweenHandle MoveX(Transform* t, float to, float duration);
  static TweenHandle MoveY(Transform* t, float to, float duration);
  static TweenHandle MoveZ(Transform* t, float to, float duration);
  static TweenHandle Move(Transform* t, const Vector3& to, float duration);
  // Local position.
  static TweenHandle LocalMoveX(Transform* t, float to, float duration);
  static TweenHandle LocalMoveY(Transform* t, float to, float duration);
  static TweenHandle LocalMoveZ(Transform* t, float to, float duration);
  static TweenHandle LocalMove(Transform* t, const Vector3& to, float duration);

  // Local scale.
  static TweenHandle Scale(Transform* t, const Vector3& to, float duration);
  static TweenHandle Scale(Transform* t, float to, float duration);
  static TweenHandle ScaleX(Transform* t, float to, float duration);
  static TweenHandle ScaleY(Transform* t, float to, float duration);
  static TweenHandle ScaleZ(Transform* t, float to, float duration);

  // Shakes the local scale around its start value: out by `punch`, back past the
  // start by `elasticity` (0..1) of the swing, `vibrato` oscillations, dying
  // away to end exactly on the start value.
  static TweenHandle PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                                float elasticity = 1.0f);
  static TweenHandle PunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                                   float elasticity = 1.0f);

  // Any float (fill amounts, alphas): from getter() at the start to `to`.
  // Tie it to the owning object with SetTarget (or pass `target`) so that it
  // stops with it.
  static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
                        Object* target = nullptr);
  static TweenHandle FromTo(float from, float to, float duration, std::function<void(float)> setter,
                            Object* target = nullptr);

  // A tween that only waits, for a callback after `duration`.
  static TweenHandle Delay(float duration, Object* target = nullptr);

  // Kills every tween tied to `target` (a transform for the movement tweens).
  static int Kill(Object* target, bool complete = false);

  // The offset of a punch at eased progress `t` (0..1), as a fraction of the punch.
  static float PunchCurve(float t, int vibrato, float elasticity);
};
