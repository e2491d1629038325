/*
 * Builds tweens out of two callbacks and hands them to TweenManager, which runs them. The begin
 * callback records the start value when the tween starts, and apply turns an eased progress into a
 * value and writes it. The transform functions are thin calls to Property or Punch, which take the
 * getter and setter as function pointers; To, FromTo and Delay build their tweens directly. Bad
 * arguments are logged and give an empty handle, and nothing is added.
 */
#include "platform/tween/Tweens.h"

#include <cmath>
#include <memory>

#include "platform/core/Log.h"
#include "platform/tween/TweenManager.h"

namespace {
// Returns b itself at 1, because a + (b - a) can miss b by a rounding error. Other values are not
// clamped, so an overshooting ease passes the end: from 0 to 10 at 1.5 gives 15.
float Lerp(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return t == 1.0f ? b : a + (b - a) * t; }

// Only builds the tween; it does not run until passed to TweenManager::Add. A negative or NaN
// duration fails the comparison and becomes 0, so the tween completes in the first update past its
// delay.
std::shared_ptr<Tween> Make(float duration, Object* target) {
  auto tw = std::make_shared<Tween>();
  tw->duration = duration > 0.0f ? duration : 0.0f;
  if (target) {
    // TweenManager::Kill compares targetId and skips tweens without hasTarget, so these fields
    // must be set together.
    tw->target = target;
    tw->targetId = target;
    tw->hasTarget = true;
  }
  return tw;
}

bool Check(const void* p, const char* what) {
  if (p) return true;
  Log::Error(std::string("Tweens: ") + what + " without a target; nothing animated");
  return false;
}

// A tween of one float component of a transform property: `get` reads the
// property, `set` writes it, `axis` picks the component (or -1 for all three).
TweenHandle Property(Transform* t, const char* what, int axis, const Vector3& to, float duration,
                     Vector3 (*get)(const Transform&), void (*set)(Transform&, const Vector3&)) {
  if (!Check(t, what)) return {};
  auto tw = Make(duration, t);
  // Shared between the two lambdas: begin writes it and apply reads it. A plain Vector3 captured
  // by value would give each lambda its own copy, and apply would never see the start value.
  auto from = std::make_shared<Vector3>();
  Ref<Transform> ref(t);
  tw->begin = [ref, from, get] {
    if (ref) *from = get(*ref);
  };
  tw->apply = [ref, from, axis, to, get, set](float e) {
    if (!ref) return;
    // Read afresh each frame, so that a single-axis tween keeps whatever the other two components
    // are now. MoveX and MoveY can thus run together on one transform, while with axis -1 all
    // three components are overwritten.
    Vector3 v = get(*ref);
    if (axis < 0)
      v = Lerp(*from, to, e);
    else
      v[axis] = Lerp((*from)[axis], to[axis], e);
    set(*ref, v);
  };
  return TweenManager::Add(tw);
}

// Free functions, so that they fit the pointer parameters of Property and Punch, and one body
// serves world position, local position and scale.
Vector3 GetPosition(const Transform& t) { return t.position(); }
void SetPosition(Transform& t, const Vector3& v) { t.set_position(v); }
Vector3 GetLocalPosition(const Transform& t) { return t.localPosition(); }
void SetLocalPosition(Transform& t, const Vector3& v) { t.set_localPosition(v); }
Vector3 GetScale(const Transform& t) { return t.localScale(); }
void SetScale(Transform& t, const Vector3& v) { t.set_localScale(v); }

TweenHandle Punch(Transform* t, const char* what, const Vector3& punch, float duration, int vibrato, float elasticity,
                  Vector3 (*get)(const Transform&), void (*set)(Transform&, const Vector3&)) {
  if (!Check(t, what)) return {};
  auto tw = Make(duration, t);
  auto from = std::make_shared<Vector3>();
  Ref<Transform> ref(t);
  // With 0 swings the sine in PunchCurve would stay at 0 and nothing would move, so at least one
  // is forced.
  vibrato = vibrato < 1 ? 1 : vibrato;
  elasticity = Mathf::Clamp01(elasticity);
  tw->begin = [ref, from, get] {
    if (ref) *from = get(*ref);
  };
  // Each frame writes all three components from the stored start value, not from the current one.
  // Offsets therefore do not pile up, but of two punches on the same property the one written last
  // in a frame wins.
  tw->apply = [ref, from, punch, vibrato, elasticity, set](float e) {
    if (!ref) return;
    if (e >= 1.0f)
      set(*ref, *from);
    else
      set(*ref, *from + punch * Tweens::PunchCurve(e, vibrato, elasticity));
  };
  return TweenManager::Add(tw);
}
}  // namespace

