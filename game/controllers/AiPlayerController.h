#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/math/Math.h"

class Animator;
class BallLauncher;
class BallPool;
class CharacterController;
class Rigidbody;

// The computer opponent of the one-on-one modes. It takes balls from its own
// rack, waits, aims, simulates a press of the power meter with a random timing
// error and launches through the same launcher as the player, so its make rate
// follows from its accuracy exactly as the player's does. As the defender of
// the second mode it jumps to block at random moments until the sides change.
// It reports nothing to the manager itself: its balls carry the tag
// "opponentBall" and the hoop's detectors do the rest.
class AiPlayerController : public ComponentT<AiPlayerController> {
 public:
  // Scene data and tuning.
  float waitTime = 10.0f;  // base pause before each shot (s)
  float shootTime = 0.5f;  // not used
  float gravity = -10.0f;  // the character's own jump
  Ref<BallLauncher> ballLauncher;
  Ref<Transform> hand;
  Ref<Rigidbody> ball;  // the ball in the hand, or null
  Vector3 ballPosition{0, 0, 0};
  Ref<Transform> target;   // what the character faces before a shot
  Ref<BallPool> ballPool;  // set by the manager at set-up
  bool isDefender = true;

  AiPlayerController();
  AiPlayerController(const AiPlayerController& other);
  ~AiPlayerController() override;

  void Start() override;
  void Update() override;

  void SetDefender(bool defender);
  // Plays "win" when true, else "lose".
  void Win(bool win);
  void SetPant(bool pant);
  void LookTarget();
  bool FinishAll() const;
  void ShootCancel() {}
  // Releases the shot to the animation: only while aiming and with shots left.
  void Shoot();

  // Animation key frames.
  void ShootBegin();  // take-off
  void ShootBall();   // release
  void PickBall();
  Sequence PickBallCO();

  // The simulated press: a press time drawn uniformly within 0.1 s of the
  // ideal `jt`, and the accuracy it gives, (jt − |p − jt|) / jt.
  static float DrawPressTime(float jt);
  static float AccuracyOf(float pressTime, float jt);

  // The manager's limits, or 5 shots, 0.35 s and 0.75 s without one.
  int MaxShots() const;
  float JumpTimer() const;
  float DefendJumpTimer() const;

  // State read by the manager's tests, the tools and the report.
  struct LaunchRecord {
    int ball;  // number of the ball in the rack
    float accuracy;
  };
  int Shots() const { return shots; }
  int ShootState() const { return shootState; }
  float Accrucy() const { return accrucy; }
  float VelocityY() const { return velocityY; }
  bool IsDefending() const { return isDefending; }
  bool Reacted() const { return reacted; }
  bool Won() const { return won; }
  bool Panting() const { return panting; }
  const std::vector<LaunchRecord>& Launches() const { return launches; }

 private:
  bool IsShooter() const;
  Sequence ShotCO();
  Sequence BlockCO();
  void SetAnimBool(const char* name, bool value);
  void FireTrigger(const char* name);

  Ref<Animator> animator;
  Ref<CharacterController> controller;
  int shots = 0;
  float accrucy = 0.0f;
  float velocityY = 0.0f;
  int shootState = 0;  // 0 idle, 1 wants a ball, 2 aiming, 3 shot released to the animation
  bool isDefending = false;
  bool reacted = false;
  bool won = false;
  bool panting = false;
  std::vector<LaunchRecord> launches;
};
