#pragma once
#include "platform/math/Math.h"

// Whether the sky's sun (its disc and glow) can show on screen, so that a
// view it cannot reach is drawn by the sky program without it.
namespace SkySun {
// The cosine of the angle from the sun beyond which its glow, at this colour
// and exposure, adds under a quarter of an 8-bit level (1 when it adds none
// anywhere).
float GlowCosine(const Color& sunColor, float exposure);
// Whether a view ray of the screen comes closer to `toSun` than the angle of
// cosine `cosine`. `skyInverse` takes the screen's corners (x, y in -1..1, at
// the far plane) to view rays, as the sky program does.
bool Reaches(const Matrix4x4& skyInverse, const Vector3& toSun, float cosine);
}  // namespace SkySun
