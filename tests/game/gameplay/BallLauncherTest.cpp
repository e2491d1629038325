// The launch solver against the real hoop and physics world.
#include "game/gameplay/ShootingFixture.h"

#include <cmath>

#include "platform/physics/Physics.h"

using namespace shooting_test;

namespace {
// A ball held at release height `distance` metres from the rim, in direction `degrees`.
Rigidbody* BallAt(float distance, float degrees, const std::string& name = "3") {
  // At 0 degrees the ball is straight out along -z from the rim, and at 90 along +x. Six metres at
  // 0 degrees gives (0, 2.2, -6).
  const float a = degrees * Mathf::Deg2Rad;
  GameObject* ball = MakeBall(nullptr, name);
  ball->transform()->set_position({distance * std::sin(a), 2.2f, -distance * std::cos(a)});
  return ball->GetComponent<Rigidbody>();
}

struct Flight {
  int entries = 0;
  // Starts far beyond any real distance, so the first frame replaces it.
  float closest = 1e9f;  // nearest pass of the ball's centre to the aim point
};

Flight Shoot(Court& c, FakeLevel* level, Rigidbody* ball, float accrucy) {
  // Entries are counted as a difference, so scores already in the level are not credited to this
  // shot.
  const std::size_t before = level->scored.size();
  c.launcher->Launch(ball, Vec3::right, accrucy, 0.35f);
  Flight f;
  // A Ref turns empty when its object is destroyed, where a plain pointer would dangle, so the
  // loop can test it on each frame.
  Ref<Rigidbody> live = ball;
  const Vector3 aim = c.hoop.aimPoint->transform()->position();
  // Four seconds of flight, which ends before the launcher destroys the ball at five.
  for (int i = 0; i < 240; ++i) {
    Engine::Tick(1.0f / 60.0f);
    if (live) f.closest = std::min(f.closest, Vec3::Distance(live->position(), aim));
  }
  f.entries = static_cast<int>(level->scored.size() - before);
  return f;
}
}  // namespace

TEST(BallLauncherSolve, AimOffsetAndApexFollowTheShortfall) {
  FreshWorld();
  Court c = MakeCourt();
  Rigidbody* ball = BallAt(6.0f, 0.0f);
  // The solver reads the ball from this field, so it has to be set when CalculateLaunchData is
  // called without Launch.
  c.launcher->ball = ball;
  const Vector3 P = ball->transform()->position();
  const Vector3 Q = c.hoop.aimPoint->transform()->position();
  struct Case {
    // The offset is |1 - accuracy| · 0.35 on each axis and the apex 2.5 + 0.5 · accuracy. For 1.6
    // that is 0.6 · 0.35 = 0.21 and 3.3 m: too much accuracy misses as too little does, but flies
    // higher.
    float accrucy, offset, apex;
  };
  for (Case k : {Case{1.0f, 0.0f, 3.0f}, Case{0.0f, 0.35f, 2.5f}, Case{1.6f, 0.21f, 3.3f}}) {
    // Gravity is 18 here, so dividing the squared vertical speed by 2 · 18 = 36 gives the rise
    // above the release point.
    BallLauncher::LaunchData d = c.launcher->CalculateLaunchData(k.accrucy);
    // Apex: v² = 2·|g|·H.
    EXPECT_NEAR(d.initialVelocity.y * d.initialVelocity.y / 36.0f, k.apex, 1e-4f) << k.accrucy;
    // Where the arc lands at the aim's height, relative to the aim.
    const Vector3 land = P + d.initialVelocity * d.timeToTarget;
    // Only the size is compared, because the side the shot strays to is random on each axis.
    EXPECT_NEAR(std::fabs(land.x - Q.x), k.offset, 1e-4f) << k.accrucy;
    EXPECT_NEAR(std::fabs(land.z - Q.z), k.offset, 1e-4f) << k.accrucy;
    const float t = d.timeToTarget;
    // The height after the flight time, with half of 18 as the factor of t². It must equal the
    // aim's height, or the landing point above would be meaningless.
    EXPECT_NEAR(P.y + d.initialVelocity.y * t - 9.0f * t * t, Q.y, 1e-3f) << k.accrucy;
  }
  // A perfect shot rises for √(6/18) s.
  BallLauncher::LaunchData d = c.launcher->CalculateLaunchData(1.0f);
  EXPECT_NEAR(d.initialVelocity.y / 18.0f, std::sqrt(6.0f / 18.0f), 1e-5f);
}

