// The net: it follows the ball it is given and never changes the shot.
#include "platform/physics/PhysicsFixture.h"

#include "platform/physics/Cloth.h"

using namespace physics_test;

namespace {
// What one shot left behind, so that a run with the net can be compared with one without it.
struct Outcome {
  int makes = 0;
  // The ball's position, one entry for each physics step.
  std::vector<Vector3> path;
  // The farthest any node got from its starting place, over all nodes and steps.
  float netMoved = 0;
};

// A shot at `aim` through a rim with a net and a trigger under it.
Outcome Shoot(const Vector3& aim, bool withNet) {
  FreshScene();
  // A static switch shared by all cloths; it is turned on again before returning so that later
  // tests find the net simulated.
  Cloth::set_simulationEnabled(withNet);
  Physics::set_gravity(Vector3(0, -18, 0));
  GameObject* rim = MakeRim(kHoop);
  auto* net = GameObject::Create("Net");
  net->transform()->SetParent(rim->transform(), false);
  auto* cloth = net->AddComponent<Cloth>();
  auto* trigger = MakeBox("Score", kHoop + Vector3(0, -0.15f, 0), Vector3(0.3f, 0.02f, 0.3f), true);
  auto* rec = trigger->AddComponent<ContactRecorder>();
  Vector3 from = kHoop + Vector3(0, -0.85f, -6);
  Rigidbody* ball = MakeBall(from);
  cloth->SetClothColliders(ball->GetComponent<SphereCollider>());
  // The launch is worked out for the same −18 gravity set above; change one and the shot no longer
  // goes through `aim`.
  ball->set_velocity(LaunchVelocity(from, aim, -18.0f, 3.0f));
  // Taken before the first step, so any movement counts from the untouched net.
  std::vector<Vector3> rest = cloth->nodePositions();
  Outcome o;
  RunSteps(1.5f, [&] {
    o.path.push_back(ball->position());
    std::vector<Vector3> now = cloth->nodePositions();
    for (std::size_t i = 0; i < now.size(); ++i) o.netMoved = std::max(o.netMoved, Vec3::Distance(now[i], rest[i]));
  });
  o.makes = rec->Count("triggerEnter");
  Cloth::set_simulationEnabled(true);
  return o;
}
}  // namespace

TEST(PhysicsCloth, MakesAndMissesAreTheSameWithAndWithoutTheNet) {
  // A shot at the centre and two off it, so that the paths are compared for more than a clean
  // drop.
  for (Vector3 aim : {kHoop, kHoop + Vector3(0.2f, 0, 0.2f), kHoop + Vector3(-0.35f, 0, 0.35f)}) {
    Outcome with = Shoot(aim, true), without = Shoot(aim, false);
    EXPECT_EQ(with.makes, without.makes);
    // The loop below indexes both paths by the first one's length.
    ASSERT_EQ(with.path.size(), without.path.size());
    for (std::size_t i = 0; i < with.path.size(); ++i)
      ASSERT_EQ(with.path[i], without.path[i]) << "step " << i << ": the net must not push the ball";
  }
}

TEST(PhysicsCloth, NetSwingsWhenTheBallDropsThroughAndRestsWithoutSimulation) {
  Outcome with = Shoot(kHoop, true);
  EXPECT_EQ(with.makes, 1);
  EXPECT_GT(with.netMoved, 0.03f) << "the ball pushed the net";
  EXPECT_LT(with.netMoved, 0.5f) << "and the net stayed a net";
  Outcome without = Shoot(kHoop, false);
  // Exactly zero: with simulation off the nodes must not move at all, not even sag.
  EXPECT_EQ(without.netMoved, 0.0f);
}

TEST(PhysicsCloth, PinnedRingFollowsTheHoopAndLostCollidersAreDropped) {
  FreshScene();
  auto* hoop = GameObject::Create("Hoop");
  auto* cloth = hoop->AddComponent<Cloth>();
  Rigidbody* ball = MakeBall(Vector3(0, -0.2f, 0));
  ball->set_useGravity(false);
  cloth->SetClothColliders(ball->GetComponent<SphereCollider>());
  ASSERT_EQ(cloth->sphereColliders().size(), 1u);
  RunSteps(0.1f);
  EXPECT_TRUE(cloth->simulating());
  // The cloth was given this ball's collider and is not told of its loss; the steps that follow
  // must cope with it.
  Object::DestroyImmediate(ball->gameObject());
  hoop->transform()->set_position(Vector3(100, 0, 0));
  RunSteps(0.5f);
  std::vector<Vector3> nodes = cloth->nodePositions();
  ASSERT_EQ(static_cast<int>(nodes.size()), cloth->nodeCount());
  // Node 0 is pinned on the ring, one topRadius along x from the hoop, so it must land at 100 +
  // topRadius.
  EXPECT_NEAR(Vec3::Distance(nodes[0], Vector3(100 + cloth->topRadius, 0, 0)), 0.0f, 1e-4f);
  for (const Vector3& n : nodes) EXPECT_NEAR(n.x, 100.0f, 0.6f) << "the whole net came along";
  cloth->SetClothColliders(nullptr);
  EXPECT_TRUE(cloth->sphereColliders().empty());
}

TEST(PhysicsCloth, SettledNetWakesForABallDroppedThroughAndForItsHoopMoving) {
  FreshScene();
  Physics::set_gravity(Vector3(0, -18, 0));
  GameObject* rim = MakeRim(kHoop);
  auto* net = GameObject::Create("Net");
  net->transform()->SetParent(rim->transform(), false);
  auto* cloth = net->AddComponent<Cloth>();
  // Held above the ring, a little off its axis so that it brushes the net.
  Rigidbody* ball = MakeBall(kHoop + Vector3(0.06f, 1.5f, 0));
  // Kinematic, so it hangs above the net while the net settles instead of falling through.
  ball->set_isKinematic(true);
  cloth->SetClothColliders(ball->GetComponent<SphereCollider>());
  RunSteps(3.0f);
  ASSERT_TRUE(cloth->resting()) << "a hanging net settles";
  const std::uint64_t settled = cloth->nodesVersion();
  std::vector<Vector3> rest = cloth->nodePositions();
  RunSteps(0.5f);
  // Exact equality is meant: a resting net is left alone, and its version stays the same along
  // with its nodes.
  EXPECT_EQ(cloth->nodePositions(), rest);
  EXPECT_EQ(cloth->nodesVersion(), settled);

  // Nothing touches the cloth here; the falling ball alone has to wake it.
  ball->set_isKinematic(false);
  float moved = 0.0f;
  RunSteps(1.0f, [&] {
    std::vector<Vector3> now = cloth->nodePositions();
    for (std::size_t i = 0; i < now.size(); ++i) moved = std::max(moved, Vec3::Distance(now[i], rest[i]));
  });
  EXPECT_GT(moved, 0.03f) << "the ball woke the net";
  EXPECT_NE(cloth->nodesVersion(), settled);

  // With the ball gone, the only thing left that can wake the net is the hoop.
  Object::DestroyImmediate(ball->gameObject());
  RunSteps(3.0f);
  ASSERT_TRUE(cloth->resting());
  rim->transform()->set_position(kHoop + Vector3(0.2f, 0, 0));
  // A single fixed step must both wake the net and carry the pinned ring along.
  RunSteps(Time::fixedDeltaTime());
  EXPECT_FALSE(cloth->resting());
  EXPECT_NEAR(cloth->nodePositions()[0].x, kHoop.x + 0.2f + cloth->topRadius, 1e-4f) << "the pins follow the hoop";
}
