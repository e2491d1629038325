#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

class DollyPath;

// What a camera shows: where it stands, where it looks, its vertical field of view.
struct CameraState {
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  float fieldOfView = 60.0f;

  static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

// A camera the CameraBrain may show. It is live while its object is active
// and it is enabled; the brain shows the live camera of highest Priority (the
// most recently activated one on a tie). A live camera places its own
// transform every frame:
//  - body DoNothing: stays where its transform is (parent it to move it);
//  - body Transposer: Follow's position + followOffset (in Follow's frame,
//    turned by its yaw only with LockToTargetWithWorldUp);
//  - body TrackedDolly: on `path`, at `pathPosition`, which autoDolly keeps
//    at the point of the path nearest to Follow.
// With a LookAt target (or lookAtFollow and a Follow target) it turns to face it.
class VirtualCamera : public ComponentT<VirtualCamera> {
 public:
  enum class Body { DoNothing, Transposer, TrackedDolly };
  enum class BindingMode { WorldSpace, LockToTarget, LockToTargetWithWorldUp };

  int Priority = 10;
  Ref<Transform> Follow;
  Ref<Transform> LookAt;
  bool lookAtFollow = false;
  float fieldOfView = 60.0f;

  Body body = Body::DoNothing;
  Vector3 followOffset{0, 2, -6};
  BindingMode bindingMode = BindingMode::LockToTargetWithWorldUp;
  float damping = 0.0f;  // seconds to close most of the gap; 0 follows at once

  Ref<DollyPath> path;
  float pathPosition = 0.0f;
  bool autoDolly = true;
  Vector3 pathOffset{0, 0, 0};  // world-space offset from the path

  // Puts the camera on `p` (tracked-dolly body).
  void SetDollyPath(DollyPath* p);

  bool isLive() const { return isActiveAndEnabled(); }
  const CameraState& state() const { return state_; }
  std::uint64_t activationOrder() const { return activation_; }

  // Places the camera for this frame (the brain calls it for live cameras).
  void UpdateState(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;
  ~VirtualCamera() override;

  // Every enabled camera of every scene, in no particular order (a brain
  // picks by priority and activation order, which never tie).
  static const std::vector<VirtualCamera*>& Enabled();

 private:
  CameraState state_;
  std::uint64_t activation_ = 0;
  bool placed_ = false;
};
