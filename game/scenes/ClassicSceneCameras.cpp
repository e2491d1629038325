#include "game/controllers/CameraController.h"
#include "game/controllers/HoopGameManager.h"
#include "game/controllers/PlayerController.h"
#include "game/scenes/ClassicSceneParts.h"
#include "game/scenes/SceneKit.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/DollyPath.h"
#include "platform/vcam/VirtualCamera.h"

namespace GameScenes {

using namespace SceneKit;

void BuildCameras(Scene& scene, HoopGameManager& manager, PlayerController& player, const CourtBuilder::HoopParts& hoop,
                  Transform* shooterGroup) {
  // The player camera: behind the shooter at its offset, facing the hoop over
  // the shooter's shoulder. The shooter places it and turns it with the group.
  // It looks a little above the rim, so that a perfect arc (apex about 5.7 m,
  // half way to the hoop) stays in frame below the HUD, hoop near the middle.
  CameraController* rig = BuildCameraRig(scene, hoop.lookTarget->transform(),
                                         shooterGroup->position() + player.cameraOffset, Vector3(0, 3.4f, 0));
  Transform* rigRoot = rig->transform();

  // The ball camera's dolly: from behind the shooter towards the hoop, keeping
  // the ball in view. The path turns with the shooter group.
  GameObject* pathObject = Node(scene, "BallCameraPath", shooterGroup);
  auto* path = pathObject->AddComponent<DollyPath>();
  // The camera rides a short rise behind and beside the shooter and keeps the
  // hoop in the middle of the view: the ball flies away from it into the
  // frame's centre, and a ball back in the hand (the shooter walking to the
  // next spot) is seen with the hoop, not from over the shoulder.
  path->waypoints = {{0.7f, 3.0f, -5.2f}, {1.0f, 3.1f, -4.6f}, {1.3f, 3.2f, -4.0f}};
  player.cmPath = path;
  if (VirtualCamera* ballCam = rig->CMFollowBall.get()) {
    ballCam->lookAtFollow = false;
    ballCam->fieldOfView = 60.0f;
    const Vector3 floor = hoop.lookTarget->transform()->position();
    ballCam->LookAt =
        Node(scene, "BallCameraLook", nullptr, {floor.x, CourtBuilder::kRimHeight + 0.6f, floor.z})->transform();
  }

  // The defend view of the one-on-one with changing sides: from beside the
  // hoop, across to the spot the shooters use after the opening turn.
  GameObject* defend = Node(scene, "CameraDefend", rigRoot, {4.5f, 4.2f, -2.5f});
  defend->transform()->LookAt(Vector3(-4.0f, 1.2f, 0));
  auto* defendCam = defend->AddComponent<VirtualCamera>();
  defendCam->Priority = 20;
  defend->SetActive(false);
  manager.cameraDefend = defend;
}

}  // namespace GameScenes
