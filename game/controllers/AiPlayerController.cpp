/*
 * Plays the computer opponent, as shooter or as defender. Each Update moves the body under gravity
 * and then starts the next step of its role. A shot runs through shootState: 0 is free, 1 fetching
 * a ball, 2 aiming and 3 shooting. Update and ShotCO drive the first half, while the animation
 * events PickBall, ShootBegin and ShootBall put the ball in the hand, lift the body and release
 * the ball, which sets the state back to 0.
 */
#include "game/controllers/AiPlayerController.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "game/controllers/HoopGameManager.h"
#include "game/gameplay/BallLauncher.h"
#include "game/gameplay/BallPool.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"

AiPlayerController::AiPlayerController() = default;
AiPlayerController::AiPlayerController(const AiPlayerController& other) = default;
AiPlayerController::~AiPlayerController() = default;

// --- limits -------------------------------------------------------------

int AiPlayerController::MaxShots() const {
  if (HoopGameManager* m = HoopGameManager::Instance()) return m->maxShots;
  return 5;
}

float AiPlayerController::JumpTimer() const {
  if (HoopGameManager* m = HoopGameManager::Instance()) return m->jumpTimer;
  return 0.35f;
}

float AiPlayerController::DefendJumpTimer() const {
  if (HoopGameManager* m = HoopGameManager::Instance()) return m->defendJumpTimer;
  return 0.75f;
}

// Draws up to 0.1 s either side of the ideal time: 0.25 to 0.45 for a jump time of 0.35.
float AiPlayerController::DrawPressTime(float jt) { return Random::Range(jt - 0.1f, jt + 0.1f); }

// Gives 1 when the press time equals jt and falls off evenly on both sides. For jt = 0.35, a press
// at 0.25 or 0.45 gives 0.25 / 0.35, about 0.71. Beyond twice jt the result is negative.
float AiPlayerController::AccuracyOf(float pressTime, float jt) {
  if (!(jt > 0.0f)) {
    Log::Warning("AiPlayerController: jump time " + std::to_string(jt) + " is not positive; accuracy 0");
    return 0.0f;
  }
  return (jt - std::fabs(pressTime - jt)) / jt;
}

// --- lifecycle ----------------------------------------------------------

void AiPlayerController::Start() {
  if (HoopGameManager* m = HoopGameManager::Instance()) {
    m->opponent = this;
    // The manager only fills references that are still empty; ones already set win.
    if (!ballLauncher) ballLauncher = m->ballLauncher;
    if (!target) target = m->lookTarget;
  }
  animator = GetComponent<Animator>();
  if (!animator) animator = GetComponentInChildren<Animator>();
  controller = GetComponent<CharacterController>();
  if (Animator* anim = animator.get()) {
    anim->RegisterEvent("ShootBegin", this, [this] { ShootBegin(); });
    anim->RegisterEvent("ShootBall", this, [this] { ShootBall(); });
    anim->RegisterEvent("PickBall", this, [this] { PickBall(); });
    anim->RegisterEvent("PickBallCO", this, [this] { StartSequence(PickBallCO()); });
  }
}

bool AiPlayerController::IsShooter() const {
  HoopGameManager* m = HoopGameManager::Instance();
  if (m && m->gameMode == GameMode::ai_mode_1) return true;
  return !isDefender;
}

void AiPlayerController::Update() {
  const float dt = Time::deltaTime();

  // Vertical motion first.
  velocityY += dt * gravity;
  // Without a CharacterController the body counts as grounded, so velocityY is cleared each frame.
  bool grounded = true;
  if (CharacterController* cc = controller.get()) {
    cc->Move(Vec3::up * (velocityY * dt));
    grounded = cc->isGrounded();
  }
  // Otherwise the fall speed would keep growing while the body stands on the floor.
  if (grounded) velocityY = 0.0f;
  SetAnimBool("ground", grounded);

  // Role.
  HoopGameManager* m = HoopGameManager::Instance();
  if (IsShooter()) {
    if (ball) {
      SetAnimBool("hasBall", true);
      if (shootState == 1) {
        // Leaving state 1 at once keeps later frames from starting a second ShotCO for the same
        // ball.
        shootState = 2;
        StartSequence(ShotCO());
        if (m && m->ShowingMainMenu()) m->set_ShowingMainMenu(false);
      }
    } else if (shots < MaxShots() && shootState == 0 && ballPool && ballPool->BallLeft() > 0) {
      // Stays 1 until PickBall delivers a ball, so one fetch is under way at a time.
      shootState = 1;
      SetAnimBool("hasBall", false);  // the animation fetches the next ball
    }
  } else if (m && m->gameMode == GameMode::ai_mode_2) {
    SetAnimBool("defendIdle", true);
    // Held until BlockCO ends, so blocks follow one another and never overlap.
    if (!isDefending) {
      isDefending = true;
      StartSequence(BlockCO());
    }
  }
}