// Property reads only the component that the axis picks, so the zeros here and in the other
// single-axis functions are fillers and never reach the transform.
TweenHandle Tweens::MoveX(Transform* t, float to, float d) {
  return Property(t, "MoveX", 0, {to, 0, 0}, d, GetPosition, SetPosition);
}
TweenHandle Tweens::MoveY(Transform* t, float to, float d) {
  return Property(t, "MoveY", 1, {0, to, 0}, d, GetPosition, SetPosition);
}
TweenHandle Tweens::MoveZ(Transform* t, float to, float d) {
  return Property(t, "MoveZ", 2, {0, 0, to}, d, GetPosition, SetPosition);
}
TweenHandle Tweens::Move(Transform* t, const Vector3& to, float d) {
  return Property(t, "Move", -1, to, d, GetPosition, SetPosition);
}
TweenHandle Tweens::LocalMoveX(Transform* t, float to, float d) {
  return Property(t, "LocalMoveX", 0, {to, 0, 0}, d, GetLocalPosition, SetLocalPosition);
}
TweenHandle Tweens::LocalMoveY(Transform* t, float to, float d) {
  return Property(t, "LocalMoveY", 1, {0, to, 0}, d, GetLocalPosition, SetLocalPosition);
}
TweenHandle Tweens::LocalMoveZ(Transform* t, float to, float d) {
  return Property(t, "LocalMoveZ", 2, {0, 0, to}, d, GetLocalPosition, SetLocalPosition);
}
TweenHandle Tweens::LocalMove(Transform* t, const Vector3& to, float d) {
  return Property(t, "LocalMove", -1, to, d, GetLocalPosition, SetLocalPosition);
}

TweenHandle Tweens::Scale(Transform* t, const Vector3& to, float d) {
  return Property(t, "Scale", -1, to, d, GetScale, SetScale);
}
TweenHandle Tweens::Scale(Transform* t, float to, float d) { return Scale(t, Vector3(to), d); }
TweenHandle Tweens::ScaleX(Transform* t, float to, float d) {
  return Property(t, "ScaleX", 0, {to, 0, 0}, d, GetScale, SetScale);
}
TweenHandle Tweens::ScaleY(Transform* t, float to, float d) {
  return Property(t, "ScaleY", 1, {0, to, 0}, d, GetScale, SetScale);
}
TweenHandle Tweens::ScaleZ(Transform* t, float to, float d) {
  return Property(t, "ScaleZ", 2, {0, 0, to}, d, GetScale, SetScale);
}

TweenHandle Tweens::PunchScale(Transform* t, const Vector3& punch, float d, int vibrato, float elasticity) {
  return Punch(t, "PunchScale", punch, d, vibrato, elasticity, GetScale, SetScale);
}
// Works on the local position, so the object still follows a moving parent during the punch.
TweenHandle Tweens::PunchPosition(Transform* t, const Vector3& punch, float d, int vibrato, float elasticity) {
  return Punch(t, "PunchPosition", punch, d, vibrato, elasticity, GetLocalPosition, SetLocalPosition);
}

float Tweens::PunchCurve(float t, int vibrato, float elasticity) {
  // An ease may go outside 0..1, where the envelope would grow above 1 or turn negative; the
  // offset is held at 0 there.
  if (t <= 0.0f || t >= 1.0f) return 0.0f;
  // `vibrato` full swings under a linearly dying envelope; the swings back past
  // the start are scaled by the elasticity.
  float s = std::sin(2.0f * Mathf::PI * static_cast<float>(vibrato) * t);
  // With vibrato 1 and elasticity 0.5, t = 0.25 gives a sine of 1 and an offset of 0.75; t = 0.75
  // gives -1, halved to -0.5 and then damped to -0.125.
  if (s < 0.0f) s *= elasticity;
  return (1.0f - t) * s;
}

TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float d,
                       Object* target) {
  // Calling an empty std::function throws, so it is turned away here and not in the middle of a
  // later frame.
  if (!getter || !setter) {
    Log::Error("Tweens: To without a getter or setter; nothing animated");
    return {};
  }
  auto tw = Make(d, target);
  auto from = std::make_shared<float>(0.0f);
  // The getter runs when the tween starts, not here, so both functions and whatever they capture
  // must stay valid until the tween ends. Passing a target ends the tween along with that object.
  tw->begin = [getter, from] { *from = getter(); };
  tw->apply = [setter, from, to](float e) { setter(Lerp(*from, to, e)); };
  return TweenManager::Add(tw);
}

TweenHandle Tweens::FromTo(float from, float to, float d, std::function<void(float)> setter, Object* target) {
  if (!setter) {
    Log::Error("Tweens: FromTo without a setter; nothing animated");
    return {};
  }
  // No begin callback: the start value is fixed by the caller, so a change made during the delay
  // has no effect on it.
  auto tw = Make(d, target);
  tw->apply = [setter, from, to](float e) { setter(Lerp(from, to, e)); };
  return TweenManager::Add(tw);
}

// Has neither begin nor apply. Update skips the missing apply and calls Complete when the time is
// up.
TweenHandle Tweens::Delay(float d, Object* target) { return TweenManager::Add(Make(d, target)); }

int Tweens::Kill(Object* target, bool complete) { return TweenManager::Kill(target, complete); }
