/*
 * Exercises the bonus ring with real physics: a trigger box sweeps along z and a falling ball sets
 * it off. Positions are compared with a sweep worked out by hand, while hits are read from the
 * counter, the ring's active state, the confetti and the recorded haptics. A hit counts only when
 * Build has set up a match; without one the ring just moves. Tests advance time with Match::Run,
 * so their seconds are game time.
 */
#include <gtest/gtest.h>

#include "game/controllers/BonusController.h"
#include "game/controllers/MatchFixture.h"
#include "packages/vibrations/Vibrations.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"

using namespace match_test;

namespace {

// Plain pointers to objects the scene owns, valid only until the next FreshWorld.
struct Target {
  BonusController* bonus = nullptr;
  GameObject* ring = nullptr;
  ParticleSystem* confetti = nullptr;
  BoxCollider* trigger = nullptr;
};

// `speed` is the number of seconds one 4 m pass takes, so a larger value makes a slower ring.
Target MakeTarget(const Vector3& at, float speed) {
  Target t;
  auto* go = GameObject::Create("BonusTarget");
  // Set before the controller starts, because the sweep is centred here: z = 3 gives ends at 1 and
  // 5.
  go->transform()->set_position(at);
  t.trigger = go->AddComponent<BoxCollider>();
  t.trigger->set_size({0.8f, 0.3f, 0.8f});
  t.trigger->set_isTrigger(true);
  t.ring = GameObject::Create("Ring");
  t.ring->transform()->SetParent(go->transform(), false);
  t.confetti = GameObject::Create("Confetti")->AddComponent<ParticleSystem>();
  t.confetti->transform()->SetParent(go->transform(), false);
  t.bonus = go->AddComponent<BonusController>();
  t.bonus->_ring = t.ring;
  t.bonus->_confetti = t.confetti;
  t.bonus->speed = speed;
  return t;
}

// A real ball falling onto the target from 1 m above it.
GameObject* DropBall(const Vector3& above, const char* tag) {
  auto* go = GameObject::Create("3");
  go->set_tag(tag);
  // Falling 1 m takes about 0.45 s under normal gravity, so the 0.6 s that tests run after a drop
  // is enough to reach the ring.
  go->transform()->set_position(above + Vector3(0, 1.0f, 0));
  go->AddComponent<SphereCollider>()->set_radius(0.12f);
  go->AddComponent<Rigidbody>();
  return go;
}

class BonusControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshWorld();
    Vibrations::UseRecorder();
  }
  void TearDown() override { FreshWorld(); }
};

TEST_F(BonusControllerTest, SweepsFourMetresInSpeedSecondsEachWayAndTurnsWithoutPause) {
  Target t = MakeTarget({1, 2, 3}, 2.0f);
  Match::Run(1.0f / 60.0f);
  EXPECT_EQ(t.bonus->StartPos(), Vector3(1, 2, 1));
  EXPECT_EQ(t.bonus->EndPos(), Vector3(1, 2, 5));
  // A pass takes 2 s at 2 m/s, starting from z = 1. At 2.1 s the ring has touched 5 and come back
  // 0.2, to 4.8; at 4.1 s it has turned at 1 and reached 1.2.
  struct Case {
    float seconds, z;
    bool movingRight;
  } cases[] = {{0.5f, 2.0f, true},  {1.0f, 3.0f, true}, {2.1f, 4.8f, false},
               {3.0f, 3.0f, false}, {4.1f, 1.2f, true}, {5.0f, 3.0f, true}};
  // One frame has already run above. The case times count from the start, so each Run covers only
  // the difference.
  float now = 1.0f / 60.0f;
  for (const Case& c : cases) {
    Match::Run(c.seconds - now);
    now = c.seconds;
    const Vector3 p = t.bonus->transform()->position();
    EXPECT_NEAR(p.z, c.z, 0.07f) << "at " << c.seconds << " s";  // within two frames' steps
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_EQ(t.bonus->IsMovingRight(), c.movingRight) << "at " << c.seconds << " s";
  }
}

TEST_F(BonusControllerTest, SecondBallWithinThreeSecondsIsIgnoredAndTheRingComesBack) {
  ABTestController::test = "HapticsRewardsWording";
  Match m;
  Build(m);
  const Vector3 at{0, 6, -3};
  // 4 m in 1000 s is 4 mm per second, so the ring is still under the ball when it lands.
  Target t = MakeTarget(at, 1000.0f);  // barely moves from the start of its sweep
  Match::Run(0.1f);
  DropBall(t.bonus->transform()->position(), "playerBall");
  Match::Run(0.6f);
  EXPECT_EQ(t.bonus->Hits(), 1);
  EXPECT_FALSE(t.ring->activeSelf());
  EXPECT_FALSE(t.bonus->Armed());
  EXPECT_TRUE(t.confetti->isPlaying());
  ASSERT_EQ(Vibrations::Recorded().size(), 1u);
  EXPECT_EQ(Vibrations::Recorded()[0].type, HapticTypes::Success);

  DropBall(t.bonus->transform()->position(), "opponentBall");  // 0.7 s after the first
  Match::Run(1.0f);
  EXPECT_EQ(t.bonus->Hits(), 1);
  EXPECT_FALSE(t.ring->activeSelf());  // about 1.2 s after the hit
  Match::Run(2.0f);                    // about 3.2 s after it
  EXPECT_TRUE(t.ring->activeSelf());
  EXPECT_TRUE(t.bonus->Armed());

  // The opponent's ball sets it off too, without a pulse.
  Vibrations::ClearRecorded();
  // Dropped only once the ring is armed again; earlier it would be ignored like the second ball.
  DropBall(t.bonus->transform()->position(), "opponentBall");
  Match::Run(0.6f);
  EXPECT_EQ(t.bonus->Hits(), 2);
  EXPECT_TRUE(Vibrations::Recorded().empty());
}

TEST_F(BonusControllerTest, WithoutTheClassicManagerTheRingOnlySweeps) {
  const Vector3 at{0, 6, -3};
  Target t = MakeTarget(at, 1000.0f);
  Match::Run(0.1f);
  DropBall(t.bonus->transform()->position(), "playerBall");
  Match::Run(0.6f);
  EXPECT_EQ(t.bonus->Hits(), 0);
  EXPECT_TRUE(t.ring->activeSelf());
  // About 0.7 s have run, so a timer past 0.5 shows that the ball did not hold up the sweep.
  EXPECT_GT(t.bonus->Timer(), 0.5f);
}

TEST_F(BonusControllerTest, ASweepTimeThatIsNotPositiveIsLoggedAndReplaced) {
  LogCapture cap;
  Target t = MakeTarget({0, 0, 0}, 0.0f);
  Match::Run(0.5f);
  EXPECT_TRUE(cap.Contains("not positive"));
  EXPECT_FLOAT_EQ(t.bonus->speed, 2.0f);
  // With the replacement of 2 s the ring starts at -2 and covers 4 × 0.5 / 2 = 1 m, ending near
  // -1. The tolerance is about one frame's step.
  EXPECT_NEAR(t.bonus->transform()->position().z, -2.0f + 4.0f * 0.5f / 2.0f, 0.035f);
}

}  // namespace
