#pragma once
// The human shooter on the small court: shooter group with the character
// (capsule, shooter animator, hand) and its rack, the camera rig with the
// player and ball cameras, the power meter; no match manager unless a test
// adds one.
#include "game/gameplay/ShootingFixture.h"

#include "game/content/ShooterAnimator.h"
#include "game/controllers/CameraController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Slider.h"
#include "platform/vcam/DollyPath.h"
#include "platform/vcam/VirtualCamera.h"

namespace shooting_test {

struct Shooter {
  Court court;
  PlayerController* player = nullptr;
  BallPool* rack = nullptr;
  Transform* group = nullptr;
  CameraController* rig = nullptr;
  VirtualCamera* playerCam = nullptr;
  VirtualCamera* ballCam = nullptr;
  SliderUpdater* meter = nullptr;
};

inline Shooter MakeShooter(int rackBalls = 25) {
  Shooter s;
  s.court = MakeCourt();
  MakeHolder(rackBalls + 5);

  // Camera rig: the player camera, the ball camera on its dolly, the look target.
  auto* rigGo = GameObject::Create("CameraRig");
  auto* playerCamGo = GameObject::Create("CMFollowPlayer");
  playerCamGo->transform()->SetParent(rigGo->transform(), false);
  s.playerCam = playerCamGo->AddComponent<VirtualCamera>();
  auto* ballCamGo = GameObject::Create("CMFollowBall");
  ballCamGo->transform()->SetParent(rigGo->transform(), false);
  s.ballCam = ballCamGo->AddComponent<VirtualCamera>();
  ballCamGo->SetActive(false);
  s.rig = rigGo->AddComponent<CameraController>();
  s.rig->CMFollowPlayer = s.playerCam;
  s.rig->CMFollowBall = s.ballCam;
  s.rig->lookTarget = s.court.hoop.lookTarget->transform();

  // Shooter group 6 m in front of the hoop; the character at its origin.
  auto* groupGo = GameObject::Create("ShooterGroup");
  s.group = groupGo->transform();
  s.group->set_position({0, 0, -6});
  auto* character = GameObject::Create("Player");
  character->transform()->SetParent(s.group, false);
  character->AddComponent<CharacterController>();
  auto* anim = character->AddComponent<Animator>();
  anim->set_controller(ShooterAnimator::BuildController());
  auto* hand = GameObject::Create("Hand");
  hand->transform()->SetParent(character->transform(), false);
  hand->transform()->set_localPosition({0.25f, 2.2f, 0.2f});
  s.rack = MakeRack(s.group, {1.0f, 0, 0}, rackBalls);

  auto* pathGo = GameObject::Create("BallPath");
  auto* path = pathGo->AddComponent<DollyPath>();
  path->waypoints = {{0, 3, -8}, {0, 4, -2}};

  s.player = character->AddComponent<PlayerController>();
  s.player->ballLauncher = s.court.launcher;
  s.player->hand = hand->transform();
  s.player->ballPool = s.rack;
  s.player->balls = s.group;
  s.player->cmPath = path;
  s.player->cameraOffset = {0, 2.5f, -3.5f};

  // Created after the shooter: in the frame of a release the shooter reads
  // the meter before it moves on.
  auto* meterGo = GameObject::Create("PowerMeter");
  meterGo->AddComponent<Slider>();
  s.meter = meterGo->AddComponent<SliderUpdater>();
  s.meter->updateTimer = 0.35f;
  return s;
}

inline const Vector2 kField{270, 300};

inline void Press() { Input::Push({PointerEvent::Kind::Press, kField}); }
inline void Release() { Input::Push({PointerEvent::Kind::Release, kField}); }
inline void Frame() { Engine::Tick(1.0f / 60.0f); }

// Runs frames until `done` holds or `seconds` pass; false when it never held.
template <typename Pred>
bool RunUntil(Pred done, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

inline bool HasBall(const Shooter& s) { return s.player->ball.get() != nullptr; }

// A press held until the meter is full, released in the next frame.
inline void PerfectShot(Shooter& s) {
  Press();
  Frame();
  RunUntil([&] { return s.meter->GetValue() == 1.0f; }, 2.0f);
  Release();
  Frame();
}

// Waits for the ball in the hand to be thrown and the next one to be picked up.
inline bool NextBall(Shooter& s, float seconds = 4.0f) {
  return RunUntil([&] { return !HasBall(s); }, 1.5f) && RunUntil([&] { return HasBall(s); }, seconds);
}

}  // namespace shooting_test
