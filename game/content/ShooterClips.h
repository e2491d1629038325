#pragma once
#include <memory>

#include "platform/anim/AnimationClip.h"

// Identity numbers of the shooters' clips.
namespace ShooterClipId {
enum : int { Idle = 1, Prepare, JumpShoot, PickUp, DefendIdle, DefendJump, Win, Lose, Pant, Dance };
}

// The procedural clips of the shooters' rig. Times in seconds.
//  - JumpShoot: crouch, take-off at `takeOffTime` (event "ShootBegin"), the
//    release at the apex `jumpTimer` later (event "ShootBall"), landing
//    another `jumpTimer` later. The apex falls at the release because the
//    shooter leaves the ground at −gravity × jumpTimer.
//  - PickUp: the hand reaches the rack at 0.45 s (event "PickBall").
class ShooterClips {
 public:
  static std::shared_ptr<AnimationClip> Idle();
  static std::shared_ptr<AnimationClip> Prepare();
  static std::shared_ptr<AnimationClip> JumpShoot(float jumpTimer = 0.35f, float takeOffTime = 0.12f);
  static std::shared_ptr<AnimationClip> PickUp(int id = ShooterClipId::PickUp);
  static std::shared_ptr<AnimationClip> DefendIdle();
  static std::shared_ptr<AnimationClip> DefendJump();
  static std::shared_ptr<AnimationClip> Win();
  static std::shared_ptr<AnimationClip> Lose();
  static std::shared_ptr<AnimationClip> Pant();
  static std::shared_ptr<AnimationClip> Dance();

  static constexpr float kPickTime = 0.45f;
};
