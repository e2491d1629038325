#include "game/controllers/HoopGameManager.h"
#include "game/gameplay/BallPool.h"
#include "game/scenes/ClassicSceneParts.h"
#include "game/scenes/SceneKit.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshBuilder.h"

namespace GameScenes {

using namespace SceneKit;

namespace {
BallPool* Rack(Scene& scene, const char* name, Transform* parent, const Vector3& pos) {
  GameObject* rack = Node(scene, name, parent, pos);
  Solid(scene, "Stand", MeshBuilder::Box({0.3f, 0.06f, 1.4f}), Lit(Color::Hex(0x4C566A), 0.5f), {0, 0.35f, 0},
        rack->transform());
  auto* pool = rack->AddComponent<BallPool>();
  pool->maxBalls = 5;
  for (int i = 0; i < 5; ++i)
    pool->ballsPos.push_back(
        Node(scene, "Slot" + std::to_string(i), rack->transform(), {0, 0.5f, 0.5f - 0.25f * i})->transform());
  return pool;
}
}  // namespace

// Mode 1: both shoot side by side from neighbouring spots. Mode 2: one shoots
// while the other defends under the hoop, then they swap. The player's spots
// are given before the shooter's opening turn round the hoop (90°), the
// opponent's as they are.
void BuildOneOnOneLayouts(Scene& scene, HoopGameManager& manager, const CourtBuilder::HoopParts& /*hoop*/) {
  GameObject* g2 = Node(scene, "playerGroup2");
  manager.playerPos2 = Node(scene, "PlayerPos2", g2->transform(), {0.9f, 0, -6.0f})->transform();
  manager.opponentPos2 = Node(scene, "OpponentPos2", g2->transform(), {-0.9f, 0, -6.0f})->transform();
  manager.playerBallHolder2 = Rack(scene, "PlayerRack2", g2->transform(), {1.7f, 0, -5.6f});
  manager.opponentBallHolder2 = Rack(scene, "OpponentRack2", g2->transform(), {-1.7f, 0, -5.6f});
  g2->SetActive(false);
  manager.playerGroup2 = g2;

  GameObject* g3 = Node(scene, "playerGroup3");
  manager.playerPos3 = Node(scene, "PlayerPos3", g3->transform(), {0, 0, -6.0f})->transform();
  GameObject* defendSpot = Node(scene, "OpponentPos3", g3->transform(), {0, 0, -1.6f});
  defendSpot->transform()->set_rotation(Quat::Euler(0, 180, 0));
  manager.opponentPos3 = defendSpot->transform();
  manager.playerBallHolder3 = Rack(scene, "PlayerRack3", g3->transform(), {0.8f, 0, -5.6f});
  manager.opponentBallHolder3 = Rack(scene, "OpponentRack3", g3->transform(), {0.8f, 0, -1.2f});
  g3->SetActive(false);
  manager.playerGroup3 = g3;

  // Candidate opponents, standing aside until a one-on-one picks one.
  const unsigned shirts[] = {0x2F80ED, 0x27AE60};
  for (int i = 0; i < 2; ++i) {
    Character c = BuildCharacter(scene, i == 0 ? "OpponentBlue" : "OpponentGreen", nullptr, Color::Hex(shirts[i]),
                                 Color::Hex(0x222222), manager.jumpTimer);
    c.object->transform()->set_position({-4.0f - 1.2f * i, 0, -9.0f});
    c.object->SetActive(false);
    manager.characterAvaters.push_back(c.object);
  }
}

}  // namespace GameScenes
