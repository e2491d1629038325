// Makes and misses reported by the hoop's trigger and the miss bodies to the
// classic match manager, from balls dropped through the real physics world.
#include "game/gameplay/ShootingFixture.h"

#include "game/controllers/HoopGameManager.h"
#include "game/gameplay/AirballChecker.h"
#include "game/gameplay/MissBallChecker.h"
#include "platform/physics/BoxCollider.h"

using namespace shooting_test;

namespace {
// The name doubles as the ball's number, and the tag tells whose ball it is.
struct Drop {
  const char* name;
  const char* tag;
};

// MakeBall leaves the body kinematic, as if resting on a rack. The ball is placed first and then
// made dynamic, so it starts falling from the given point.
GameObject* DropBall(const Drop& d, const Vector3& at) {
  GameObject* ball = MakeBall(nullptr, d.name);
  ball->set_tag(d.tag);
  ball->transform()->set_position(at);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->set_isKinematic(false);
  return ball;
}

HoopGameManager* MakeManager() { return GameObject::Create("HoopGameManager")->AddComponent<HoopGameManager>(); }
}  // namespace

TEST(OutcomeDetectors, MakesGoToTheShooterByTagAndMissesCountOnceWhilePending) {
  FreshWorld();
  Court c = MakeCourt();
  // With the checker on the floor, a floor contact is reported as a miss, including that of a ball
  // which already went in.
  c.court.floor->AddComponent<MissBallChecker>();
  HoopGameManager* gm = MakeManager();
  RunFor(0.1f);
  ASSERT_EQ(gm->gameMode, GameMode::single);

  // Launched balls are pending (-1) until registered.
  for (int i : {2, 3, 7}) gm->ShootAccrucy(0.5f, i, 0.3f);
  // The negative last argument goes with the opponent's ball, which is read back below through
  // BallState(1, false).
  gm->ShootAccrucy(0.5f, 1, -1.0f);
  const Vector3 aboveRim = c.hoop.aimPoint->transform()->position() + Vector3(0, 0.4f, 0);
  DropBall({"2", "playerBall"}, aboveRim);                           // make, then lands on the floor
  // The balls over the rim start one metre apart in height, so they come down through the hoop one
  // after another.
  DropBall({"1", "opponentBall"}, aboveRim + Vector3(0, 1.0f, 0));   // the opponent's make
  DropBall({"3", "playerBall"}, {2, 1.5f, -3});                      // a miss that bounces
  // It carries the player's tag and falls through the hoop too, so the score would be 2 if it were
  // counted.
  DropBall({"Rack", "playerBall"}, aboveRim + Vector3(0, 2.0f, 0));  // not a ball number
  RunFor(3.0f);

  EXPECT_EQ(gm->BallState(2, true), 1) << "made; its later floor contact changes nothing";
  EXPECT_EQ(gm->BallState(1, false), 1);
  EXPECT_EQ(gm->BallState(3, true), 0) << "missed once";
  // Ball 7 was registered as launched but never dropped, so nothing reports on it.
  EXPECT_EQ(gm->BallState(7, true), -1) << "still in flight";
  EXPECT_EQ(gm->score, 1);
  EXPECT_EQ(gm->opponentScore, 1);
  // Balls 2 and 3 make the two. The pending ball 7 and the opponent's ball 1 are not in the count.
  EXPECT_EQ(gm->shoots, 2) << "one make and one miss, however often the miss bounced";
  EXPECT_TRUE(Vibrations::Recorded().empty()) << "no make haptic without the wording flag";
}

TEST(OutcomeDetectors, PlayerMakeGivesSuccessUnderTheWordingFlag) {
  for (bool wording : {false, true}) {
    FreshWorld();
    // Set after FreshWorld, which puts class-wide state back to a clean start on each pass.
    if (wording) ABTestController::test = "HapticsRewardsWording";
    Court c = MakeCourt();
    HoopGameManager* gm = MakeManager();
    RunFor(0.1f);
    gm->ShootAccrucy(0.5f, 0, 0.3f);
    gm->ShootAccrucy(0.5f, 1, -1.0f);
    const Vector3 aboveRim = c.hoop.aimPoint->transform()->position() + Vector3(0, 0.4f, 0);
    DropBall({"0", "playerBall"}, aboveRim);
    DropBall({"1", "opponentBall"}, aboveRim + Vector3(0, 1.0f, 0));
    RunFor(2.0f);
    ASSERT_EQ(gm->score, 1);
    ASSERT_EQ(gm->opponentScore, 1);
    const auto& rec = Vibrations::Recorded();
    // Both sides score in each pass, so a single record under the flag means that only one of the
    // two makes gave a haptic.
    ASSERT_EQ(rec.size(), wording ? 1u : 0u);
    if (wording) {
      EXPECT_EQ(rec[0].type, HapticTypes::Success);
    }
  }
}

TEST(OutcomeDetectors, TheLevelManagerHearsMakesMissesAndAirballs) {
  FreshWorld();
  Court c = MakeCourt();
  c.court.floor->AddComponent<MissBallChecker>();
  GameObject* air = GameObject::Create("AirballZone");
  // With the size below, the zone spans x -1 to 1, y 0 to 1 and z 3 to 5. Ball 8 starts at height
  // 3 over its centre, and as a trigger the box lets it fall on to the floor.
  air->transform()->set_position({0, 0.5f, 4});
  auto* box = air->AddComponent<BoxCollider>();
  box->set_size({2, 1, 2});
  box->set_isTrigger(true);
  air->AddComponent<AirballChecker>();
  auto* level = GameObject::Create("Level")->AddComponent<FakeLevel>();
  RunFor(0.1f);
  const Vector3 aboveRim = c.hoop.aimPoint->transform()->position() + Vector3(0, 0.4f, 0);
  DropBall({"4", "playerBall"}, aboveRim);       // make, then the floor
  DropBall({"6", "playerBall"}, {2, 1.5f, -3});  // a miss
  DropBall({"8", "playerBall"}, {0, 3.0f, 4});   // through the airball zone
  RunFor(3.0f);
  EXPECT_EQ(level->scored, (std::vector<int>{4})) << "a make is the only score";
  ASSERT_FALSE(level->missed.empty());
  // FakeLevel appends every report, so bounces and other balls landing on the floor may add
  // entries. Only the presence of 6 is checked, not the exact list.
  EXPECT_NE(std::find(level->missed.begin(), level->missed.end(), 6), level->missed.end());
  EXPECT_EQ(level->airballs, 1);
}
