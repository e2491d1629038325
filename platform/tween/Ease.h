#pragma once

// Easing curves: progress 0..1 in, eased progress out (0 at 0, 1 at 1; the
// Back and Elastic curves overshoot in between).
enum class Ease {
  Linear,
  InQuad,
  OutQuad,  // the default of every tween
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  OutElastic,
};

namespace Easing {
float Evaluate(Ease ease, float t);
}
