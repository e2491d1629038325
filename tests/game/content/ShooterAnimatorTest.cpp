// The shooters' state machine and rig: the shot cycle as the controllers drive it.
#include <gtest/gtest.h>

#include "game/content/ShooterAnimator.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace {
// The step for each tick; the times and tolerances below are counted in it.
constexpr float kFrame = 1.0f / 60.0f;

// Stands in for a shooter: takes a ball when the pick-up clip says so and
// records when the take-off and the release come.
class FakeShooter : public ComponentT<FakeShooter> {
 public:
  Animator* animator = nullptr;
  bool hasBall = false;
  // -1 means that the event has not come yet. Later shots overwrite the time, so these hold the
  // latest one.
  float shootBegin = -1, shootBall = -1;
  int picks = 0;
  void Awake() override {
    // The animator must already be on the object, so MakeShooter adds it before this component.
    animator = GetComponent<Animator>();
    animator->RegisterEvent("ShootBegin", this, [this] { shootBegin = Time::time(); });
    animator->RegisterEvent("ShootBall", this, [this] {
      shootBall = Time::time();
      hasBall = false;
    });
    animator->RegisterEvent("PickBall", this, [this] {
      ++picks;
      hasBall = true;
    });
  }
  // Closes the loop with the controller: PickBall sets the flag, ShootBall clears it, and the
  // controller sees the change through this parameter at the next update.
  void Update() override { animator->SetBool("hasBall", hasBall); }
};

struct Shooter {
  GameObject* go;
  Animator* animator;
  FakeShooter* shooter;
  HumanoidRig* rig;
};

// Starts from a reset engine and an empty scene, because several tests build a new shooter for
// each case. Use only the latest Shooter: its pointers belong to the scene made here.
Shooter MakeShooter(float jumpTimer = 0.35f) {
  EngineState::Reset();
  SceneManager::CreateEmptyScene();
  auto* go = GameObject::Create("Player");
  HumanoidRig* rig = HumanoidRig::Build(go);
  auto* animator = go->AddComponent<Animator>();
  ShooterAnimatorOptions options;
  options.jumpTimer = jumpTimer;
  animator->set_controller(ShooterAnimator::BuildController(options));
  auto* shooter = go->AddComponent<FakeShooter>();
  return {go, animator, shooter, rig};
}

// Rounds to the nearest whole frame: 0.3 s gives 18 ticks, where plain truncation could give 17
// from a quotient just below 18.
void Frames(float seconds) {
  for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) Engine::Tick(kFrame);
}
}  // namespace

TEST(ShooterAnimator, ShotCyclePicksPreparesJumpsAndReleasesAtTheApex) {
  // Two jump times show that the release follows the option and is not fixed in the clip.
  for (float jumpTimer : {0.35f, 0.5f}) {
    SCOPED_TRACE(jumpTimer);
    Shooter s = MakeShooter(jumpTimer);
    Frames(1.2f);
    EXPECT_EQ(s.shooter->picks, 1) << "empty-handed, the character picks up a ball";
    EXPECT_EQ(s.animator->GetCurrentStateName(), "Idle");
    s.animator->SetTrigger("prepare");
    Frames(0.3f);
    EXPECT_EQ(s.animator->GetCurrentClipId(), ShooterClipId::Prepare);
    s.animator->SetTrigger("shoot");
    Frames(0.2f);
    EXPECT_EQ(s.animator->GetCurrentClipId(), ShooterClipId::JumpShoot);
    // Above zero means that the event came, as the field starts at -1.
    EXPECT_GT(s.shooter->shootBegin, 0.0f);
    Frames(jumpTimer + 0.1f);
    ASSERT_GT(s.shooter->shootBall, 0.0f);
    // Both times are read on whole frames, so their difference can miss the exact value by about a
    // frame; 1.5 frames is 25 ms.
    EXPECT_NEAR(s.shooter->shootBall - s.shooter->shootBegin, jumpTimer, 1.5f * kFrame)
        << "the release comes at the apex of a jump started at −gravity × jumpTimer";
    // Long enough to land and pick up again, but too short for a third pick to be counted.
    Frames(2.0f);
    EXPECT_EQ(s.shooter->picks, 2) << "and reaches for the next ball";
    EXPECT_EQ(s.animator->GetCurrentStateName(), "Idle");
  }
}

