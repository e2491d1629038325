// Rigidbody operations: gravity, kinematic carrying, parenting, spin limits.
#include "platform/physics/PhysicsFixture.h"

#include "platform/physics/MeshCollider.h"

using namespace physics_test;

// Gravity changes halfway through the run, and the second half is measured as a difference from
// the speed already gained. The ball without gravity must ignore both values, so its height stays
// exactly 10.
TEST(PhysicsRigidbody, WorldGravityAppliesToEveryBodyFromTheNextStep) {
  FreshScene();
  Rigidbody* a = MakeBall(Vector3(0, 10, 0));
  Rigidbody* b = MakeBall(Vector3(5, 10, 0));
  b->set_useGravity(false);
  RunSteps(0.5f);
  EXPECT_NEAR(a->velocity().y, -9.81f * 0.5f, 0.05f);
  EXPECT_NEAR(b->velocity().y, 0.0f, 1e-5f);
  Physics::set_gravity(Vector3(0, -18, 0));
  float before = a->velocity().y;
  RunSteps(0.5f);
  EXPECT_NEAR(a->velocity().y - before, -18.0f * 0.5f, 0.05f);
  EXPECT_FLOAT_EQ(b->position().y, 10.0f);
}

TEST(PhysicsRigidbody, VelocityReadsBackAsSetAndTracksTheAnalyticFlight) {
  FreshScene();
  Physics::set_gravity(Vector3(0, -18, 0));
  Rigidbody* ball = MakeBall(Vector3(0, 0, 0));
  ball->set_velocity(Vector3(1, 9, 2));
  EXPECT_EQ(ball->velocity(), Vector3(1, 9, 2));
  RunSteps(0.5f);
  // RunSteps rounds up to whole steps, so the formulas use the time actually simulated. This needs
  // fixedTime to start at zero in a fresh scene. At t = 0.5 the speed is 9 - 9 = 0 and the height
  // 4.5 - 2.25 = 2.25.
  float t = Time::fixedTime();
  EXPECT_NEAR(ball->velocity().y, 9.0f - 18.0f * t, 1e-3f);
  EXPECT_NEAR(ball->position().y, 9.0f * t - 9.0f * t * t, 1e-3f);
}

// While kinematic, the ball takes its pose from the parent transform: hand (2, 1.5, 0) plus local
// offset (0, 0.1, 0.2) gives (2, 1.6, 0.2).
TEST(PhysicsRigidbody, KinematicBodyFollowsItsCarrierThenFlies) {
  FreshScene();
  auto* hand = GameObject::Create("Hand");
  Rigidbody* ball = MakeBall(Vector3(0, 1, 0));
  ball->set_isKinematic(true);
  ball->set_useGravity(false);
  ball->transform()->SetParent(hand->transform(), true);
  ball->transform()->set_localPosition(Vector3(0, 0.1f, 0.2f));
  hand->transform()->set_position(Vector3(2, 1.5f, 0));
  RunSteps(0.2f);
  EXPECT_NEAR(Vec3::Distance(ball->position(), Vector3(2, 1.6f, 0.2f)), 0.0f, 1e-5f);
  // Released where the hand put it, at rest, then it falls.
  hand->transform()->set_position(Vector3(3, 1.5f, 0));
  ball->transform()->SetParent(nullptr, true);
  ball->set_isKinematic(false);
  ball->set_useGravity(true);
  EXPECT_EQ(ball->velocity(), Vector3(0.0f));
  RunSteps(0.3f);
  EXPECT_NEAR(ball->position().x, 3.0f, 1e-4f);
  // From 1.6 the ball falls about 0.44 in 0.3 s, to near 1.16.
  EXPECT_LT(ball->position().y, 1.3f);
}

// The centres touch at 0.24, so the pusher reaches the ball after about 0.06 of travel.
TEST(PhysicsRigidbody, KinematicBodyPushesDynamicOnes) {
  FreshScene();
  Physics::set_gravity(Vector3(0.0f));
  Rigidbody* pusher = MakeBall(Vector3(0, 0, 0));
  pusher->set_isKinematic(true);
  Rigidbody* ball = MakeBall(Vector3(0.3f, 0, 0));
  // The pusher moves 0.01 after each step, and the expected 0.6 means about 60 steps in 0.5 s, a
  // fixed step near 1/120 s. The last move comes after the last step, and the tolerance of 0.02
  // leaves room for the body to trail by one move.
  RunSteps(0.5f, [&] { pusher->transform()->set_position(pusher->transform()->position() + Vector3(0.01f, 0, 0)); });
  EXPECT_GT(ball->position().x, 0.5f);
  EXPECT_NEAR(pusher->position().x, 0.6f, 0.02f) << "nothing pushes a kinematic body back";
}

