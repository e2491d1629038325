// The launch arc through the physics world: the aim point, the rim, the hoop
// trigger and the spin.
#include "platform/physics/PhysicsFixture.h"

using namespace physics_test;

namespace {
// World gravity and the launch formula must use the same value, or the arc misses its aim. It has
// to be negative, since LaunchVelocity takes square roots of quantities divided by it.
constexpr float kGravity = -18.0f;
// Height above the release point, not above the rim. It must be at least the 0.85 climb to the
// hoop, or the descent time becomes the root of a negative number. With these values the aim is
// reached after sqrt(6/18) + sqrt(4.3/18), about 1.07 s.
constexpr float kApex = 3.0f;

struct Shot {
  float distance;
  float azimuth;  // degrees about the vertical, 0 = shooting along +z
};

// The azimuth turns the release point around the hoop, so the shot still points at it. The height
// stays 3.05 - 0.85 = 2.2.
Vector3 ReleasePoint(const Shot& s) {
  Quaternion q = Quat::AngleAxis(s.azimuth, Vec3::up);
  return kHoop + q * Vector3(0.0f, -0.85f, -s.distance);
}

struct Flight {
  float closest = 1e9f;  // to the aim point
  int triggerEnters = 0;
  int rimContacts = 0;
};

// Launches a ball at `aim` and flies it for 1.6 s over a rim with a trigger under it.
Flight Fly(const Shot& s, const Vector3& aim, bool compensate = true) {
  FreshScene();
  Physics::set_halfStepCompensation(compensate);
  // Set after FreshScene, because the rigidbody tests count on a fresh scene having gravity of
  // -9.81.
  Physics::set_gravity(Vector3(0, kGravity, 0));
  MakeRim(kHoop);
  auto* trigger = MakeBox("Score", kHoop + Vector3(0, -0.15f, 0), Vector3(0.3f, 0.02f, 0.3f), true);
  auto* hoopRec = trigger->AddComponent<ContactRecorder>();
  Vector3 from = ReleasePoint(s);
  Rigidbody* ball = MakeBall(from);
  auto* ballRec = ball->gameObject()->AddComponent<ContactRecorder>();
  Vector3 v = LaunchVelocity(from, aim, kGravity, kApex);
  ball->set_velocity(v);
  EXPECT_FLOAT_EQ(ball->velocity().y, v.y) << "the velocity set is the velocity read";
  Flight f;
  // The ball covers several centimetres per step, so the closest approach is measured to the
  // segment between two successive positions. Step ends alone could lie further from the aim than
  // the 1 cm limit.
  Vector3 prev = ball->position();
  RunSteps(1.6f, [&] {
    Vector3 p = ball->position();
    f.closest = std::min(f.closest, SegmentDistance(aim, prev, p));
    prev = p;
  });
  f.triggerEnters = hoopRec->Count("triggerEnter");
  f.rimContacts = ballRec->Count("collision");
  return f;
}
}  // namespace

// At the ring's plane a centred ball has 0.23 - 0.01 - 0.12 = 0.10 to spare on each side. The
// flight of 1.6 s outlasts the 1.07 s to the hoop, which leaves time to drop through the trigger.
TEST(PhysicsLaunch, PerfectLaunchPassesWithinACentimetreOfTheAimPointAndDropsThroughTheRing) {
  for (Shot s : {Shot{5, 0}, Shot{6, 0}, Shot{7, 0}, Shot{5, 45}, Shot{7, -90}, Shot{6, 150}}) {
    SCOPED_TRACE("distance " + std::to_string(s.distance) + " azimuth " + std::to_string(s.azimuth));
    Flight f = Fly(s, kHoop);
    EXPECT_LT(f.closest, 0.01f);
    EXPECT_EQ(f.rimContacts, 0) << "a perfect shot touches nothing on its way through the ring";
    EXPECT_EQ(f.triggerEnters, 1);
  }
}

TEST(PhysicsLaunch, WithoutHalfStepCompensationTheArcFallsShort) {
  Flight f = Fly({6, 0}, kHoop, false);
  // Fly leaves compensation off and the next test does not set it, so it is switched back on here.
  Physics::set_halfStepCompensation(true);
  EXPECT_GT(f.closest, 0.02f) << "the compensation is what brings the arc onto the aim point";
}

