/*
 * Builds a joint hierarchy for a character from one table of measurements and writes poses onto
 * it. Build creates the joint objects and records their transforms and rest positions by joint
 * index; Apply then uses those records to set rotations and the hips' position, while BoneSegment
 * and BoneRadius scale the table to the height given to Build.
 */
#include "platform/anim/HumanoidRig.h"

#include <array>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace {
// Rows must follow the order of Joint, since the table is indexed by JointIndex, and a parent must
// come before its children, since Build looks up the parent's bone while creating the child.
struct JointSpec {
  Joint joint;
  Joint parent;     // Count: the character itself
  Vector3 offset;   // from the parent joint, at 1.8 m
  Vector3 segment;  // the bone drawn from the joint
  float radius;
  const char* name;
};

// A 1.8 m character; everything scales with the height.
const JointSpec kSpecs[kJointCount] = {
    {Joint::Hips, Joint::Count, {0, 0.95f, 0}, {0, 0.12f, 0}, 0.13f, "Hips"},
    {Joint::Spine, Joint::Hips, {0, 0.12f, 0}, {0, 0.2f, 0}, 0.12f, "Spine"},
    {Joint::Chest, Joint::Spine, {0, 0.2f, 0}, {0, 0.2f, 0}, 0.15f, "Chest"},
    {Joint::Neck, Joint::Chest, {0, 0.2f, 0}, {0, 0.08f, 0}, 0.05f, "Neck"},
    {Joint::Head, Joint::Neck, {0, 0.08f, 0}, {0, 0.24f, 0}, 0.11f, "Head"},
    {Joint::LeftUpperArm, Joint::Chest, {-0.2f, 0.16f, 0}, {0, -0.28f, 0}, 0.05f, "LeftUpperArm"},
    {Joint::LeftLowerArm, Joint::LeftUpperArm, {0, -0.28f, 0}, {0, -0.25f, 0}, 0.04f, "LeftLowerArm"},
    {Joint::LeftHand, Joint::LeftLowerArm, {0, -0.25f, 0}, {0, -0.09f, 0}, 0.04f, "LeftHand"},
    {Joint::RightUpperArm, Joint::Chest, {0.2f, 0.16f, 0}, {0, -0.28f, 0}, 0.05f, "RightUpperArm"},
    {Joint::RightLowerArm, Joint::RightUpperArm, {0, -0.28f, 0}, {0, -0.25f, 0}, 0.04f, "RightLowerArm"},
    {Joint::RightHand, Joint::RightLowerArm, {0, -0.25f, 0}, {0, -0.09f, 0}, 0.04f, "RightHand"},
    {Joint::LeftUpperLeg, Joint::Hips, {-0.1f, -0.04f, 0}, {0, -0.45f, 0}, 0.07f, "LeftUpperLeg"},
    {Joint::LeftLowerLeg, Joint::LeftUpperLeg, {0, -0.45f, 0}, {0, -0.46f, 0}, 0.055f, "LeftLowerLeg"},
    {Joint::RightUpperLeg, Joint::Hips, {0.1f, -0.04f, 0}, {0, -0.45f, 0}, 0.07f, "RightUpperLeg"},
    {Joint::RightLowerLeg, Joint::RightUpperLeg, {0, -0.45f, 0}, {0, -0.46f, 0}, 0.055f, "RightLowerLeg"},
};
}  // namespace

const char* HumanoidRig::JointName(Joint j) {
  std::size_t i = JointIndex(j);
  return i < kJointCount ? kSpecs[i].name : "?";
}

HumanoidRig* HumanoidRig::Build(GameObject* character, float height) {
  if (!character) {
    Log::Error("HumanoidRig::Build: no character object");
    return nullptr;
  }
  // Written as a negation so that NaN is caught too.
  if (!(height > 0.1f)) {
    Log::Warning("HumanoidRig::Build: height " + std::to_string(height) + " is too small; using 1.8 m");
    height = 1.8f;
  }
  auto* rig = character->AddComponent<HumanoidRig>();
  rig->height_ = height;
  // A 0.9 m character gets k = 0.5, which puts its hips at 0.475 m.
  float k = height / 1.8f;
  for (const JointSpec& s : kSpecs) {
    auto* go = GameObject::Create(s.name, character->scene());
    Transform* parent = s.parent == Joint::Count ? character->transform() : rig->bone(s.parent);
    go->transform()->SetParent(parent, false);
    go->transform()->set_localPosition(s.offset * k);
    rig->bones_[JointIndex(s.joint)] = go->transform();
    rig->rest_[JointIndex(s.joint)] = s.offset * k;
  }
  return rig;
}

Vector3 HumanoidRig::BoneSegment(Joint j) const {
  std::size_t i = JointIndex(j);
  return i < kJointCount ? kSpecs[i].segment * (height_ / 1.8f) : Vector3(0.0f);
}

float HumanoidRig::BoneRadius(Joint j) const {
  std::size_t i = JointIndex(j);
  return i < kJointCount ? kSpecs[i].radius * (height_ / 1.8f) : 0.0f;
}

void HumanoidRig::Apply(const Pose& pose) {
  // Each changed bone is written quietly, then every changed subtree is
  // marked moved once: a bone under another changed bone needs no mark of its own.
  std::array<Transform*, kJointCount> changed{};
  for (std::size_t i = 0; i < kJointCount; ++i) {
    Transform* t = bones_[i].get();
    if (!t) continue;
    // An unchanged bone is left alone, so a still pose causes no marks.
    if (t->localRotation() != pose.rotations[i]) {
      t->SetLocalRotationQuietly(pose.rotations[i]);
      changed[i] = t;
    }
  }
  if (Transform* hips = bones_[0].get()) {
    // The offset counts from rest, not from the last frame, so repeated calls do not add up: at
    // 1.8 m, an offset of -0.1 in y puts the hips at 0.85.
    Vector3 p = rest_[0] + pose.hipsOffset;
    if (hips->localPosition() != p) {
      hips->SetLocalPositionQuietly(p);
      changed[0] = hips;
    }
  }
  for (std::size_t i = 0; i < kJointCount; ++i) {
    Transform* t = changed[i];
    if (!t) continue;
    bool covered = false;
    // Climbs the table's parents to find a changed bone above. If Chest and LeftHand changed, the
    // hand passes both arm joints, meets the chest and is covered.
    for (Joint up = kSpecs[i].parent; up != Joint::Count && !covered; up = kSpecs[JointIndex(up)].parent) {
      Transform* above = changed[JointIndex(up)];
      // Asks the real hierarchy too: a bone moved out from under that ancestor needs its own mark.
      covered = above && (t->parent() == above || t->IsChildOf(above));
    }
    if (!covered) t->MarkMoved();
  }
}