// The second ball is the control: same launch, 10 further along x, never reparented. The launcher
// is both shifted and turned, so mixing up local and world coordinates would separate the two
// paths.
TEST(PhysicsRigidbody, ReparentingADynamicBodyLeavesItsFlightAlone) {
  FreshScene();
  auto* launcher = GameObject::Create("Launcher");
  launcher->transform()->set_position(Vector3(4, 1, -2));
  launcher->transform()->set_rotation(Quat::Euler(0, 70, 0));
  Rigidbody* a = MakeBall(Vector3(0, 2, 0));
  Rigidbody* b = MakeBall(Vector3(10, 2, 0));
  a->set_velocity(Vector3(1, 5, 0));
  b->set_velocity(Vector3(1, 5, 0));
  RunSteps(0.1f);
  a->transform()->SetParent(launcher->transform(), true);
  RunSteps(0.5f);
  EXPECT_NEAR(Vec3::Distance(a->position() + Vector3(10, 0, 0), b->position()), 0.0f, 1e-4f);
  // The transform under its new parent must still report the world position of the body.
  EXPECT_NEAR(Vec3::Distance(a->transform()->position(), a->position()), 0.0f, 1e-4f);
}

// The jump of 5 in height must not be read as motion: the ball keeps its 2 along x and gains no
// vertical drift.
TEST(PhysicsRigidbody, MovingTheTransformTeleportsAndKeepsTheVelocity) {
  FreshScene();
  Physics::set_gravity(Vector3(0.0f));
  Rigidbody* ball = MakeBall(Vector3(0, 0, 0));
  ball->set_velocity(Vector3(2, 0, 0));
  RunSteps(0.1f);
  ball->transform()->set_position(Vector3(0, 5, 0));
  RunSteps(0.1f);
  EXPECT_NEAR(ball->position().y, 5.0f, 1e-5f);
  EXPECT_NEAR(ball->velocity().x, 2.0f, 1e-4f);
}

// The limit is applied during a step, not when the torque is added, so -10 can be read back before
// the first step and 7 after it.
TEST(PhysicsRigidbody, AngularSpeedIsClampedToTheMaximum) {
  FreshScene();
  Rigidbody* ball = MakeBall(Vector3(0, 10, 0));
  EXPECT_FLOAT_EQ(ball->maxAngularVelocity(), 7.0f);
  ball->set_mass(5.0f);
  // Without drag the speeds after clamping can be compared almost exactly.
  ball->set_angularDrag(0.0f);
  ball->AddTorque(Vector3(-10, 0, 0), ForceMode::VelocityChange);
  EXPECT_FLOAT_EQ(ball->angularVelocity().x, -10.0f) << "a velocity change ignores mass";
  RunSteps(0.05f);
  EXPECT_NEAR(Vec3::Magnitude(ball->angularVelocity()), 7.0f, 1e-3f);
  ball->set_maxAngularVelocity(100.0f);
  ball->AddTorque(Vector3(-50, 0, 0), ForceMode::VelocityChange);
  RunSteps(0.05f);
  // The clamped speed is what the body really keeps: 7 + 50 = 57, not 10 + 50 = 60.
  EXPECT_NEAR(Vec3::Magnitude(ball->angularVelocity()), 57.0f, 1e-3f);
}

TEST(PhysicsRigidbody, AngularDragSlowsTheSpin) {
  FreshScene();
  Physics::set_gravity(Vector3(0.0f));
  Rigidbody* ball = MakeBall(Vector3(0, 0, 0));
  ball->set_angularDrag(0.5f);
  ball->set_angularVelocity(Vector3(0, 4, 0));
  RunSteps(1.0f);
  // Continuous drag would leave 4 * exp(-0.5), about 2.43. The tolerance of 0.1 also admits drag
  // applied once per step.
  EXPECT_NEAR(ball->angularVelocity().y, 4.0f * std::exp(-0.5f), 0.1f);
}

// Impulse (0, 4, 2) over mass 0.5 gives velocity (0, 8, 4), readable before any step has run.
TEST(PhysicsRigidbody, ImpulseChangesVelocityByImpulseOverMass) {
  FreshScene();
  Physics::set_gravity(Vector3(0, -18, 0));
  Rigidbody* ball = MakeBall(Vector3(0, 0, 0));
  ball->set_mass(0.5f);
  ball->AddForce(Vector3(0, 4, 2), ForceMode::Impulse);
  EXPECT_NEAR(ball->velocity().y, 8.0f, 1e-5f);
  RunSteps(0.4f);
  float t = Time::fixedTime();
  EXPECT_NEAR(ball->position().y, 8.0f * t - 9.0f * t * t, 1e-3f) << "an impulse also starts an analytic arc";
}

