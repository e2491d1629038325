#pragma once
#include <array>
#include <cstddef>

#include "platform/math/Math.h"

// The joints of the characters' low-poly rig, parents before children.
enum class Joint {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  RightUpperLeg,
  RightLowerLeg,
  Count
};
inline constexpr std::size_t kJointCount = static_cast<std::size_t>(Joint::Count);
inline constexpr std::size_t JointIndex(Joint j) { return static_cast<std::size_t>(j); }

// Local rotations of every joint relative to the rest pose (arms hanging, legs
// straight) and the hips' offset from their rest position.
struct Pose {
  std::array<Quaternion, kJointCount> rotations;
  Vector3 hipsOffset{0, 0, 0};

  Pose() { rotations.fill(Quaternion(1, 0, 0, 0)); }
  Quaternion& operator[](Joint j) { return rotations[JointIndex(j)]; }
  const Quaternion& operator[](Joint j) const { return rotations[JointIndex(j)]; }

  // `a` moved toward `b` by t (0..1).
  static Pose Blend(const Pose& a, const Pose& b, float t) {
    Pose out;
    for (std::size_t i = 0; i < kJointCount; ++i) out.rotations[i] = glm::slerp(a.rotations[i], b.rotations[i], t);
    out.hipsOffset = a.hipsOffset + (b.hipsOffset - a.hipsOffset) * t;
    return out;
  }
};
