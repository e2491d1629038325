/*
 * Records the local pose of each direct child in Awake and writes it back when the phase changes
 * to MAIN_MENU, whatever the old phase was. The event subscription lasts from Awake until
 * OnDestroySpecific.
 */
#include "game/controllers/CameraController.h"

#include "game/gameplay/LevelShotHooks.h"
#include "platform/vcam/VirtualCamera.h"

// The subscribed flag and token are left out: a copy that took the flag as true would skip its own
// subscription in Awake.
CameraController::CameraController(const CameraController& other)
    : SingletonMB<CameraController>(other),
      CMFollowBall(other.CMFollowBall),
      CMFollowPlayer(other.CMFollowPlayer),
      lookTarget(other.lookTarget) {}

void CameraController::Awake() {
  if (VirtualCamera* cam = CMFollowPlayer.get()) playerFollowPosition = cam->transform()->position();
  // Running Awake again records afresh instead of adding duplicates.
  _resets.clear();
  for (Transform* child : transform()->children())
    _resets.push_back({Ref<Transform>(child), child->localRotation(), child->localPosition()});
  if (!subscribed) {
    phaseToken = LevelShotHooks::onGamePhaseChanged().Subscribe(
        [this](GamePhase oldPhase, GamePhase newPhase) { GamePhaseChanged(oldPhase, newPhase); });
    subscribed = true;
  }
}

void CameraController::OnDestroySpecific() {
  if (subscribed) LevelShotHooks::onGamePhaseChanged().Unsubscribe(phaseToken);
  subscribed = false;
}

void CameraController::GamePhaseChanged(GamePhase /*_oldPhase*/, GamePhase _newPhase) {
  if (_newPhase != GamePhase::MAIN_MENU) return;
  // Relative to the current parent: a camera moved under another parent since
  // gets the recorded values there.
  for (const ObjectResetPositions& r : _resets) {
    Transform* t = r.obj.get();
    if (!t) continue;
    t->set_localRotation(r.rot);
    t->set_localPosition(r.pos);
  }
}