TEST(PhysicsRigidbody, InstantiatedBallsAreSeparateBodies) {
  FreshScene();
  Rigidbody* original = MakeBall(Vector3(0, 5, 0));
  original->gameObject()->MarkAsTemplate();
  // Counted after the template is marked, so the check holds whether or not the template itself
  // has a body in the world.
  int before = Physics::bodyCount();
  GameObject* a = Object::Instantiate(original->gameObject());
  GameObject* b = Object::Instantiate(original->gameObject());
  // Both copies start at the template's position; moving this one along z keeps them from
  // colliding.
  b->transform()->set_position(Vector3(0, 5, 3));
  EXPECT_EQ(Physics::bodyCount(), before + 2);
  a->GetComponent<Rigidbody>()->set_velocity(Vector3(3, 0, 0));
  RunSteps(0.2f);
  EXPECT_GT(a->transform()->position().x, 0.5f);
  EXPECT_FLOAT_EQ(b->transform()->position().x, 0.0f);
  EXPECT_FLOAT_EQ(original->transform()->position().y, 5.0f) << "the template never simulates";
}

TEST(PhysicsRigidbody, BallRestsOnATriangleMesh) {
  FreshScene();
  auto* ground = GameObject::Create("Mesh");
  // Two triangles form a flat square, wound so that their normals point up toward the ball. The
  // ball lands at the origin, on the diagonal the triangles share.
  ground->AddComponent<MeshCollider>()->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
  auto* rec = ground->AddComponent<ContactRecorder>();
  Rigidbody* ball = MakeBall(Vector3(0, 1, 0), "0", 0.0f);
  RunSteps(1.5f);
  EXPECT_NEAR(ball->position().y, kBallRadius, 0.01f);
  // One contact shows that touching both triangles counts as a single collision and that the ball,
  // with zero bounciness, does not leave and hit again.
  EXPECT_EQ(rec->Count("collision"), 1);
}

// The near faces lie at 1.4 for the trigger, 2.5 for Near and 5.5 for Far. By default the ray
// passes through the trigger; the last argument makes it count.
TEST(PhysicsRigidbody, RaycastFindsTheClosestSolid) {
  FreshScene();
  MakeBox("Near", Vector3(0, 0, 3), Vector3(1, 1, 1));
  MakeBox("Far", Vector3(0, 0, 6), Vector3(1, 1, 1));
  MakeBox("Ghost", Vector3(0, 0, 1.5f), Vector3(1, 1, 0.2f), true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vec3::forward, hit));
  EXPECT_EQ(hit.collider->name(), "Near");
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vec3::forward, hit, 100.0f, true));
  EXPECT_EQ(hit.collider->name(), "Ghost");
  EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), Vec3::back, hit));
}

TEST(PhysicsRigidbody, QuietStepsStillFollowWhatCodeMovesResizesAndDestroys) {
  FreshScene();
  Physics::set_gravity(Vector3(0.0f));
  GameObject* wall = MakeBox("Wall", Vector3(0, 0, 5), Vector3(2, 2, 0.2f));
  GameObject* low = MakeBox("Low", Vector3(0, -5, 10), Vector3(2, 2, 0.2f));
  Rigidbody* ball = MakeBall(Vector3(0, 5, 0));
  ball->set_velocity(Vector3(1, 0, 0));
  // Steps in which nothing is made or destroyed.
  RunSteps(0.1f);
  const float h = Time::fixedDeltaTime();
  RaycastHit hit;
  // Returns -1 for a miss, a value no hit distance can take.
  auto distance = [&](const Vector3& from) {
    return Physics::Raycast(from, Vector3(0, 0, 1), hit) ? hit.distance : -1.0f;
  };

  wall->transform()->set_position(Vector3(0, 0, 3));
  Vector3 teleported(0, 5, -2);
  ball->transform()->set_position(teleported);
  // One step exactly, so what was moved just before must be seen by the very next step. The wall's
  // near face is then at 3 - 0.1 = 2.9.
  RunSteps(h);
  EXPECT_NEAR(distance(Vector3(0.0f)), 2.9f, 1e-4f);
  EXPECT_NEAR(Vec3::Distance(ball->position(), teleported + Vector3(h, 0, 0)), 0.0f, 1e-4f);

  // A resized collider gets a new shape; what comes after it in the same step still moves.
  wall->transform()->set_localScale(Vector3(1, 1, 5));
  low->transform()->set_position(Vector3(0, -5, 4));
  RunSteps(h);
  // Scaling z by 5 makes the wall 1.0 thick, which brings its near face to 3 - 0.5 = 2.5.
  EXPECT_NEAR(distance(Vector3(0.0f)), 2.5f, 1e-4f);
  EXPECT_NEAR(distance(Vector3(0, -5, 0)), 3.9f, 1e-4f);

  Object::Destroy(low);
  RunSteps(h);
  EXPECT_EQ(distance(Vector3(0, -5, 0)), -1.0f);
  EXPECT_NEAR(ball->velocity().x, 1.0f, 1e-5f);
}