TEST(PhysicsLaunch, AimPointMovedByHalfAMetreMissesTheTrigger) {
  // Accuracy 0: the aim moves 0.35 m along x and z (0.49 m) and the apex drops 0.5 m.
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) {
      SCOPED_TRACE("signs " + std::to_string(sx) + ", " + std::to_string(sz));
      FreshScene();
      Physics::set_gravity(Vector3(0, kGravity, 0));
      MakeRim(kHoop);
      auto* trigger = MakeBox("Score", kHoop + Vector3(0, -0.15f, 0), Vector3(0.3f, 0.02f, 0.3f), true);
      auto* rec = trigger->AddComponent<ContactRecorder>();
      Vector3 from = ReleasePoint({6, 0});
      Rigidbody* ball = MakeBall(from);
      // Along x the aim is 0.35 off centre and the trigger reaches 0.15, so a gap of 0.20 remains,
      // more than the ball's radius of 0.12.
      ball->set_velocity(LaunchVelocity(from, kHoop + Vector3(0.35f * sx, 0, 0.35f * sz), kGravity, kApex - 0.5f));
      RunSteps(1.6f);
      EXPECT_EQ(rec->Count("triggerEnter"), 0);
    }
}

TEST(PhysicsLaunch, SpinAboutRightTimesMinusTenIsABackspin) {
  FreshScene();
  Physics::set_gravity(Vector3(0, kGravity, 0));
  for (float azimuth : {0.0f, 60.0f, -135.0f}) {
    Quaternion facing = Quat::AngleAxis(azimuth, Vec3::up);
    Vector3 forward = facing * Vec3::forward, right = facing * Vec3::right;
    Rigidbody* ball = MakeBall(Vector3(0, 10, 0));
    // The default limit of 7 rad/s would clamp the spin of 10 that is checked below.
    ball->set_maxAngularVelocity(100.0f);
    ball->gameObject()->transform()->set_rotation(Quat::identity);
    ball->set_velocity(forward * 5.0f + Vec3::up * 5.0f);
    // At 10 rad/s for 0.05 s the ball turns about 0.5 rad, which takes its top to about -sin(0.5)
    // = -0.48 along forward.
    ball->AddTorque(right * -10.0f, ForceMode::VelocityChange);
    RunSteps(0.05f);
    // The top of the ball turns back toward the shooter.
    Vector3 top = ball->transform()->rotation() * Vec3::up;
    EXPECT_LT(Vec3::Dot(top, forward), -0.1f) << "azimuth " << azimuth;
    EXPECT_NEAR(Vec3::Magnitude(ball->angularVelocity()), 10.0f, 0.03f) << "less a little angular drag";
    Object::DestroyImmediate(ball->gameObject());
  }
}

// The three balls fly in lanes 5 apart along x, so they never meet and one run covers all three
// obstacles.
TEST(PhysicsLaunch, FastBallNeverTunnelsThroughBoardRimOrThinTrigger) {
  FreshScene();
  Physics::set_gravity(Vector3(0, 0, 0));
  // Board: 5 cm thick, its front face at z = 1.
  MakeBox("Board", Vector3(0, 0, 1.025f), Vector3(1.8f, 1.05f, 0.05f));
  Rigidbody* toBoard = MakeBall(Vector3(0, 0, -1));
  toBoard->set_velocity(Vector3(0, 0, 12));
  // A rim capsule 2 cm thick across the path of another ball.
  auto* bar = GameObject::Create("Bar");
  bar->transform()->set_position(Vector3(5, 0, 1));
  auto* cap = bar->AddComponent<CapsuleCollider>();
  cap->set_direction(0);
  cap->set_radius(kRimTube);
  cap->set_height(0.5f);
  Rigidbody* toRim = MakeBall(Vector3(5, 0, -1));
  toRim->set_velocity(Vector3(0, 0, 12));
  // A trigger one centimetre deep.
  auto* thin = MakeBox("Thin", Vector3(10, 0, 1), Vector3(0.5f, 0.5f, 0.01f), true);
  auto* rec = thin->AddComponent<ContactRecorder>();
  Rigidbody* toTrigger = MakeBall(Vector3(10, 0, -1));
  toTrigger->set_velocity(Vector3(0, 0, 12));
  // Depths are sampled after each step and count as overlap when positive. The rim depth uses the
  // distance to the bar's centre point, which equals the distance to its axis while the ball stays
  // at x = 5.
  float deepestBoard = 0, deepestRim = 0;
  RunSteps(0.5f, [&] {
    deepestBoard = std::max(deepestBoard, toBoard->position().z + kBallRadius - 1.0f);
    float d = Vec3::Distance(Vector3(toRim->position().x - 5, toRim->position().y, toRim->position().z - 1), {});
    deepestRim = std::max(deepestRim, kBallRadius + kRimTube - d);
  });
  EXPECT_LT(toBoard->position().z, 1.0f) << "bounced back off the board";
  EXPECT_LT(deepestBoard, 0.03f);
  EXPECT_LT(toRim->position().z, 1.0f) << "stopped by the rim";
  EXPECT_LT(deepestRim, 0.03f);
  EXPECT_EQ(rec->Count("triggerEnter"), 1);
  // A trigger reports the ball without stopping it: 12 m/s for 0.5 s carries it from z = -1 to
  // about 5.
  EXPECT_GT(toTrigger->position().z, 1.5f);
}