TEST(ShooterAnimator, PrepareWithoutAShotFallsBackToIdle) {
  Shooter s = MakeShooter();
  Frames(1.2f);
  s.animator->SetTrigger("prepare");
  Frames(0.5f);
  EXPECT_EQ(s.animator->GetCurrentStateName(), "Prepare");
  // The 3 s frozen are longer than the 1.6 s that later suffice to reach Idle, so still being in
  // Prepare shows that time spent at speed 0 does not count.
  s.animator->set_speed(0.0f);  // the guided tutorial freezes the character
  Frames(3.0f);
  EXPECT_EQ(s.animator->GetCurrentStateName(), "Prepare");
  s.animator->set_speed(1.0f);
  Frames(1.6f);
  EXPECT_EQ(s.animator->GetCurrentStateName(), "Idle");
}

TEST(ShooterAnimator, DefenceStanceLastsWhileTheTriggerKeepsComing) {
  Shooter s = MakeShooter();
  Frames(1.2f);
  // 150 ticks are 2.5 s, with the trigger set anew before each one, as a controller does while it
  // defends.
  for (int i = 0; i < 150; ++i) {
    s.animator->SetTrigger("defendIdle");
    Engine::Tick(kFrame);
  }
  EXPECT_EQ(s.animator->GetCurrentClipId(), ShooterClipId::DefendIdle);
  // Both triggers are set before the same tick; the jump must win over staying in the stance.
  s.animator->SetTrigger("defend");
  s.animator->SetTrigger("defendIdle");
  Frames(0.2f);
  EXPECT_EQ(s.animator->GetCurrentClipId(), ShooterClipId::DefendJump);
  Frames(3.5f);
  EXPECT_EQ(s.animator->GetCurrentStateName(), "Idle") << "no more stance triggers: back to idle";
  // The opponent drives the stance as a bool.
  s.animator->SetBool("defendIdle", true);
  // Set once and held for 30 ticks: unlike the trigger, the bool needs no repeating.
  Frames(0.5f);
  EXPECT_EQ(s.animator->GetCurrentStateName(), "DefendIdle");
}

TEST(ShooterAnimator, WinLosePantAndDance) {
  struct Case {
    const char* name;
    // A function, because the four states are entered in different ways: by trigger, by bool and
    // by integer.
    std::function<void(Animator*)> set;
    int clip;
  };
  std::vector<Case> cases = {
      {"win", [](Animator* a) { a->SetTrigger("win"); }, ShooterClipId::Win},
      {"lose", [](Animator* a) { a->SetTrigger("lose"); }, ShooterClipId::Lose},
      {"pant", [](Animator* a) { a->SetBool("pant", true); }, ShooterClipId::Pant},
      {"dance", [](Animator* a) { a->SetInteger("dance", 1); }, ShooterClipId::Dance},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new shooter for each case, so that a state or parameter left by the last one cannot decide
    // the next.
    Shooter s = MakeShooter();
    Frames(1.2f);
    c.set(s.animator);
    Frames(0.5f);
    EXPECT_EQ(s.animator->GetCurrentClipId(), c.clip);
  }
  Shooter s = MakeShooter();
  // Sent without the usual 1.2 s of settling, so the win comes while the character is away from
  // Idle.
  s.animator->SetTrigger("prepare");
  Frames(0.1f);
  s.animator->SetTrigger("win");
  Frames(0.5f);
  EXPECT_EQ(s.animator->GetCurrentClipId(), ShooterClipId::Win) << "a win plays from any state";
}

TEST(ShooterAnimator, RigTakesThePoseAndRaisesTheShootingHandAtTheRelease) {
  Shooter s = MakeShooter();
  ASSERT_NE(s.rig->bone(Joint::RightHand), nullptr);
  EXPECT_EQ(s.go->transform()->childCount(), 1) << "the hips carry the rest of the skeleton";
  Frames(1.2f);
  // Measured before the shot, while the character stands idle, as the base for the height check
  // below.
  float idleHand = s.rig->bone(Joint::RightHand)->position().y;
  float head = s.rig->bone(Joint::Head)->position().y;
  s.animator->SetTrigger("prepare");
  Frames(0.3f);
  // The loop below runs until the ShootBall event and not for a fixed time, so the hand is
  // measured on the frame of the release.
  s.animator->SetTrigger("shoot");
  while (s.shooter->shootBall < 0) Engine::Tick(kFrame);
  float releaseHand = s.rig->bone(Joint::RightHand)->position().y;
  EXPECT_GT(releaseHand, head) << "the ball leaves from above the head";
  EXPECT_GT(releaseHand, idleHand + 0.5f);
  // A copy of the character has its own skeleton.
  GameObject* copy = Object::Instantiate(s.go);
  auto* copyRig = copy->GetComponent<HumanoidRig>();
  ASSERT_NE(copyRig, nullptr);
  // A copied rig that still pointed at the first character's bones would pass the null check but
  // fail here.
  EXPECT_TRUE(copyRig->bone(Joint::RightHand)->IsChildOf(copy->transform()));
}
