#pragma once
// A small court for the shooting tests: the real hoop (rim, board, make
// volume) in a real physics world, racks of numbered balls, a launcher aimed
// at the rim's centre, and a stand-in for the level variant's manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/controllers/ABTestController.h"
#include "game/controllers/PlayerController.h"
#include "game/gameplay/BallHolder.h"
#include "game/gameplay/BallLauncher.h"
#include "game/gameplay/BallPool.h"
#include "game/gameplay/BasketBall.h"
#include "game/gameplay/LevelShotHooks.h"
#include "game/gameplay/ScorePoint.h"
#include "game/scenes/CourtBuilder.h"
#include "game/ui/SliderUpdater.h"
#include "packages/vibrations/Vibrations.h"
#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Cloth.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/PlayerPrefs.h"

namespace shooting_test {

// Everything class-wide that the shooting code touches, back to a clean start.
inline void FreshWorld(std::uint32_t seed = 1) {
  EngineState::Reset();
  SceneManager::CreateEmptyScene();
  PlayerPrefs::DropUnsaved();
  PlayerPrefs::DeleteAll();
  Vibrations::UseRecorder();
  Random::InitState(seed);
}

// Records what the level variant's manager would be told.
class FakeLevel : public ComponentT<FakeLevel>, public LevelShotHooks {
 public:
  std::vector<int> scored;
  std::vector<int> missed;
  int airballs = 0;
  std::vector<float> hints;
  int careerShoots = 0;
  int gameEnds = 0;
  GamePhase phase = GamePhase::GAME;
  Vector3 start{0, 0, -6};
  Ref<BallLauncher> launcher;

  int maxShots() const override { return 25; }
  int shotsPerPos() const override { return 5; }
  float jumpTimer() const override { return 0.35f; }
  GamePhase CurrentPhase() const override { return phase; }
  void ChangePhase(GamePhase p) override { phase = p; }
  void GameEnd() override { ++gameEnds; }
  void SetClothColliders(SphereCollider*) override {}
  void AddCareerShoot() override { ++careerShoots; }
  Vector3 PlayerStartPosition() const override { return start; }
  BallLauncher* GetBallLauncher() const override { return launcher.get(); }
  void ShowHint(float accrucy, float) override { hints.push_back(accrucy); }
  void AddScore(int index) override { scored.push_back(index); }
  void MissBall(int index) override { missed.push_back(index); }
  void Airball() override { ++airballs; }
};

// A ball as the racks expect it: first child the flight effect, a money skin.
inline GameObject* MakeBall(Transform* parent, const std::string& name = "Ball") {
  auto* go = GameObject::Create(name);
  if (parent) go->transform()->SetParent(parent, false);
  auto* effect = GameObject::Create("FlightEffect");
  effect->transform()->SetParent(go->transform(), false);
  effect->SetActive(false);
  auto* skin = GameObject::Create("MoneySkin");
  skin->transform()->SetParent(go->transform(), false);
  skin->SetActive(false);
  auto* col = go->AddComponent<SphereCollider>();
  col->set_radius(CourtBuilder::kBallRadius);
  col->set_material({0.5f, 0.6f});
  auto* rb = go->AddComponent<Rigidbody>();
  rb->set_mass(0.6f);
  rb->set_isKinematic(true);  // resting on the rack until shot
  go->AddComponent<BasketBall>()->ballSkin = skin;
  return go;
}

// A holder with `n` inactive balls.
inline BallHolder* MakeHolder(int n) {
  auto* go = GameObject::Create("BallHolder");
  go->transform()->set_position({0, -20, 0});
  auto* holder = go->AddComponent<BallHolder>();
  for (int i = 0; i < n; ++i) MakeBall(go->transform())->SetActive(false);
  return holder;
}

// A rack of five slots in a row at `origin`, taking `maxBalls` balls.
inline BallPool* MakeRack(Transform* parent, const Vector3& origin, int maxBalls) {
  auto* go = GameObject::Create("Rack");
  if (parent) go->transform()->SetParent(parent, false);
  go->transform()->set_localPosition(origin);
  auto* pool = go->AddComponent<BallPool>();
  pool->maxBalls = maxBalls;
  for (int i = 0; i < BallPool::kRackSize; ++i) {
    auto* slot = GameObject::Create("Slot" + std::to_string(i));
    slot->transform()->SetParent(go->transform(), false);
    slot->transform()->set_localPosition({0.3f * static_cast<float>(i), 0.8f, 0});
    pool->ballsPos.emplace_back(slot->transform());
  }
  return pool;
}

// Court, hoop at (0, 3.05, 0) with a ScorePoint on its make volume, launcher.
struct Court {
  CourtBuilder::HoopParts hoop;
  CourtBuilder::CourtParts court;
  BallLauncher* launcher = nullptr;
};

inline Court MakeCourt() {
  Court c;
  Scene& scene = *SceneManager::GetActiveScene();
  c.court = CourtBuilder::BuildCourt(scene);
  c.hoop = CourtBuilder::BuildHoop(scene, {0, CourtBuilder::kRimHeight, 0});
  // The make volume sits 18 cm under the rim and 20 cm across: a ball that
  // flies in low under the rim from the side (through the net, which never
  // pushes balls) cannot reach it there.
  c.hoop.makeTrigger->transform()->set_localPosition({0, -0.18f, 0});
  c.hoop.makeTrigger->GetComponent<BoxCollider>()->set_size({0.2f, 0.02f, 0.2f});
  c.hoop.makeTrigger->AddComponent<ScorePoint>();
  auto* go = GameObject::Create("Launcher");
  c.launcher = go->AddComponent<BallLauncher>();
  c.launcher->target = c.hoop.aimPoint->transform();
  return c;
}

inline void RunFor(float seconds, float dt = 1.0f / 60.0f) {
  const int frames = static_cast<int>(seconds / dt + 0.5f);
  for (int i = 0; i < frames; ++i) Engine::Tick(dt);
}

}  // namespace shooting_test
