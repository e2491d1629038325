#include "platform/render/SkySun.h"

#include <algorithm>
#include <cmath>

float SkySun::GlowCosine(const Color& sunColor, float exposure) {
  // The glow is sun * 0.18 s^12 (s the cosine), the disc sun * 4 exp2(-1298 (1 - s)),
  // which at the cosines found here is below 1e-100.
  const float k = std::max({sunColor.r, sunColor.g, sunColor.b}) * exposure;
  if (!(k > 0.0f)) return 1.0f;
  const float level = 0.25f / 255.0f;
  return std::min(1.0f, std::pow(level / (0.18f * k), 1.0f / 12.0f));
}

bool SkySun::Reaches(const Matrix4x4& skyInverse, const Vector3& toSun, float cosine) {
  if (cosine >= 1.0f) return false;
  const float len = glm::length(toSun);
  if (!(len > 0.0f)) return false;
  const Vector3 sun = toSun / len;
  Vector3 corner[4];
  const float xs[4] = {-1, 1, 1, -1}, ys[4] = {-1, -1, 1, 1};
  for (int i = 0; i < 4; ++i) {
    const Vector4 r = skyInverse * Vector4(xs[i], ys[i], 1.0f, 1.0f);
    const Vector3 d = Vector3(r) / r.w;
    const float l = glm::length(d);
    if (!(l > 0.0f) || !std::isfinite(l)) return true;  // no usable view: keep the sun
    corner[i] = d / l;
  }
  // Inside the view's pyramid: on the same side of each of its four faces,
  // and in front (the opposite pyramid is on the same sides too).
  int positive = 0, negative = 0;
  for (int i = 0; i < 4; ++i) {
    const float side = glm::dot(glm::cross(corner[i], corner[(i + 1) % 4]), sun);
    (side >= 0.0f ? positive : negative)++;
  }
  const bool ahead = glm::dot(corner[0] + corner[1] + corner[2] + corner[3], sun) > 0.0f;
  if (ahead && (positive == 4 || negative == 4)) return true;
  // Outside: the nearest ray is on an edge, the arc from one corner to the next.
  float best = -1.0f;
  for (int i = 0; i < 4; ++i) {
    const Vector3 a = corner[i], b = corner[(i + 1) % 4];
    best = std::max({best, glm::dot(a, sun), glm::dot(b, sun)});
    Vector3 n = glm::cross(a, b);
    const float nl = glm::length(n);
    if (!(nl > 1e-6f)) continue;
    n /= nl;
    Vector3 p = sun - n * glm::dot(sun, n);  // the sun's nearest point on the arc's circle
    const float pl = glm::length(p);
    if (!(pl > 1e-6f)) continue;
    p /= pl;
    if (glm::dot(glm::cross(a, p), n) >= 0.0f && glm::dot(glm::cross(p, b), n) >= 0.0f)
      best = std::max(best, glm::dot(p, sun));
  }
  return best > cosine;
}
