#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "game/controllers/MatchFixture.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"

using namespace match_test;

namespace {

// The press the opponent simulates gives an accuracy uniform between
// 1 − 0.1/jt and 1: checked over many seeded draws, bin by bin.
TEST(AiPlayerControllerAccuracy, UniformBetweenOneMinusATenthOverJumpTimeAndOne) {
  Random::InitState(2024);
  constexpr int kDraws = 40000, kBins = 10;
  for (float jt : {0.35f, 0.5f, 1.0f}) {
    const float low = 1.0f - 0.1f / jt;
    std::array<int, kBins> bins{};
    float lo = 2.0f, hi = -1.0f;
    double sum = 0.0;
    int perfects = 0;
    for (int i = 0; i < kDraws; ++i) {
      const float p = AiPlayerController::DrawPressTime(jt);
      ASSERT_GE(p, jt - 0.1f - 1e-6f);
      ASSERT_LE(p, jt + 0.1f + 1e-6f);
      const float a = AiPlayerController::AccuracyOf(p, jt);
      lo = std::min(lo, a);
      hi = std::max(hi, a);
      sum += a;
      if (a > 0.99f) ++perfects;
      int b = static_cast<int>((a - low) / (1.0f - low) * kBins);
      ++bins[static_cast<std::size_t>(std::clamp(b, 0, kBins - 1))];
    }
    EXPECT_GE(lo, low - 1e-5f) << "jt " << jt;
    EXPECT_LE(hi, 1.0f) << "jt " << jt;
    EXPECT_LT(lo, low + 0.01f * (1.0f - low)) << "the lower end is reached, jt " << jt;
    EXPECT_GT(hi, 1.0f - 0.01f * (1.0f - low)) << "the upper end is reached, jt " << jt;
    EXPECT_NEAR(sum / kDraws, (1.0 + low) / 2.0, 0.005) << "jt " << jt;
    for (int b = 0; b < kBins; ++b)
      EXPECT_NEAR(bins[static_cast<std::size_t>(b)], kDraws / kBins, kDraws / kBins * 0.08)
          << "bin " << b << ", jt " << jt;
    // A perfect needs a timing error under 0.01·jt: 0.1·jt/0.1 of the draws.
    EXPECT_NEAR(static_cast<double>(perfects) / kDraws, 0.1 * jt, 0.006) << "jt " << jt;
  }
}

TEST(AiPlayerControllerAccuracy, ExactPressIsPerfectAndTheEndsOfTheWindowAreTheLowest) {
  struct Case {
    float press, jt, accuracy;
  } cases[] = {{0.35f, 0.35f, 1.0f},
               {0.25f, 0.35f, 1.0f - 0.1f / 0.35f},
               {0.45f, 0.35f, 1.0f - 0.1f / 0.35f},
               {0.3535f, 0.35f, 0.99f},
               {0.6f, 0.5f, 0.8f}};
  for (const Case& c : cases)
    EXPECT_NEAR(AiPlayerController::AccuracyOf(c.press, c.jt), c.accuracy, 1e-4f) << c.press << " " << c.jt;
  LogCapture cap;
  EXPECT_EQ(AiPlayerController::AccuracyOf(0.3f, 0.0f), 0.0f);
  EXPECT_TRUE(cap.Contains("jump time"));
}

// The opponent with a manager but no animator: the test hands it balls and
// plays the animation's release itself.
class AiPlayerControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { FreshWorld("AiMode1"); }
  void TearDown() override { FreshWorld(); }

  void Prepare() {
    Build(m, true);
    ai = m.gm->opponent.get();
    ASSERT_NE(ai, nullptr);
    ai->waitTime = 0.0f;
    auto* rack = GameObject::Create("rack")->AddComponent<BallPool>();
    rack->maxBalls = 10;  // no ball store here: only counts balls left
    ai->ballPool = rack;
  }
  Rigidbody* NewBall(int i) {
    auto* go = GameObject::Create(std::to_string(i));
    return go->AddComponent<Rigidbody>();
  }
  // Runs until the cycle is in `state`, at most `seconds`.
  bool RunToState(int state, float seconds = 5.0f) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (ai->ShootState() == state) return true;
      Engine::Tick(1.0f / 60.0f);
    }
    return ai->ShootState() == state;
  }
  Match m;
  AiPlayerController* ai = nullptr;
};

