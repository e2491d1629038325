/*
 * Keeps the list of enabled cameras and works out where each one stands and looks. UpdateState
 * first finds the target position from the body, then damps towards it, then aims from the damped
 * position, and stores the result in state_. That state is also the starting point of the next
 * damped step, so OnEnable resets it.
 */
#include "platform/vcam/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/vcam/DollyPath.h"

namespace {
std::uint64_t& ActivationCounter() {
  static std::uint64_t n = 0;
  return n;
}

std::vector<VirtualCamera*>& EnabledList() {
  static std::vector<VirtualCamera*> list;
  return list;
}

void Forget(VirtualCamera* cam) {
  auto& list = EnabledList();
  list.erase(std::remove(list.begin(), list.end(), cam), list.end());
}
}  // namespace

const std::vector<VirtualCamera*>& VirtualCamera::Enabled() { return EnabledList(); }

// Also done here, so that the list holds no pointer to a destroyed camera even if OnDisable did
// not run.
VirtualCamera::~VirtualCamera() { Forget(this); }

void VirtualCamera::OnDisable() { Forget(this); }

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
  t = Mathf::Clamp01(t);
  return {a.position + (b.position - a.position) * t, glm::slerp(a.rotation, b.rotation, t),
          a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
}

void VirtualCamera::SetDollyPath(DollyPath* p) {
  path = p;
  body = Body::TrackedDolly;
}

void VirtualCamera::OnEnable() {
  if (std::find(EnabledList().begin(), EnabledList().end(), this) == EnabledList().end()) EnabledList().push_back(this);
  // Enabling a camera again gives it a new, higher number, so it wins ties against those enabled
  // before.
  activation_ = ++ActivationCounter();
  // Makes the first update jump to the target instead of gliding from the old place.
  placed_ = false;
  state_.position = transform()->position();
  state_.rotation = transform()->rotation();
  state_.fieldOfView = fieldOfView;
}

void VirtualCamera::UpdateState(float dt) {
  Transform* t = transform();
  // Stays the target when the body lacks its Follow or path.
  Vector3 target = t->position();
  Transform* follow = Follow.get();
  switch (body) {
    case Body::DoNothing:
      break;
    case Body::Transposer:
      if (follow) {
        Vector3 offset = followOffset;
        if (bindingMode == BindingMode::LockToTarget) {
          offset = follow->rotation() * followOffset;
        } else if (bindingMode == BindingMode::LockToTargetWithWorldUp) {
          Vector3 f = follow->forward();
          // Heading only, so the target's pitch does not swing the camera: forward (1, 0, 0) gives
          // 90 degrees and turns the offset (0, 2, -6) into (-6, 2, 0).
          float yaw = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
          offset = Quat::AngleAxis(yaw, Vec3::up) * followOffset;
        }
        target = follow->position() + offset;
      }
      break;
    case Body::TrackedDolly:
      if (DollyPath* p = path.get()) {
        if (autoDolly && follow) pathPosition = p->FindClosestPoint(follow->position());
        target = p->EvaluatePosition(pathPosition) + pathOffset;
      }
      break;
  }
  Vector3 pos = target;
  // exp(-4.6) is about 0.01, so after `damping` seconds some 99% of the gap to a still target is
  // closed, whatever the frame rate.
  if (damping > 0.0f && placed_ && dt > 0.0f)
    pos = Vec3::LerpUnclamped(state_.position, target, 1.0f - std::exp(-dt * 4.6f / damping));
  placed_ = true;
  Quaternion rot = t->rotation();
  Transform* aim = LookAt ? LookAt.get() : (lookAtFollow ? follow : nullptr);
  if (aim) {
    Vector3 dir = aim->position() - pos;
    // A camera standing on its target has no direction to look in and keeps its own rotation.
    if (Vec3::SqrMagnitude(dir) > 1e-8f) rot = Quat::LookRotation(dir, Vec3::up);
  }
  if (body != Body::DoNothing || pos != t->position()) t->set_position(pos);
  if (aim) t->set_rotation(rot);
  state_ = {pos, rot, fieldOfView};
}
