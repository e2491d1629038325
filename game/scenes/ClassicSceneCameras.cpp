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

void BuildCameras(Scene& scene, HoopGameManager& manager, PlayerController& player,
                  const CourtBuilder::HoopParts& hoop, Transform* shooterGroup) {
  // The player camera: behind the shooter at its offset, facing the hoop over
  // the shooter's shoulder. The shooter places it and turns it with the group.
  CameraController* rig = BuildCameraRig(scene, hoop.lookTarget->transform(),
                                         shooterGroup->position() + player.cameraOffset, Vector3(0, 2.0f, 0));
  Transform* rigRoot = rig->transform();

  // The ball camera's dolly: from behind the shooter towards the hoop, keeping
  // the ball in view. The path turns with the shooter group.
  GameObject* pathObject = Node(scene, "BallCameraPath", shooterGroup);
  auto* path = pathObject->AddComponent<DollyPath>();
  path->waypoints = {{1.6f, 2.4f, -2.6f}, {1.9f, 3.0f, 0.5f}, {1.8f, 3.4f, 3.0f}};
  player.cmPath = path;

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
