#pragma once
#include <vector>

#include "game/data/GamePhase.h"
#include "packages/tech/SingletonMB.h"
#include "platform/core/Event.h"
#include "platform/math/Math.h"

class VirtualCamera;

// Pose of one child of the rig, relative to its parent, when the rig was made.
struct ObjectResetPositions {
  Ref<Transform> obj;
  Quaternion rot{1, 0, 0, 0};
  Vector3 pos{0, 0, 0};
};

// The camera rig: owns the player and ball cameras and the point they look
// at, and puts every child back where it started whenever the level variant
// returns to its main menu.
class CameraController : public SingletonMB<CameraController> {
 public:
  Ref<VirtualCamera> CMFollowBall;
  Ref<VirtualCamera> CMFollowPlayer;
  Ref<Transform> lookTarget;

  CameraController() = default;
  CameraController(const CameraController& other);

  Vector3 PlayerFollowPosition() const { return playerFollowPosition; }
  void GamePhaseChanged(GamePhase _oldPhase, GamePhase _newPhase);

  void Awake() override;
  void OnDestroySpecific() override;

  const std::vector<ObjectResetPositions>& resets() const { return _resets; }

 private:
  std::vector<ObjectResetPositions> _resets;
  Vector3 playerFollowPosition{0, 0, 0};
  std::uint64_t phaseToken = 0;
  bool subscribed = false;
};
