// The human shooter driven by real presses, with the shooters' animator
// calling back at its key frames and the real launcher and physics.
#include "game/controllers/ShooterFixture.h"

#include <cmath>

using namespace shooting_test;

namespace {
int Count(HapticTypes type) {
  int n = 0;
  for (const auto& r : Vibrations::Recorded()) n += r.type == type;
  return n;
}

// Bearing of `p` seen from `centre`, degrees clockwise from +z seen from above.
float AngleAbout(const Vector3& p, const Vector3& centre) {
  // x comes before z, so the angle is 0 on +z and grows towards +x. An offset of (0, -6) gives 180
  // and one of (-6, 0) gives -90, the same bearing as 270.
  return std::atan2(p.x - centre.x, p.z - centre.z) * Mathf::Rad2Deg;
}
// How far `a` lies from `b`, in (-180, 180].
float AngleDiff(float a, float b) {
  // Needed because atan2 reports a bearing of 270 as -90. For a = -90 and b = 270 the difference
  // is -360, which fmod turns into 0; a difference of -190 becomes 170.
  float d = std::fmod(a - b, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}
}  // namespace

TEST(PlayerControllerShot, PicksAShootsAndPicksTheNext) {
  FreshWorld();
  Shooter s = MakeShooter();
  ASSERT_TRUE(RunUntil([&] { return HasBall(s); }, 2.0f)) << "the pick-up clip puts ball 0 in the hand";
  EXPECT_EQ(s.player->ball->gameObject()->name(), "0");
  EXPECT_TRUE(s.player->ball->isKinematic());

  PerfectShot(s);
  EXPECT_EQ(s.player->shots, 1);
  EXPECT_EQ(s.player->ShootState(), 2);
  EXPECT_FLOAT_EQ(s.player->Accrucy(), 1.0f);
  EXPECT_NEAR(s.player->PressTime(), 0.35f, 1.0f / 60.0f + 1e-4f);

  // Take-off, then the release at the apex: the ball leaves for the hoop.
  Ref<GameObject> shot = s.player->ball->gameObject();
  ASSERT_TRUE(RunUntil([&] { return !HasBall(s); }, 1.5f));
  EXPECT_EQ(s.player->ShootState(), 0);
  EXPECT_EQ(shot->tag(), "playerBall");
  EXPECT_EQ(Count(HapticTypes::Success), 1);
  EXPECT_TRUE(RunUntil([&] { return HasBall(s); }, 3.0f));
  EXPECT_EQ(s.player->ball->gameObject()->name(), "1");
}

TEST(PlayerControllerShot, AReleaseAfterHalfASecondIsRefused) {
  FreshWorld();
  Shooter s = MakeShooter();
  ASSERT_TRUE(RunUntil([&] { return HasBall(s); }, 2.0f));
  // A quick tap while the pick-up clip still plays is refused too.
  Press();
  Frame();
  Release();
  Frame();
  EXPECT_EQ(s.player->shots, 0);
  EXPECT_EQ(s.player->ShootState(), 0);
  // Waits out the rest of the pick-up clip, so that the next refusal can only come from the length
  // of the press.
  RunFor(0.3f);

  // Started after the first refused tap, so the line looked for below must come from the press
  // held too long.
  LogCapture cap;
  Press();
  RunFor(0.6f);
  Release();
  Frame();
  EXPECT_EQ(s.player->shots, 0) << "not counted";
  EXPECT_EQ(s.player->ShootState(), 0);
  EXPECT_FALSE(s.meter->counting());
  EXPECT_TRUE(HasBall(s)) << "the ball stays in the hand";
  EXPECT_TRUE(cap.Contains("Prepare  " + std::to_string(ShooterClipId::Prepare))) << "the refusal's development line";

  // Exactly 0.5 s is still accepted: 32 frames of 1/64 s.
  Press();
  RunFor(0.5f, 1.0f / 64.0f);
  // 1/64 is exact in binary, so 32 steps add up to exactly 0.5 and plain equality is allowed.
  // Steps of 1/60 could round to just above the limit and turn an accepted shot into a refused
  // one.
  ASSERT_EQ(s.meter->GetPressTime(), 0.5f);
  Release();
  // A tick of zero length delivers the release without adding time, so the press stays at the
  // limit and does not go past it.
  Engine::Tick(0.0f);
  EXPECT_EQ(s.player->shots, 1);
}

// The cases sit on both sides of each threshold: 0.96 gives Success but 0.95 only MediumImpact,
// and 0.8 still gives MediumImpact while 0.79 gives Failure. The last case repeats full accuracy
// with haptics switched off.
TEST(PlayerControllerShot, ReleaseHapticByAccuracy) {
  struct Case {
    float accrucy;
    int hapticActive;
    HapticTypes expected;
  };
  for (Case k :
       {Case{1.0f, 1, HapticTypes::Success}, Case{0.96f, 1, HapticTypes::Success},
        Case{0.95f, 1, HapticTypes::MediumImpact}, Case{0.8f, 1, HapticTypes::MediumImpact},
        Case{0.79f, 1, HapticTypes::Failure}, Case{0.0f, 1, HapticTypes::Failure}, Case{1.0f, 0, HapticTypes::None}}) {
    FreshWorld();
    PlayerPrefs::SetInt("HapticActive", k.hapticActive);
    Shooter s = MakeShooter();
    ASSERT_TRUE(RunUntil([&] { return HasBall(s); }, 2.0f));
    Press();
    RunFor(0.2f);  // into the preparing pose
    // The count is stopped before the value is forced, so that a running meter cannot replace the
    // chosen accuracy before Shoot reads it.
    s.meter->StopCount();
    s.meter->ForceSlider(k.accrucy);
    s.player->Shoot();
    ASSERT_EQ(s.player->shots, 1);
    // Drops whatever was recorded up to here, so the size check below counts only what ShootBall
    // itself triggers.
    Vibrations::ClearRecorded();
    s.player->ShootBall();
    const auto& rec = Vibrations::Recorded();
    if (k.expected == HapticTypes::None) {
      EXPECT_TRUE(rec.empty()) << "haptics off";
    } else {
      ASSERT_EQ(rec.size(), 1u) << k.accrucy;
      EXPECT_EQ(rec[0].type, k.expected) << k.accrucy;
      EXPECT_FALSE(rec[0].defaultToRegularVibrate);
    }
  }
}

TEST(PlayerControllerMoves, EveryFifthShotMovesTheShooterRoundTheHoopWithItsCameraAndRefillsTheRack) {
  FreshWorld();
  Shooter s = MakeShooter();
  const Vector3 hoop = s.court.hoop.lookTarget->transform()->position();
  Transform* cam = s.playerCam->transform();
  // The first frame carries out the initial orbit and the change of the camera's parent. The
  // bearing and the camera's place in the group are measured only after it.
  Frame();
  // First position: the group orbited by initRot (90°) from where the scene put it.
  // Placed at 180° (straight in front of the hoop, on -z), orbited clockwise.
  EXPECT_NEAR(AngleDiff(AngleAbout(s.group->position(), hoop), 180.0f + 90.0f), 0.0f, 0.01f);
  EXPECT_EQ(cam->parent(), s.group) << "the player camera belongs to the character's parent";
  const Vector3 camInGroup = s.group->InverseTransformPoint(cam->position());

  ASSERT_TRUE(RunUntil([&] { return HasBall(s); }, 2.0f));
  for (int shot = 1; shot <= 5; ++shot) {
    // The first ball is already in the hand. For later shots NextBall must first see the hand
    // empty, or it would take the ball still waiting to be thrown for the next one.
    if (shot > 1) {
      ASSERT_TRUE(NextBall(s)) << "shot " << shot;
    }
    PerfectShot(s);
    ASSERT_EQ(s.player->shots, shot);
  }
  // The view follows the fifth ball for 2 s; the empty rack leaves the hand empty.
  EXPECT_TRUE(s.ballCam->gameObject()->activeSelf());
  EXPECT_FALSE(s.playerCam->gameObject()->activeSelf());
  RunFor(1.5f);
  EXPECT_FALSE(HasBall(s));
  EXPECT_NEAR(AngleDiff(AngleAbout(s.group->position(), hoop), 270.0f), 0.0f, 0.01f) << "not moved before 2 s";
  // Brings the wait to 2.1 s, just past the 2 s of the ball view. The two waits together pin the
  // move between 1.5 s and 2.1 s.
  RunFor(0.6f);
  EXPECT_FALSE(s.ballCam->gameObject()->activeSelf());
  EXPECT_TRUE(s.playerCam->gameObject()->activeSelf());
  EXPECT_NEAR(AngleDiff(AngleAbout(s.group->position(), hoop), 270.0f - 45.0f), 0.0f, 0.01f);
  // An orbit changes only the bearing, from 270 to 225, so the group must still be 6 m from the
  // hoop, where the fixture put it.
  EXPECT_NEAR(Vec3::Distance(s.group->position(), hoop), 6.0f, 1e-3f);
  const Vector3 camNow = s.group->InverseTransformPoint(cam->position());
  EXPECT_NEAR(Vec3::Distance(camNow, camInGroup), 0.0f, 1e-3f) << "the camera moved with the shooter";

  // The rack holds balls 5 to 9 again, and the shooter takes ball 5.
  EXPECT_EQ(s.rack->BallLeft(), 25);
  for (int i = 0; i < 5; ++i) {
    // The second set of five takes the same places as the first: ball 5 + i lies at place i, so
    // ball 7 is at place 2.
    GameObject* ball = s.rack->balls[static_cast<std::size_t>(5 + i)].get();
    EXPECT_TRUE(ball->activeInHierarchy());
    EXPECT_NEAR(
        Vec3::Distance(ball->transform()->position(), s.rack->ballsPos[static_cast<std::size_t>(i)]->position()), 0.0f,
        1e-3f);
  }
  ASSERT_TRUE(RunUntil([&] { return HasBall(s); }, 3.0f));
  EXPECT_EQ(s.player->ball->gameObject()->name(), "5");
}

TEST(PlayerControllerMoves, DefenderJumpsOnAPressOncePerSecond) {
  FreshWorld();
  Shooter s = MakeShooter();
  s.player->isDefender = true;
  RunFor(0.5f);
  Press();
  Frame();
  EXPECT_TRUE(s.player->IsDefending());
  EXPECT_GT(s.player->velocityY, 0.0f);
  EXPECT_EQ(s.player->ShootState(), 0) << "a defender never prepares a shot";
  Release();
  RunFor(0.5f);
  // Pressed about 0.52 s into the first jump, and it must neither restart nor extend it. The check
  // after 0.45 s falls near 0.98 s, still in the jump, and the last one near 1.08 s. A restarted
  // jump would be only about 0.57 s old by then.
  Press();
  Frame();
  Release();
  RunFor(0.45f);
  EXPECT_TRUE(s.player->IsDefending());
  RunFor(0.1f);
  EXPECT_FALSE(s.player->IsDefending()) << "one jump lasts exactly a second";
}

TEST(PlayerControllerLevel, FirstPressStartsTheGameAndTheLastShotEndsIt) {
  FreshWorld();
  Shooter s = MakeShooter();
  auto* level = GameObject::Create("Level")->AddComponent<FakeLevel>();
  level->phase = GamePhase::MAIN_MENU;
  ASSERT_TRUE(RunUntil([&] { return HasBall(s); }, 2.0f));
  Press();
  Frame();
  EXPECT_EQ(level->phase, GamePhase::GAME);
  EXPECT_EQ(s.player->ShootState(), 1) << "the same press prepares the first shot";
  // Set after the press has prepared the shot, so the release below makes shot 25. The hold of
  // about 0.22 s stays under the 0.5 s limit.
  s.player->shots = 24;
  RunFor(0.2f);
  Release();
  Frame();
  EXPECT_EQ(s.player->shots, 25);
  EXPECT_EQ(level->gameEnds, 1) << "at once, before the ball lands";
  EXPECT_EQ(s.playerCam->transform()->parent(), s.rig->transform()) << "the camera stays with the rig";
  ASSERT_TRUE(RunUntil([&] { return !HasBall(s); }, 1.5f));
  // The career counter rises by one for the single throw made here, although shots was set to 24
  // by hand and never played.
  EXPECT_EQ(level->careerShoots, 1);
}

TEST(CameraControllerReset, BackToTheRecordedPosesOnlyInTheMainMenu) {
  FreshWorld();
  Shooter s = MakeShooter();
  // Lets the rig start up and record its poses before the test moves the ball camera away from
  // them.
  Frame();
  Transform* ballCam = s.ballCam->transform();
  const Vector3 recorded = ballCam->localPosition();
  ballCam->set_localPosition({5, 5, 5});
  ballCam->set_localRotation(Quat::Euler(0, 30, 0));
  for (GamePhase p : {GamePhase::GAME, GamePhase::SUCCESS, GamePhase::FAILURE, GamePhase::COMPLETE}) {
    LevelShotHooks::onGamePhaseChanged().Invoke(GamePhase::MAIN_MENU, p);
    EXPECT_EQ(ballCam->localPosition(), Vector3(5, 5, 5));
  }
  LevelShotHooks::onGamePhaseChanged().Invoke(GamePhase::GAME, GamePhase::MAIN_MENU);
  EXPECT_EQ(ballCam->localPosition(), recorded);
  EXPECT_NEAR(Quat::Angle(ballCam->localRotation(), Quat::identity), 0.0f, 1e-3f);
  // The player camera now belongs to the shooter group: it gets the recorded
  // values relative to that parent.
  const Vector3 playerRecorded = s.rig->resets()[0].pos;
  LevelShotHooks::onGamePhaseChanged().Invoke(GamePhase::GAME, GamePhase::MAIN_MENU);
  EXPECT_EQ(s.playerCam->transform()->localPosition(), playerRecorded);
  EXPECT_EQ(s.playerCam->transform()->parent(), s.group);
}