TEST_F(AiPlayerControllerTest, ShootsFiveTimesAndNeverASixthWhateverTheRackHolds) {
  Prepare();
  ai->isDefender = true;  // the first mode shoots whatever the flag says
  const float low = 1.0f - 0.1f / m.gm->jumpTimer;
  LogCapture cap;
  for (int shot = 0; shot < 5; ++shot) {
    ASSERT_TRUE(RunToState(1)) << "shot " << shot;
    ai->ball = NewBall(shot);
    ASSERT_TRUE(RunToState(3)) << "shot " << shot;
    EXPECT_EQ(ai->Shots(), shot + 1);
    EXPECT_GE(ai->Accrucy(), low - 1e-5f);
    EXPECT_LE(ai->Accrucy(), 1.0f);
    ai->ShootBegin();
    EXPECT_NEAR(ai->VelocityY(), 3.5f, 1e-5f);  // −gravity × jumpTimer
    Rigidbody* held = ai->ball.get();
    ai->ShootBall();
    EXPECT_EQ(held->gameObject()->tag(), "opponentBall");
    EXPECT_EQ(ai->ShootState(), 0);
    EXPECT_FALSE(ai->ball);
  }
  EXPECT_TRUE(cap.Contains("no BallLauncher"));
  ASSERT_EQ(ai->Launches().size(), 5u);
  EXPECT_EQ(ai->Launches()[4].ball, 4);
  EXPECT_TRUE(ai->FinishAll());
  // Balls left in the rack, a ball even put in its hand: no sixth shot.
  EXPECT_FALSE(RunToState(1, 3.0f));
  ai->ball = NewBall(5);
  Match::Run(5.0f);
  EXPECT_EQ(ai->Shots(), 5);
  ai->Shoot();
  EXPECT_EQ(ai->Shots(), 5);
}

TEST_F(AiPlayerControllerTest, FirstShotHidesTheMainMenuAndReleasesWithoutABallDoNothing) {
  Prepare();
  m.gm->set_ShowingMainMenu(true);
  ai->ShootBall();  // nothing held
  EXPECT_TRUE(ai->Launches().empty());
  ai->Shoot();  // not aiming
  EXPECT_EQ(ai->Shots(), 0);
  ASSERT_TRUE(RunToState(1));
  EXPECT_TRUE(m.gm->ShowingMainMenu());
  ai->ball = NewBall(0);
  Match::Run(2.0f / 60.0f);
  EXPECT_EQ(ai->ShootState(), 2);
  EXPECT_FALSE(m.gm->ShowingMainMenu());
}

TEST(AiPlayerControllerDefence, DefenderJumpsEveryOneToTwoSecondsUntilTheSidesChange) {
  FreshWorld("AiMode2");
  Match m;
  Build(m, true);
  AiPlayerController* ai = m.gm->opponent.get();
  ASSERT_NE(ai, nullptr);
  ASSERT_TRUE(ai->isDefender);
  auto* rack = GameObject::Create("rack")->AddComponent<BallPool>();
  rack->maxBalls = 5;
  ai->ballPool = rack;
  int jumps = 0;
  float last = 0.0f;
  for (int i = 0; i < 60 * 20; ++i) {
    Engine::Tick(1.0f / 60.0f);
    const float v = ai->VelocityY();
    if (v > 0.0f && last <= 0.0f) {
      ++jumps;
      EXPECT_NEAR(v, 7.5f, 1e-4f);  // −gravity × defendJumpTimer, before the first fall
    }
    last = v;
    EXPECT_EQ(ai->ShootState(), 0);  // a defender never starts a shot
  }
  // One jump every 1 to 2 s.
  EXPECT_GE(jumps, 9);
  EXPECT_LE(jumps, 20);
  ai->SetDefender(false);
  Match::Run(0.1f);
  EXPECT_EQ(ai->ShootState(), 1);
  FreshWorld();
}

}  // namespace
