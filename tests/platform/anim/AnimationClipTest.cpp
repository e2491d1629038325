// Sampling a clip gives the same bits as blending its two neighbouring keys.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/anim/AnimationClip.h"

namespace {
bool SameBits(const Pose& a, const Pose& b) {
  for (std::size_t i = 0; i < kJointCount; ++i)
    if (std::memcmp(&a.rotations[i], &b.rotations[i], sizeof(Quaternion)) != 0) return false;
  return std::memcmp(&a.hipsOffset, &b.hipsOffset, sizeof(Vector3)) == 0;
}

Pose Turned(float degrees, const Vector3& axis, float hips) {
  Pose p;
  for (std::size_t i = 0; i < kJointCount; ++i)
    p.rotations[i] = Quat::AngleAxis(degrees * static_cast<float>(i + 1) / kJointCount, axis);
  p.hipsOffset = {0, hips, 0};
  return p;
}
}  // namespace

TEST(AnimationClip, SamplesMatchABlendOfTheirKeysBitForBit) {
  // Joints far apart, the long way round (a negated dot), nearly the same
  // (the plain lerp) and identical, between keys and across a loop's end.
  Pose far = Turned(170.0f, Vec3::up, 0.1f);
  Pose flipped = far;
  for (auto& q : flipped.rotations) q = -Quat::AngleAxis(20.0f, Vec3::right) * q;
  Pose near = far;
  near.rotations[3] = glm::normalize(near.rotations[3] + Quaternion(0, 1e-5f, 0, 0));
  const struct {
    Pose b;
    bool loop;
  } cases[] = {{Pose(), true}, {flipped, false}, {near, true}, {far, false}};
  for (const auto& c : cases) {
    AnimationClip clip(1, "c", 1.0f, c.loop);
    clip.AddKey(0.2f, far);
    clip.AddKey(0.7f, c.b);
    for (float t : {0.21f, 0.33f, 0.5f, 0.69f}) {
      float u = (t - 0.2f) / 0.5f;
      EXPECT_TRUE(SameBits(clip.Sample(t), Pose::Blend(far, c.b, Mathf::SmoothStep(0, 1, u)))) << t;
    }
    if (c.loop) {  // from the last key round to the first
      float u = (0.95f - 0.7f) / 0.5f;
      EXPECT_TRUE(SameBits(clip.Sample(0.95f), Pose::Blend(c.b, far, Mathf::SmoothStep(0, 1, u))));
    } else {
      EXPECT_TRUE(SameBits(clip.Sample(0.95f), c.b));
    }
  }
}
