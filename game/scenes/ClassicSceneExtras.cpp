#include "game/scenes/ClassicSceneExtras.h"

#include "game/controllers/BonusController.h"
#include "game/controllers/HoopGameManager.h"
#include "game/controllers/PlayerController.h"
#include "game/gameplay/SwipeBallInput.h"
#include "game/scenes/SceneKit.h"
#include "packages/tech/SwipeController.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace GameScenes {

using namespace SceneKit;

namespace {
// Half way along the first shooting line, where the arcs run near their apex.
// The shooter's opening turn puts that line on the hoop's −x side.
constexpr float kRingDistance = 3.0f;    // from the hoop's vertical (m)
constexpr float kRingHeight = 5.7f;      // m, about the apex of a perfect arc from 6 m
constexpr float kSweepTime = 2.5f;       // s for one sweep of 4 m
constexpr float kMinFlickSwipe = 0.05f;  // of the screen height
}  // namespace

void BuildClassicExtras(Scene& scene, HoopGameManager& /*manager*/, PlayerController& player,
                        const CourtBuilder::HoopParts& hoop) {
  Vector3 centre{0, 0, 0};
  if (hoop.lookTarget) centre = hoop.lookTarget->transform()->position();
  const Vector3 along = Quat::AngleAxis(player.initRot, Vec3::up) * Vector3(0, 0, -1);

  // The bonus target: a thin trigger across the flight line, the ring to see,
  // the confetti beside it (not under the ring, which hides on a hit).
  GameObject* bonus = Node(scene, "BonusTarget", nullptr,
                           {centre.x + along.x * kRingDistance, kRingHeight, centre.z + along.z * kRingDistance});
  auto* trigger = bonus->AddComponent<BoxCollider>();
  trigger->set_size({0.25f, 0.8f, 0.8f});
  trigger->set_isTrigger(true);
  GameObject* ring = Solid(scene, "Ring", MeshBuilder::Torus(0.42f, 0.05f, 32, 8), Lit(Color::Hex(0xFFC83D), 0.7f),
                           Vec3::zero, bonus->transform());
  ring->transform()->set_localRotation(Quat::Euler(0, 0, 90));  // the hole faces along the flight line
  GameObject* confettiObject = Node(scene, "Confetti", bonus->transform());
  auto* confetti = confettiObject->AddComponent<ParticleSystem>();
  confetti->bursts = {{0.0f, 80}};
  confetti->look = ParticleSystem::Look::Confetti;
  confetti->startSpeed = {1.5f, 4.0f};
  confetti->coneAngle = 70.0f;
  confetti->startColors = {Color::Hex(0xFFD54A), Color::Hex(0xFF5C8A), Color::Hex(0x3DD6FF), Color::Hex(0x9CFF6B)};
  auto* controller = bonus->AddComponent<BonusController>();
  controller->_ring = ring;
  controller->_confetti = confetti;
  controller->speed = kSweepTime;

  // The swipe detector on the shooter, receiver first so the detector finds
  // it. Beside press and hold, a release that barely moved is no swipe: only
  // a real upward stroke throws a flick.
  auto* flick = player.gameObject()->AddComponent<SwipeBallInput>();
  flick->minFlickSwipe = kMinFlickSwipe;
  player.gameObject()->AddComponent<SwipeController>();
}

}  // namespace GameScenes