Sequence AiPlayerController::ShotCO() {
  Log::Info("shoot");
  co_await Wait(Random::Range(waitTime, waitTime + 1.0f));
  LookTarget();
  Log::Info("1");
  FireTrigger("prepare");
  const float jt = JumpTimer();
  const float p = DrawPressTime(jt);
  accrucy = p;  // the press time while aiming
  co_await Wait(p);
  // Must be set before the release, because ShootBall hands this value to the launcher.
  accrucy = AccuracyOf(p, jt);
  Shoot();
}

Sequence AiPlayerController::BlockCO() {
  co_await Wait(Random::Range(0.0f, 1.0f));
  // The upward speed is used up after DefendJumpTimer seconds, which makes that the time to the
  // top of the block.
  velocityY = -gravity * DefendJumpTimer();
  FireTrigger("defend");
  co_await Wait(1.0f);
  isDefending = false;
}

// --- operations ---------------------------------------------------------

void AiPlayerController::SetDefender(bool defender) {
  isDefender = defender;
  // Clears a stance trigger left from the last defending frame, which could otherwise pull the new
  // shooter back into defence.
  if (!defender) SetAnimBool("defendIdle", false);
}

void AiPlayerController::Win(bool win) {
  reacted = true;
  won = win;
  FireTrigger(win ? "win" : "lose");
}

void AiPlayerController::SetPant(bool pant) {
  panting = pant;
  SetAnimBool("pant", pant);
}

void AiPlayerController::LookTarget() {
  Transform* t = target.get();
  if (!t) return;
  Vector3 aim = t->position();
  // Aiming at its own height turns the body sideways only, without tilting it. The distance check
  // below skips a target straight above or below, which leaves no direction to face.
  aim.y = transform()->position().y;
  if (Vec3::Distance(aim, transform()->position()) > 1e-4f) transform()->LookAt(aim);
}

bool AiPlayerController::FinishAll() const {
  HoopGameManager* m = HoopGameManager::Instance();
  // Equality is enough because Shoot refuses to count past the limit.
  return m && shots == m->maxShots;
}

void AiPlayerController::Shoot() {
  // Only an aiming shooter may shoot, so a repeated call cannot count the same ball twice.
  if (shootState != 2 || shots >= MaxShots()) return;
  shootState = 3;
  shots += 1;
  FireTrigger("shoot");
}

// With gravity -10 and a jump time of 0.35 the speed is 3.5, which gravity cancels after 0.35 s.
void AiPlayerController::ShootBegin() { velocityY = -gravity * JumpTimer(); }

void AiPlayerController::ShootBall() {
  Rigidbody* held = ball.get();
  if (!held) return;
  GameObject* go = held->gameObject();
  go->set_tag("opponentBall");
  // The ball's name is read as its number; std::atoi gives 0 for a name that does not start with
  // one.
  launches.push_back({std::atoi(go->name().c_str()), accrucy});
  if (BallLauncher* launcher = ballLauncher.get())
    launcher->Launch(held, transform()->right(), accrucy, -1.0f);
  else
    Log::Warning("AiPlayerController: no BallLauncher to shoot with");
  // Freed even when no launcher was found, so the next Update can fetch another ball.
  shootState = 0;
  ball = nullptr;
  Log::Info("shoot out");
}

void AiPlayerController::PickBall() {
  // Animation events can still arrive while this component is disabled.
  if (!enabled()) return;
  Rigidbody* body = BallPool::TakeIntoHand(ballPool.get(), hand.get(), ballPosition, "AiPlayerController");
  if (!body) return;
  ball = body;
}

Sequence AiPlayerController::PickBallCO() {
  co_await Wait(1.0f);
  PickBall();
}

void AiPlayerController::SetAnimBool(const char* name, bool value) {
  // Without an Animator the call does nothing, and movement and role logic carry on.
  if (Animator* anim = animator.get()) anim->SetBool(name, value);
}

void AiPlayerController::FireTrigger(const char* name) {
  if (Animator* anim = animator.get()) anim->SetTrigger(name);
}
