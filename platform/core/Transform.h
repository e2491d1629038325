#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

// Position, rotation and scale of a game object, relative to its parent.
class Transform : public ComponentT<Transform, Component> {
 public:
  Transform() = default;
  Transform(const Transform& other);
  ~Transform() override;

  // Local pose.
  const Vector3& localPosition() const { return localPosition_; }
  void set_localPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void set_localRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    Touch();
  }
  const Vector3& localScale() const { return localScale_; }
  void set_localScale(const Vector3& s) {
    localScale_ = s;
    Touch();
  }
  // For code that sets many transforms of one tree at once: the quiet setters
  // change the local pose only, and MarkMoved then tells this transform and
  // everything below it that they moved. Until it is called the world pose
  // reads stale.
  void SetLocalPositionQuietly(const Vector3& p) { localPosition_ = p; }
  void SetLocalRotationQuietly(const Quaternion& q) { localRotation_ = glm::normalize(q); }
  void MarkMoved() { Touch(); }
  Vector3 localEulerAngles() const { return Quat::ToEuler(localRotation_); }
  void set_localEulerAngles(const Vector3& e) { set_localRotation(Quat::Euler(e)); }

  // World pose.
  Vector3 position() const;
  void set_position(const Vector3& p);
  Quaternion rotation() const;
  void set_rotation(const Quaternion& q);
  Vector3 eulerAngles() const { return Quat::ToEuler(rotation()); }
  void set_eulerAngles(const Vector3& e) { set_rotation(Quat::Euler(e)); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 right() const { return rotation() * Vec3::right; }
  Vector3 up() const { return rotation() * Vec3::up; }
  Vector3 forward() const { return rotation() * Vec3::forward; }
  void set_forward(const Vector3& f) { set_rotation(Quat::LookRotation(f, Vec3::up)); }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quat::Inverse(rotation()) * d; }

  void Translate(const Vector3& delta, bool worldSpace = false);
  void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& target, const Vector3& worldUp = Vec3::up);
  void LookAt(const Transform* target, const Vector3& worldUp = Vec3::up) {
    if (target) LookAt(target->position(), worldUp);
  }

  // Hierarchy. With worldPositionStays the world pose is kept, else the local one.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  void set_parent(Transform* parent) { SetParent(parent, true); }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  Transform* Find(const std::string& name) const;  // direct children only; "a/b" paths work
  Transform* root();
  bool IsChildOf(const Transform* other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  // Bumped on every change of this transform or of a parent's, so that
  // systems (physics) can tell that code moved an object.
  unsigned long version() const { return version_; }

 private:
  friend class GameObject;
  friend class Scene;
  void Touch();
  void DetachFromParent();

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  unsigned long version_ = 0;
  // The world matrix, kept while this transform and its parents stay as they were.
  mutable Matrix4x4 world_{1.0f};
  mutable unsigned long worldVersion_ = ~0ul;
  mutable const Transform* worldParent_ = nullptr;
  // The world rotation and the inverse world matrix, kept the same way.
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable unsigned long rotationVersion_ = ~0ul;
  mutable const Transform* rotationParent_ = nullptr;
  mutable Matrix4x4 inverseWorld_{1.0f};
  mutable unsigned long inverseVersion_ = ~0ul;
  mutable const Transform* inverseParent_ = nullptr;
};
