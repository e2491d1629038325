#pragma once
#include <array>

#include "platform/anim/Pose.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// The characters' low-poly skeleton: one child object per joint under the
// character, in rest pose standing on the character's origin (arms hanging,
// facing +z). The renderer draws each bone as a box or capsule from its
// joint along `BoneSegment`. The Animator poses it every frame.
class HumanoidRig : public ComponentT<HumanoidRig> {
 public:
  // Builds the joint objects under `character` for a character `height` tall
  // (1.8 m by default) and adds the rig component.
  static HumanoidRig* Build(GameObject* character, float height = 1.8f);

  Transform* bone(Joint j) const { return bones_[JointIndex(j)].get(); }
  // The bone's extent from its joint, in the joint's frame, and its thickness.
  Vector3 BoneSegment(Joint j) const;
  float BoneRadius(Joint j) const;
  float height() const { return height_; }

  // Sets every joint's local rotation, and the hips' offset, from `pose`.
  void Apply(const Pose& pose);

  static const char* JointName(Joint j);

 private:
  std::array<Ref<Transform>, kJointCount> bones_;
  std::array<Vector3, kJointCount> rest_{};
  float height_ = 1.8f;
};
