/*
 * Holds a tree of poses stored relative to the parent and derives world values on demand by going
 * up the chain. World matrices and rotations are cached against version_ and the parent pointer;
 * changes to the pose call Touch, which bumps version_ here and in all descendants. World setters
 * convert into the parent's space first, so later changes to the parent carry the child along.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

// Copies the local pose alone: the copy does not take over the parent, the children or the cached
// matrices.
Transform::Transform(const Transform& other)
    : ComponentT<Transform, Component>(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() = default;

void Transform::Touch() {
  ++version_;
  for (Transform* c : children_) c->Touch();
}

Matrix4x4 Transform::localToWorldMatrix() const {
  // Every change here or above bumps version_ (Touch reaches the children).
  if (worldVersion_ == version_ && worldParent_ == parent_) return world_;
  // Scale acts first, then rotation, then translation: with scale 2, no rotation and position
  // (1,0,0), the local point (1,0,0) lands at (3,0,0).
  Matrix4x4 local = glm::translate(Matrix4x4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4x4(1.0f), localScale_);
  world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
  worldVersion_ = version_;
  worldParent_ = parent_;
  return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
  if (inverseVersion_ == version_ && inverseParent_ == parent_) return inverseWorld_;
  inverseWorld_ = glm::inverse(localToWorldMatrix());
  inverseVersion_ = version_;
  inverseParent_ = parent_;
  return inverseWorld_;
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::set_position(const Vector3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

Quaternion Transform::rotation() const {
  if (!parent_) return localRotation_;
  if (rotationVersion_ == version_ && rotationParent_ == parent_) return worldRotation_;
  worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
  rotationVersion_ = version_;
  rotationParent_ = parent_;
  return worldRotation_;
}

void Transform::set_rotation(const Quaternion& q) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  localRotation_ = parent_ ? glm::normalize(Quat::Inverse(parent_->rotation()) * q) : glm::normalize(q);
  Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  // Both local values depend only on the parent's pose, so one touch will do.
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  localRotation_ = parent_ ? glm::normalize(Quat::Inverse(parent_->rotation()) * q) : glm::normalize(q);
  Touch();
}

// Multiplies per axis and leaves out the rotations in between, so under a rotated, unevenly scaled
// parent it is only approximate.
Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
  set_position(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& e, bool worldSpace) {
  Quaternion q = Quat::Euler(e);
  // A turn about world axes multiplies on the left, one about the object's own axes on the right.
  if (worldSpace)
    set_rotation(q * rotation());
  else
    set_localRotation(localRotation_ * q);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion q = Quat::AngleAxis(degrees, axis);
  Vector3 p = position();
  // Turns the offset from the point: about the origin, 180 degrees around y takes (1,0,0) to
  // (-1,0,0).
  set_position(point + q * (p - point));
  set_rotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  Vector3 dir = target - position();
  if (Vec3::SqrMagnitude(dir) < 1e-12f) return;
  set_rotation(Quat::LookRotation(dir, worldUp));
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // A cycle would make Touch recurse and root() loop without end.
  if (newParent == this || (newParent && newParent->IsChildOf(this))) return;  // no cycles
  GameObject* go = gameObject();
  bool wasActive = go ? go->activeInHierarchy() : false;
  // The world pose is read before detaching, while the old parent still counts.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  DetachFromParent();
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(this);
  }
  if (go && go->scene()) go->scene()->StructureChanged();
  if (worldPositionStays) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
    localRotation_ = parent_ ? glm::normalize(Quat::Inverse(parent_->rotation()) * wr) : wr;
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
    // Divides out the parent's scale: world 6 under 2 gives 3. A zero axis keeps the world value,
    // which avoids dividing by zero.
    localScale_ =
        Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  // Needed even when the local values stay, since the world pose now follows another parent.
  Touch();
  if (go) go->OnHierarchyActiveMaybeChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

// Looks among direct children, one path part per level. If the first child named head lacks the
// rest of the path, later siblings of the same name are tried; inactive children are found too.
Transform* Transform::Find(const std::string& path) const {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject() && !c->gameObject()->isDestroying() && c->gameObject()->name() == head) {
      if (slash == std::string::npos) return c;
      if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // Clamped after the removal, when the list is one shorter: moving the first of A, B, C to index
  // 2 gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

// Passes one past the last index and relies on the clamp in SetSiblingIndex.
void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}