TEST(BallLauncherFlight, PerfectFromFiveToSevenMetresDropsThroughTheRingAndScoresOnce) {
  for (float distance : {5.0f, 6.0f, 7.0f})
    for (float degrees : {-90.0f, -45.0f, 0.0f, 45.0f, 90.0f}) {
      // Adding 200 keeps the seed positive at -90 degrees. Each pair gets its own seed: 5 m at -90
      // gives 610, and 7 m at 90 gives 990.
      FreshWorld(static_cast<std::uint32_t>(distance * 100 + degrees + 200));
      Court c = MakeCourt();
      auto* level = GameObject::Create("Level")->AddComponent<FakeLevel>();
      Rigidbody* ball = BallAt(distance, degrees);
      Flight f = Shoot(c, level, ball, 1.0f);
      // Exactly one entry: a ball that touches the trigger twice on its way through would count
      // double and fail.
      EXPECT_EQ(f.entries, 1) << distance << " m at " << degrees << "°";
      EXPECT_LT(f.closest, 0.01f) << "passes the aim point, " << distance << " m at " << degrees << "°";
      ASSERT_EQ(level->hints.size(), 1u);
      EXPECT_FLOAT_EQ(level->hints[0], 1.0f);
    }
}

TEST(BallLauncherFlight, WeakShotsMissAndGoodOnesScoreOnce) {
  // From the five spots round the hoop at 5-7 m, with every pair of random offsets.
  struct Case {
    // Eight seeds and five directions make the 40 shots. An accuracy of 0.95 shifts the aim by
    // only 0.05 · 0.35 = 0.0175 m on each axis, which still goes in each time.
    float accrucy;
    int makes;  // of 40
  };
  for (Case k : {Case{0.0f, 0}, Case{0.3f, 0}, Case{0.95f, 40}}) {
    int makes = 0;
    for (std::uint32_t seed = 1; seed <= 8; ++seed)
      for (float degrees : {-90.0f, -45.0f, 0.0f, 45.0f, 90.0f}) {
        FreshWorld(seed);
        Court c = MakeCourt();
        auto* level = GameObject::Create("Level")->AddComponent<FakeLevel>();
        // The distance follows the seed: 1 gives 6 m, 2 gives 7 m and 3 gives 5 m.
        Flight f = Shoot(c, level, BallAt(5.0f + static_cast<float>(seed % 3), degrees), k.accrucy);
        // Checked for each shot, since a double count could otherwise make up for a miss in the
        // total.
        EXPECT_LE(f.entries, 1) << "accuracy " << k.accrucy << " seed " << seed << " at " << degrees << "°";
        makes += f.entries;
      }
    EXPECT_EQ(makes, k.makes) << "accuracy " << k.accrucy;
  }
}

TEST(BallLauncherLaunch, HandsTheBallToTheWorldAndConsumesIt) {
  FreshWorld();
  Court c = MakeCourt();
  // Changing the launcher's field does not touch the physics world; Launch copies it there, as the
  // check after the launch shows.
  c.launcher->gravity = -20.0f;
  EXPECT_NE(Physics::gravity().y, -20.0f) << "the world keeps its gravity until a launch";
  Rigidbody* ball = BallAt(6.0f, 0.0f);
  // Taken before the launch so the ball's destruction can be seen later through the Ref.
  Ref<GameObject> go = ball->gameObject();
  c.launcher->Launch(ball, Vec3::right, 1.0f, 0.3f);
  EXPECT_EQ(Physics::gravity(), Vector3(0, -20.0f, 0));
  EXPECT_EQ(go->transform()->parent(), c.launcher->transform());
  EXPECT_FALSE(ball->isKinematic());
  EXPECT_TRUE(ball->useGravity());
  EXPECT_FLOAT_EQ(ball->maxAngularVelocity(), 100.0f);
  // Backspin about the shooter's right hand.
  EXPECT_NEAR(ball->angularVelocity().x, -10.0f, 1e-4f);
  // The two runs, 4.9 s and then 0.2 s more, bracket the five-second lifetime without depending on
  // the exact frame.
  RunFor(4.9f);
  EXPECT_TRUE(go) << "alive until 5 s after the launch";
  RunFor(0.2f);
  EXPECT_FALSE(go) << "destroyed 5 s after the launch";
}

TEST(BallLauncherLaunch, FlightEffectMarksMoneyBallsOrAccurateShots) {
  struct Case {
    // Without the flag the ball's name decides: 4, 19 and 20 show the effect even at 0.2, while 15
    // and 0 do not at 1.0. With it accuracy decides, and the limit is strict: 0.9 shows nothing,
    // 0.91 does.
    bool wording;
    const char* name;
    float accrucy;
    bool effect;
  };
  for (Case k : {Case{false, "4", 0.2f, true}, Case{false, "19", 0.2f, true}, Case{false, "20", 0.2f, true},
                 Case{false, "15", 1.0f, false}, Case{false, "0", 1.0f, false}, Case{true, "4", 0.9f, false},
                 Case{true, "0", 0.91f, true}}) {
    FreshWorld();
    if (k.wording) ABTestController::test = "HapticsRewardsWording";
    Court c = MakeCourt();
    Rigidbody* ball = BallAt(6.0f, 0.0f, k.name);
    c.launcher->Launch(ball, Vec3::right, k.accrucy, 0.3f);
    // The effect is the ball's first child, so the order of the children matters to this check.
    EXPECT_EQ(ball->transform()->GetChild(0)->gameObject()->activeSelf(), k.effect)
        << "ball " << k.name << " accuracy " << k.accrucy << (k.wording ? " with" : " without") << " the wording flag";
  }
}
