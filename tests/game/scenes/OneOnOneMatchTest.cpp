/*
 * Loads the classic scene in a one-on-one cohort and checks where the two players stand and how a
 * whole match runs. Each test calls Start first, which sets the cohort, the bot and the random
 * seed before the scene loads and then fills the pointers the test reads. Two tests measure
 * positions against the hoop and the racks just after loading. The other two run a seeded match to
 * its end and compare shot counts, scores and the JSON report.
 */
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "ClassicSceneFixture.h"
#include "game/controllers/AiPlayerController.h"
#include "game/controllers/MatchReport.h"
#include "game/gameplay/BallPool.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Cloth.h"
#include "platform/render/Camera.h"

namespace {

// Measures on the floor plane only: the height is dropped and z goes into the Vector2's y. From
// (3, 9, 4) to the origin it gives 5, so the hoop's height never counts.
float FlatDistance(const Vector3& a, const Vector3& b) {
  Vector2 d{a.x - b.x, a.z - b.z};
  return std::sqrt(d.x * d.x + d.y * d.y);
}

// The real classic scene in a one-on-one cohort, the bot playing the player's part.
class OneOnOneMatchTest : public ClassicSceneTest {
 protected:
  void Start(const char* cohort, unsigned seed) {
    // A static switch that outlives the test, which is why TearDown turns it on again.
    Cloth::set_simulationEnabled(false);
    ABTestController::test = cohort;
    GameConfig::Get().autoplay = GameConfig::Autoplay::Perfect;
    Random::InitState(seed);
    Load();
    Frames(2);
    m = HoopGameManager::Instance();
    ASSERT_NE(m, nullptr);
    ai = m->opponent.get();
    ASSERT_NE(ai, nullptr);
    pc = m->player.get();
    ASSERT_NE(pc, nullptr);
    hoop = m->lookTarget->transform()->position();
  }
  void TearDown() override {
    Cloth::set_simulationEnabled(true);
    ClassicSceneTest::TearDown();
  }
  // The floor depends on the jump time: a jumpTimer of 0.5 gives 1 - 0.1 / 0.5 = 0.8. An empty
  // list passes without a single check, so the callers also check the number of shots.
  void ExpectLaunchesInTheAccuracyLaw() const {
    const float low = 1.0f - 0.1f / m->jumpTimer;
    for (const auto& l : ai->Launches()) {
      EXPECT_GE(l.accuracy, low - 1e-5f) << "ball " << l.ball;
      EXPECT_LE(l.accuracy, 1.0f + 1e-6f) << "ball " << l.ball;
    }
  }
  HoopGameManager* m = nullptr;
  AiPlayerController* ai = nullptr;
  PlayerController* pc = nullptr;
  Vector3 hoop{0, 0, 0};
};

TEST_F(OneOnOneMatchTest, SideBySideBothStandBesideTheirRacksInThePlayersView) {
  Start("AiMode1", 5);
  const Vector3 p = pc->transform()->position(), o = ai->transform()->position();
  // The player is 6 back from the hoop and 0.5 to one side, the opponent 5 back and 0.6 to the
  // other. Between them that leaves 0.5 + 0.6 = 1.1 across and 6 - 5 = 1 in depth, the numbers of
  // the third check.
  EXPECT_NEAR(FlatDistance(p, hoop), std::hypot(6.0f, 0.5f), 0.05f);
  EXPECT_NEAR(FlatDistance(o, hoop), std::hypot(5.0f, 0.6f), 0.05f);
  EXPECT_NEAR(FlatDistance(p, o), std::hypot(1.1f, 1.0f), 0.05f);
  // The player's camera, behind the shooter, sees the opponent whole.
  Frames(30);
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  // One point near the feet and one near the head. Viewport coordinates run from 0 to 1 across the
  // picture, and a positive z lies in front of the camera.
  for (float h : {0.1f, 1.8f}) {
    const Vector3 v = cam->WorldToViewportPoint(o + Vector3(0, h, 0));
    EXPECT_GT(v.z, 0.0f);
    EXPECT_GT(v.x, 0.05f) << h;
    EXPECT_LT(v.x, 0.95f) << h;
    EXPECT_GT(v.y, 0.0f) << h;
    EXPECT_LT(v.y, 1.0f) << h;
  }
  EXPECT_NEAR(o.y, 0.0f, 0.1f);
  EXPECT_LT(FlatDistance(p, m->playerBallHolder2->transform()->position()), 1.2f);
  EXPECT_LT(FlatDistance(o, m->opponentBallHolder2->transform()->position()), 1.2f);
  EXPECT_GT(m->opponentBallHolder2->BallLeft(), 0);
}

TEST_F(OneOnOneMatchTest, DefenderStandsBetweenTheShooterAndTheHoopFacingHim) {
  Start("AiMode2", 5);
  const Vector3 p = pc->transform()->position(), o = ai->transform()->position();
  EXPECT_NEAR(FlatDistance(p, hoop), 6.0f, 0.05f);
  EXPECT_NEAR(FlatDistance(o, hoop), 1.6f, 0.05f);
  Vector3 toShooter = p - o;
  toShooter.y = 0;
  // The dot product of unit vectors is the cosine of their angle, so 0.99 allows about 8 degrees.
  // The height was zeroed above so that it cannot tilt the direction.
  EXPECT_GT(glm::dot(Vec3::Normalized(toShooter), ai->transform()->forward()), 0.99f);
  // Near -1 means that the shooter and the hoop lie in opposite directions from the defender,
  // which puts him on the line between them.
  EXPECT_LT(glm::dot(Vec3::Normalized(toShooter), Vec3::Normalized(Vector3(hoop.x - o.x, 0, hoop.z - o.z))), -0.99f);
  EXPECT_LT(FlatDistance(p, m->playerBallHolder3->transform()->position()), 1.2f);
}

TEST_F(OneOnOneMatchTest, SideBySideMatchPlaysOutAndReportsBothScores) {
  Start("AiMode1", 7);
  ai->isDefender = true;  // the first mode shoots whatever the flag says
  std::string report;
  // The report is taken inside the event, at the moment the match ends. The handler writes to a
  // local string, so it is removed from the static event after the run.
  auto token = HoopGameManager::onGameEnd().Subscribe([&](HoopGameManager& g) { report = MatchReport::Describe(g); });
  ASSERT_TRUE(RunUntil([this] { return matchesEnded > 0; }, 200.0f));
  HoopGameManager::onGameEnd().Unsubscribe(token);
  EXPECT_EQ(m->shoots, 5);
  EXPECT_EQ(m->opponentShoots, 5);
  EXPECT_EQ(ai->Shots(), 5);
  ASSERT_EQ(ai->Launches().size(), 5u);
  ExpectLaunchesInTheAccuracyLaw();
  auto j = nlohmann::json::parse(report);
  EXPECT_EQ(j["mode"], "ai_mode_1");
  EXPECT_EQ(j["score"], m->score);
  EXPECT_EQ(j["opponentScore"], m->opponentScore);
  const char* outcome = m->score > m->opponentScore ? "win" : m->score < m->opponentScore ? "loss" : "tie";
  EXPECT_EQ(j["outcome"], outcome);
  // No sixth shot, whatever time passes.
  Frames(60 * 20);
  EXPECT_EQ(ai->Shots(), 5);
  EXPECT_EQ(ai->Launches().size(), 5u);
}

TEST_F(OneOnOneMatchTest, ChangingSidesComesAfterThePlayersFifthShotAndTheOpponentsFifthEndsIt) {
  // Created before Start so that it also catches what is logged while the scene loads.
  LogCapture log;
  Start("AiMode2", 9);
  float highestBlock = 0.0f;
  // -1 marks a snapshot not yet taken; the counts are then stored once, on the first frame seen
  // after the change of sides.
  int opponentShotsAtChange = -1, playerShotsAtChange = -1;
  bool sawDefendingPlayer = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        // The condition also serves as an observer on each check. Before the change the opponent
        // only defends: its highest upward speed is kept and it must not have launched a ball.
        if (!m->changeSide) {
          highestBlock = std::max(highestBlock, ai->VelocityY());
          EXPECT_TRUE(ai->Launches().empty());
        } else if (opponentShotsAtChange < 0) {
          opponentShotsAtChange = m->opponentShoots;
          playerShotsAtChange = m->shoots;
          EXPECT_FALSE(ai->isDefender);
          EXPECT_TRUE(pc->isDefender);
          EXPECT_TRUE(m->cameraDefend->activeSelf());
        }
        if (m->changeSide && pc->isDefender) sawDefendingPlayer = true;
        if (m->MatchEnded()) {
          EXPECT_EQ(m->opponentShoots, 5);
        }
        return m->MatchEnded();
      },
      200.0f));
  EXPECT_EQ(playerShotsAtChange, 5);
  EXPECT_EQ(opponentShotsAtChange, 0);
  EXPECT_TRUE(sawDefendingPlayer);
  // A blocking jump starts at −gravity × defendJumpTimer.
  EXPECT_NEAR(highestBlock, 7.5f, 1e-4f);
  EXPECT_EQ(matchesEnded, 1);
  EXPECT_EQ(ai->Shots(), 5);
  ExpectLaunchesInTheAccuracyLaw();
  // The opponent's ball states add up to its score, and its fifth ball is worth 2.
  int sum = 0;
  // A miss adds 0, so states of 1, 0, 1, 0 and 2 would make a score of 4.
  for (int i = 0; i < 5; ++i) sum += m->BallState(i, false);
  EXPECT_EQ(sum, m->opponentScore);
  // The value of the fifth ball can be checked only if it goes in. If a change to the random draws
  // makes it miss, the test stops here and needs another seed.
  ASSERT_NE(m->BallState(4, false), 0) << "this seed should make the fifth ball";
  EXPECT_EQ(m->BallState(4, false), 2);
  auto j = nlohmann::json::parse(MatchReport::Describe(*m));
  EXPECT_EQ(j["mode"], "ai_mode_2");
  EXPECT_EQ(j["opponentScore"], m->opponentScore);
  // The re-rack at the change of sides finds the player's next five balls.
  EXPECT_FALSE(log.Contains("to lay out")) << "the rack data and the pool disagree";
}

}  // namespace
