// The shooters' capsule: jumps against the floor.
#include "platform/physics/PhysicsFixture.h"

#include "platform/physics/CharacterController.h"

using namespace physics_test;

namespace {
// The shooters' per-frame vertical motion.
struct Jumper {
  CharacterController* controller;
  float gravity = -12.0f;
  float velocityY = 0.0f;
  void Frame(float dt) {
    velocityY += dt * gravity;
    controller->Move(Vector3(0, velocityY * dt, 0));
    if (controller->isGrounded()) velocityY = 0;
  }
};
}  // namespace

TEST(PhysicsCharacter, LandsOnTheFloorAndJumpsToItsApexOnTime) {
  FreshScene();
  MakeBox("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
  auto* go = GameObject::Create("Player");
  go->transform()->set_position(Vector3(0, 0.5f, 0));
  Jumper j{go->AddComponent<CharacterController>()};
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 60; ++i) j.Frame(dt);
  EXPECT_TRUE(j.controller->isGrounded());
  EXPECT_NEAR(go->transform()->position().y, 0.0f, 0.015f);
  // Take-off speed −gravity × 0.35 s: the apex comes 0.35 s later.
  j.velocityY = -j.gravity * 0.35f;
  float apexTime = 0, apex = -1, t = 0;
  bool airborne = false;
  for (int i = 0; i < 60; ++i) {
    j.Frame(dt);
    t += dt;
    airborne = airborne || !j.controller->isGrounded();
    if (go->transform()->position().y > apex) {
      apex = go->transform()->position().y;
      apexTime = t;
    }
  }
  EXPECT_TRUE(airborne);
  EXPECT_NEAR(apexTime, 0.35f, 1.5f * dt);
  EXPECT_NEAR(apex, 0.5f * 12.0f * 0.35f * 0.35f, 0.05f);
  EXPECT_TRUE(j.controller->isGrounded()) << "back on the floor after 0.7 s";
}

TEST(PhysicsCharacter, IgnoresTriggersAndBallsButStopsAtWalls) {
  FreshScene();
  MakeBox("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
  MakeBox("Score", Vector3(0, 0.05f, 0), Vector3(2, 0.02f, 2), true);
  MakeBox("Wall", Vector3(1.0f, 1, 0), Vector3(0.2f, 2, 2));
  auto* go = GameObject::Create("Player");
  go->transform()->set_position(Vector3(0, 0.3f, 0));
  auto* cc = go->AddComponent<CharacterController>();
  cc->Move(Vector3(0, -1, 0));
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(go->transform()->position().y, cc->skinWidth, 2e-3f) << "fell through the trigger onto the floor";
  cc->Move(Vector3(2, 0, 0));
  EXPECT_NEAR(go->transform()->position().x, 0.9f - cc->radius - cc->skinWidth, 2e-3f);
  EXPECT_TRUE(cc->collisionFlags() & CharacterController::Sides);
}

// Resting on the ground skips the sweep; the ground going away or moving must
// still be noticed.
TEST(PhysicsCharacter, RestingNoticesTheGroundGoingOrMoving) {
  FreshScene();
  GameObject* floor = MakeBox("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
  MakeBox("Ledge", Vector3(0, -2.5f, 0), Vector3(10, 1, 10));
  auto* go = GameObject::Create("Player");
  go->transform()->set_position(Vector3(0, 0.2f, 0));
  Jumper j{go->AddComponent<CharacterController>()};
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 60; ++i) j.Frame(dt);
  ASSERT_TRUE(j.controller->isGrounded());
  const float rest = go->transform()->position().y;
  for (int i = 0; i < 30; ++i) j.Frame(dt);
  EXPECT_EQ(go->transform()->position().y, rest);

  // Moved down by a metre (the physics step carries the move into the world).
  floor->transform()->set_position(Vector3(0, -1.5f, 0));
  Physics::Simulate(dt);
  for (int i = 0; i < 60; ++i) j.Frame(dt);
  EXPECT_TRUE(j.controller->isGrounded());
  EXPECT_NEAR(go->transform()->position().y, rest - 1.0f, 0.02f);

  // Gone: the player falls to the ledge below.
  Object::DestroyImmediate(floor);
  for (int i = 0; i < 90; ++i) j.Frame(dt);
  EXPECT_TRUE(j.controller->isGrounded());
  EXPECT_NEAR(go->transform()->position().y, rest - 2.0f, 0.02f);
}

TEST(PhysicsCharacter, StandingStillUnderATurnedParentLeavesTheTreeUntold) {
  FreshScene();
  MakeBox("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
  auto* group = GameObject::Create("Orbit");
  group->transform()->set_position(Vector3(0.37f, 0.0f, -1.3f));
  group->transform()->set_rotation(Quat::AngleAxis(37.0f, Vec3::up));
  auto* go = GameObject::Create("Player");
  go->transform()->SetParent(group->transform(), false);
  go->transform()->set_localPosition(Vector3(0.21f, 0.4f, 0.77f));
  Jumper j{go->AddComponent<CharacterController>()};
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 60; ++i) j.Frame(dt);
  ASSERT_TRUE(j.controller->isGrounded());
  // Pressed down against the floor frame after frame: once the round trip
  // through the parent settles, the transform is no longer touched.
  unsigned long version = go->transform()->version();
  int touched = 0;
  for (int i = 0; i < 30; ++i) {
    j.Frame(dt);
    touched += go->transform()->version() != version;
    version = go->transform()->version();
  }
  EXPECT_TRUE(j.controller->isGrounded());
  EXPECT_LE(touched, 3);
  EXPECT_NEAR(go->transform()->position().y, 0.0f, 0.015f);
  // A real step still moves it and tells the tree.
  const Vector3 before = go->transform()->position();
  j.controller->Move(Vector3(0.1f, 0, 0));
  EXPECT_NE(go->transform()->version(), version);
  EXPECT_NEAR(go->transform()->position().x - before.x, 0.1f, 1e-4f);
}
