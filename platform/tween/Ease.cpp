/*
 * Computes eased progress as pure functions of the curve and t, with no state. Evaluate settles
 * both ends before choosing a formula, so the formulas only see values strictly between 0 and 1.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;

// Four parabolas of equal steepness that meet at height 1, at t = 1/2.75, 2/2.75 and 2.5/2.75. The
// added constants are the low points between hits: 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

float Easing::Evaluate(Ease ease, float t) {
  // The ends are exact whatever the curve's arithmetic gives there.
  if (t <= 0.0f) return 0.0f;
  // OutElastic needs this: its formula gives about 1.0005 at t = 1.
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(kPi * t));
    case Ease::InBack:
      return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
      float u = t - 1.0f;
      return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
    }
    case Ease::InOutBack: {
      constexpr float c = kBack * 1.525f;
      // Both halves give 0.5 at t = 0.5, so the curve has no jump.
      if (t < 0.5f) return 2.0f * t * t * ((c + 1.0f) * 2.0f * t - c);
      float u = 2.0f * t - 2.0f;
      return 0.5f * (u * u * ((c + 1.0f) * u + c) + 2.0f);
    }
    case Ease::InBounce:
      // OutBounce turned around in time and height.
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::OutElastic:
      return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
  }
  // Reached only by a value outside the enum, which then moves linearly.
  return t;
}
