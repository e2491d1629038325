// The shooter's moves around the shot: wiring to the camera rig, the shooting
// positions round the hoop, the defence jump and the guided tutorial prompt.
#include "game/controllers/CameraController.h"
#include "game/controllers/HoopGameManager.h"
#include "game/controllers/PlayerController.h"
#include "game/controllers/TutorialManager.h"
#include "game/gameplay/BallLauncher.h"
#include "game/gameplay/BallPool.h"
#include "game/gameplay/LevelShotHooks.h"
#include "platform/anim/Animator.h"
#include "platform/vcam/DollyPath.h"
#include "platform/vcam/VirtualCamera.h"

namespace {
GameObject* ObjectOf(VirtualCamera* cam) { return cam ? cam->gameObject() : nullptr; }
}  // namespace

void PlayerController::SetVariables() {
  CameraController* rig = CameraController::Instance();
  if (!rig) return;
  if (!cmFollowPlayer) cmFollowPlayer = rig->CMFollowPlayer;

  // The player camera stands at cameraOffset in the character's frame and then
  // belongs to the character's parent, so the character's jumps leave it still.
  if (VirtualCamera* cam = cmFollowPlayer.get()) {
    Transform* t = cam->transform();
    t->SetParent(transform(), true);
    t->set_localPosition(cameraOffset);
    t->SetParent(transform()->parent(), true);
  }
  if (!target) target = rig->lookTarget;
  if (!cmFollowBall) {
    cmFollowBall = rig->CMFollowBall;
    if (VirtualCamera* cam = cmFollowBall.get()) cam->SetDollyPath(cmPath.get());
  }
  if (!ballLauncher)
    if (LevelShotHooks* level = LevelShotHooks::Find()) ballLauncher = level->GetBallLauncher();
}

void PlayerController::Orbit(Transform* t, float degrees) const {
  const Transform* about = target.get();
  if (!t || !about) return;
  t->RotateAround(about->position(), Vec3::up, degrees);
}

void PlayerController::PlaceFirstPosition() {
  if (!target) return;
  if (LevelShotHooks::Find()) {
    if (VirtualCamera* cam = cmFollowPlayer.get()) cam->transform()->set_localRotation(Quat::identity);
    SetCameraRot(0);
    if (VirtualCamera* cam = cmFollowPlayer.get()) cam->set_enabled(true);
    return;
  }
  OrbitGroupAndCamera(initRot);
}

void PlayerController::OrbitGroupAndCamera(float degrees) {
  // A player camera that belongs to the shooter group rides along with it;
  // orbiting it on its own as well would turn it twice.
  Transform* group = balls.get();
  VirtualCamera* cam = cmFollowPlayer.get();
  if (cam && !(group && cam->transform()->IsChildOf(group))) Orbit(cam->transform(), degrees);
  Orbit(group, degrees);
}

float PlayerController::PositionAngle(int _index) {
  switch (_index) {
    case 0:
      return 90.0f;
    case 1:
      return 45.0f;
    case 2:
      return 135.0f;
    case 3:
      return 90.0f;
    default:
      return 0.0f;
  }
}

void PlayerController::SetCameraRot(int _index) {
  const float angle = PositionAngle(_index);
  transform()->set_localPosition(Vec3::zero);  // back at the group's origin
  Transform* group = balls.get();
  if (!group) return;
  group->set_rotation(Quat::identity);
  if (LevelShotHooks* level = LevelShotHooks::Find()) group->set_position(level->PlayerStartPosition());
  Orbit(group, angle);
}

Sequence PlayerController::ChangeCamera() {
  // The view follows the ball just shot.
  if (GameObject* go = ObjectOf(cmFollowBall.get())) go->SetActive(true);
  if (GameObject* go = ObjectOf(cmFollowPlayer.get())) go->SetActive(false);
  co_await Wait(2.0f);

  HoopGameManager* manager = HoopGameManager::Instance();
  const bool solo = !manager || manager->gameMode == GameMode::single;
  if (solo && shots < MaxShots()) {
    if (LevelShotHooks::Find()) {
      const int perPosition = ShotsPerPosition();
      SetCameraRot(perPosition > 0 ? shots / perPosition : 0);
    } else {
      OrbitGroupAndCamera(-45.0f);
    }
    if (BallPool* pool = ballPool.get()) pool->ResetBallPosition();
  }
  if (GameObject* go = ObjectOf(cmFollowBall.get())) go->SetActive(false);
  if (GameObject* go = ObjectOf(cmFollowPlayer.get())) go->SetActive(true);
}

Sequence PlayerController::Defend() {
  isDefending = true;
  HoopGameManager* manager = HoopGameManager::Instance();
  const float defendJumpTimer = manager ? manager->defendJumpTimer : 0.75f;
  velocityY = -gravity * defendJumpTimer;
  FireTrigger("defend");
  co_await Wait(1.0f);
  isDefending = false;
}

Sequence PlayerController::ShowTut() {
  co_await Wait(2.0f);
  if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->ShowStartTutorial();
  ShowTutCo = SequenceHandle{};
}
