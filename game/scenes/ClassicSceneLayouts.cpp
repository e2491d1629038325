#include "game/controllers/AiPlayerController.h"
#include "game/controllers/HoopGameManager.h"
#include "game/controllers/PlayerController.h"
#include "game/gameplay/BallPool.h"
#include "game/scenes/ClassicSceneParts.h"
#include "game/scenes/SceneKit.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshBuilder.h"

namespace GameScenes {

using namespace SceneKit;

namespace {
constexpr float kOpponentWaitTime = 4.0f;  // pause before each of the opponent's shots (s)

// The shooter's opening turn round the hoop's vertical: the player's spots are
// given before it (the player's start turns the whole shooter group), every
// other piece of the layouts where it finally stands.
struct OpeningTurn {
  Vector3 about{0, 0, 0};
  Quaternion turn = Quat::identity;
  Vector3 Point(const Vector3& p) const {
    Vector3 d = p - about;
    return about + turn * d;
  }
  Quaternion Rotation(const Quaternion& r) const { return turn * r; }
};

BallPool* Rack(Scene& scene, const char* name, Transform* parent, const Vector3& pos, const Quaternion& rot) {
  GameObject* rack = Node(scene, name, parent, pos);
  rack->transform()->set_rotation(rot);
  Solid(scene, "Stand", MeshBuilder::Box({0.3f, 0.06f, 1.4f}), Lit(Color::Hex(0x4C566A), 0.5f), {0, 0.35f, 0},
        rack->transform());
  auto* pool = rack->AddComponent<BallPool>();
  pool->maxBalls = 5;
  for (int i = 0; i < 5; ++i)
    pool->ballsPos.push_back(
        Node(scene, "Slot" + std::to_string(i), rack->transform(), {0, 0.5f, 0.5f - 0.25f * i})->transform());
  return pool;
}

// Faces `from` towards `to`, upright.
Quaternion Facing(const Vector3& from, const Vector3& to) {
  Vector3 d = to - from;
  d.y = 0;
  return Vec3::SqrMagnitude(d) > 1e-8f ? Quat::LookRotation(Vec3::Normalized(d), Vec3::up) : Quat::identity;
}
}  // namespace

// Mode 1: both shoot side by side from neighbouring spots. Mode 2: one shoots
// while the other defends under the hoop, then they swap. Laid out in the
// frame of the solo spot straight in front of the hoop; the player's spots as
// they are (its opening turn carries it round), the rest turned to match.
void BuildOneOnOneLayouts(Scene& scene, HoopGameManager& manager, const CourtBuilder::HoopParts& hoop) {
  OpeningTurn t;
  if (hoop.lookTarget) t.about = hoop.lookTarget->transform()->position();
  t.about.y = 0;
  const float initRot = manager.player ? manager.player->initRot : 90.0f;
  t.turn = Quat::AngleAxis(initRot, Vec3::up);
  Transform* hoopT = hoop.lookTarget ? hoop.lookTarget->transform() : nullptr;
  const Vector3 hoopFloor = t.about;

  // Side by side: the opponent a step ahead and to the left, so that the
  // player's camera behind the shooter keeps it in view.
  GameObject* g2 = Node(scene, "playerGroup2");
  manager.playerPos2 = Node(scene, "PlayerPos2", g2->transform(), {0.5f, 0, -6.0f})->transform();
  const Vector3 opponent2 = t.Point({-0.6f, 0, -5.0f});
  GameObject* opponentSpot2 = Node(scene, "OpponentPos2", g2->transform(), opponent2);
  opponentSpot2->transform()->set_rotation(Facing(opponent2, hoopFloor));
  manager.opponentPos2 = opponentSpot2->transform();
  manager.playerBallHolder2 = Rack(scene, "PlayerRack2", g2->transform(), t.Point({1.3f, 0, -5.6f}), t.turn);
  manager.opponentBallHolder2 = Rack(scene, "OpponentRack2", g2->transform(), t.Point({-1.4f, 0, -4.8f}), t.turn);
  g2->SetActive(false);
  manager.playerGroup2 = g2;

  GameObject* g3 = Node(scene, "playerGroup3");
  manager.playerPos3 = Node(scene, "PlayerPos3", g3->transform(), {0, 0, -6.0f})->transform();
  GameObject* defendSpot = Node(scene, "OpponentPos3", g3->transform(), t.Point({0, 0, -1.6f}));
  defendSpot->transform()->set_rotation(t.Rotation(Quat::Euler(0, 180, 0)));  // facing the shooter
  manager.opponentPos3 = defendSpot->transform();
  // Both racks by the shooting spot: whoever shoots there takes from its own.
  manager.playerBallHolder3 = Rack(scene, "PlayerRack3", g3->transform(), t.Point({0.8f, 0, -5.6f}), t.turn);
  // The change of sides re-racks the player's rack with its next five balls.
  manager.playerBallHolder3->maxBalls = 10;
  manager.opponentBallHolder3 = Rack(scene, "OpponentRack3", g3->transform(), t.Point({-0.8f, 0, -5.6f}), t.turn);
  g3->SetActive(false);
  manager.playerGroup3 = g3;

  // Candidate opponents, standing aside until a one-on-one picks one.
  const unsigned shirts[] = {0x2F80ED, 0x27AE60};
  for (int i = 0; i < 2; ++i) {
    Character c = BuildCharacter(scene, i == 0 ? "OpponentBlue" : "OpponentGreen", nullptr, Color::Hex(shirts[i]),
                                 Color::Hex(0x222222), manager.jumpTimer);
    c.object->transform()->set_position(t.Point({-4.0f - 1.2f * i, 0, -9.0f}));
    c.object->transform()->set_rotation(Facing(opponent2, hoopFloor));
    auto* ai = c.object->AddComponent<AiPlayerController>();
    ai->waitTime = kOpponentWaitTime;
    ai->hand = c.rightHand;
    ai->ballPosition = {0, -0.12f, 0.06f};
    ai->ballLauncher = manager.ballLauncher;
    ai->target = hoopT;
    c.object->SetActive(false);
    manager.characterAvaters.push_back(c.object);
  }
}

}  // namespace GameScenes
