#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/SkySun.h"

namespace {
// The sky's inverse for a camera at the origin looking along `forward`, as the
// renderer makes it (left-handed, the view's rotation only).
Matrix4x4 SkyInverse(const Vector3& forward, float fovDegrees = 60.0f, float aspect = 540.0f / 960.0f) {
  const Matrix4x4 view = glm::lookAtLH(Vector3(0.0f), forward, Vector3(0, 1, 0));
  const Matrix4x4 proj = glm::perspectiveLH_NO(glm::radians(fovDegrees), aspect, 0.1f, 500.0f);
  return glm::inverse(proj * view);
}

// The largest cosine between the sun and a view ray, over a fine grid of the screen.
float NearestOnScreen(const Matrix4x4& skyInverse, const Vector3& sun) {
  float best = -1.0f;
  for (int y = 0; y <= 96; ++y)
    for (int x = 0; x <= 54; ++x) {
      const Vector4 r = skyInverse * Vector4(x / 27.0f - 1.0f, y / 48.0f - 1.0f, 1.0f, 1.0f);
      best = std::max(best, glm::dot(glm::normalize(Vector3(r) / r.w), sun));
    }
  return best;
}
}  // namespace

TEST(SkySun, GlowCosineIsWhereTheGlowFallsUnderAQuarterLevel) {
  for (float k : {0.5f, 1.0f, 1.6f, 3.0f}) {
    const float s = SkySun::GlowCosine({k, k * 0.9f, k * 0.8f, 1.0f}, 1.0f);
    EXPECT_NEAR(0.18f * std::pow(s, 12.0f) * k * 255.0f, 0.25f, 1e-3f) << k;
    EXPECT_LT(std::exp2(-1298.4f * (1.0f - s)) * 4.0f * k * 255.0f, 1e-6f) << k;
  }
  // A black sun or no exposure adds nothing anywhere.
  EXPECT_EQ(SkySun::GlowCosine(Color::Black(), 1.0f), 1.0f);
  EXPECT_EQ(SkySun::GlowCosine(Color::White(), 0.0f), 1.0f);
  EXPECT_FALSE(SkySun::Reaches(SkyInverse({0, 0, 1}), {0, 0, 1}, 1.0f));
}

TEST(SkySun, ReachesAgreesWithTheScreensNearestRay) {
  const float cosine = SkySun::GlowCosine(Color::White(), 1.0f);
  const Vector3 forwards[] = {{0, 0, 1}, {0.3f, -0.25f, 1.0f}, {-1.0f, 0.1f, 0.2f}};
  int reached = 0, missed = 0;
  for (const Vector3& forward : forwards) {
    const Matrix4x4 inverse = SkyInverse(glm::normalize(forward));
    for (int i = 0; i < 24; ++i)
      for (int j = -5; j <= 5; ++j) {
        const float yaw = glm::radians(15.0f * static_cast<float>(i)),
                    pitch = glm::radians(16.0f * static_cast<float>(j));
        const Vector3 sun{std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)};
        const float nearest = NearestOnScreen(inverse, sun);
        if (std::fabs(nearest - cosine) < 2e-3f) continue;  // the grid's own error
        const bool reaches = SkySun::Reaches(inverse, sun, cosine);
        EXPECT_EQ(reaches, nearest > cosine) << "forward " << forward.x << "," << forward.y << "," << forward.z
                                             << " sun " << sun.x << "," << sun.y << "," << sun.z;
        (reaches ? reached : missed)++;
      }
  }
  // Both answers were met.
  EXPECT_GT(reached, 20);
  EXPECT_GT(missed, 20);
}

TEST(SkySun, AnUnusableViewKeepsTheSun) {
  EXPECT_TRUE(SkySun::Reaches(Matrix4x4(0.0f), {0, 0, 1}, 0.5f));
  EXPECT_FALSE(SkySun::Reaches(SkyInverse({0, 0, 1}), {0, 0, 0}, 0.5f));
}
