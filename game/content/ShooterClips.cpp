/*
 * Builds the shooters' animation clips in code: joint angles become poses, and poses become timed
 * keys. The P builder chains joint turns and a hip offset into one pose; Hold, Crouch and Relaxed
 * give base poses that several clips share, so that Prepare, for one, ends in the very crouch that
 * JumpShoot opens with. Only JumpShoot and PickUp carry events, and each event sits on the same
 * time as a key pose. No looping clip repeats its first pose at its end, so the way back to it is
 * left to AnimationClip.
 */
#include "game/content/ShooterClips.h"

#include "platform/core/Log.h"

namespace {
// Builds poses joint by joint from Euler angles (degrees). On the rig a
// negative x turn swings an arm or a thigh forward, a positive x turn bends
// the spine forward and the knees; z turns lift the arms sideways (negative
// for the left arm, positive for the right).
struct P {
  Pose pose;
  // Replaces the joint's whole turn and adds nothing to an earlier one: Crouch(0.5f,
  // false).j(Joint::RightUpperArm, -90) drops both the -35 and the -10 that Hold gave that arm.
  P& j(Joint joint, float x, float y = 0, float z = 0) {
    pose[joint] = Quat::Euler(x, y, z);
    return *this;
  }
  // Replaces the offset too: hips(-0.04f) on a copy of a pose at -0.08 raises the hips by 0.04.
  P& hips(float dy, float dz = 0) {
    pose.hipsOffset = Vector3(0, dy, dz);
    return *this;
  }
  // Lets a chain go straight into AddKey. The reference points into this P, so with a temporary it
  // must not be kept beyond the statement.
  operator const Pose&() const { return pose; }
};

// The ball held in front of the chest.
P Hold() {
  // These z turns run against the sideways lift, so they bring both arms inwards to the ball.
  return P()
      .j(Joint::RightUpperArm, -35, 0, -10)
      .j(Joint::RightLowerArm, -75)
      .j(Joint::LeftUpperArm, -35, 0, 10)
      .j(Joint::LeftLowerArm, -75);
}

// Knees bent by `d` (0..1), the ball at the chin.
P Crouch(float d, bool ballAtChin = true) {
  P p = ballAtChin ? P().j(Joint::RightUpperArm, -100, 0, -5)
                         .j(Joint::RightLowerArm, -80)
                         .j(Joint::LeftUpperArm, -95, 0, 15)
                         .j(Joint::LeftLowerArm, -70)
                   : Hold();
  // Lean, hip drop and leg bend all scale with d: 0.5 gives a spine at 7.5 degrees, hips 0.06
  // lower, thighs at -22.5 and knees at 40.
  p.j(Joint::Spine, 15 * d).hips(-0.12f * d);
  p.j(Joint::LeftUpperLeg, -45 * d).j(Joint::LeftLowerLeg, 80 * d);
  p.j(Joint::RightUpperLeg, -45 * d).j(Joint::RightLowerLeg, 80 * d);
  return p;
}

P Relaxed() { return P().j(Joint::RightUpperArm, -10, 0, 5).j(Joint::LeftUpperArm, -10, 0, -5); }

std::shared_ptr<AnimationClip> Make(int id, const char* name, float length, bool loop) {
  return std::make_shared<AnimationClip>(id, name, length, loop);
}
}  // namespace

std::shared_ptr<AnimationClip> ShooterClips::Idle() {
  auto c = Make(ShooterClipId::Idle, "Idle", 2.0f, true);
  c->AddKey(0.0f, Hold());
  c->AddKey(1.0f, Hold().j(Joint::Spine, 3).j(Joint::Chest, 3).hips(-0.01f));
  return c;
}

std::shared_ptr<AnimationClip> ShooterClips::Prepare() {
  auto c = Make(ShooterClipId::Prepare, "Prepare", 0.4f, false);
  c->AddKey(0.0f, Hold());
  c->AddKey(0.4f, Crouch(1.0f));
  return c;
}

std::shared_ptr<AnimationClip> ShooterClips::JumpShoot(float jumpTimer, float takeOffTime) {
  // The negated test also catches NaN, which jumpTimer <= 0 would let through.
  if (!(jumpTimer > 0.0f)) {
    Log::Warning("ShooterClips::JumpShoot: jump time must be positive; using 0.35 s");
    jumpTimer = 0.35f;
  }
  // A negative time would put the take-off key before the clip's start. With 0 as the first
  // argument, std::max turns NaN into 0 as well.
  takeOffTime = std::max(0.0f, takeOffTime);
  float t0 = takeOffTime, j = jumpTimer;
  // Take-off, rise, fall, then 0.25 s to relax. The defaults give 0.12 + 0.70 + 0.25 = 1.07 s,
  // with keys at 0, 0.12, 0.33, 0.47, 0.62, 0.82 and 1.07.
  auto c = Make(ShooterClipId::JumpShoot, "JumpShoot", t0 + 2 * j + 0.25f, false);
  c->AddKey(0.0f, Crouch(1.0f));
  c->AddKey(t0, P().j(Joint::RightUpperArm, -140, 0, -5)
                    .j(Joint::RightLowerArm, -70)
                    .j(Joint::LeftUpperArm, -125, 0, 15)
                    .j(Joint::LeftLowerArm, -60)
                    .j(Joint::LeftLowerLeg, 5)
                    .j(Joint::RightLowerLeg, 5));
  c->AddKey(t0 + 0.6f * j, P().j(Joint::RightUpperArm, -155, 0, -5)
                               .j(Joint::RightLowerArm, -75)
                               .j(Joint::RightHand, 20)
                               .j(Joint::LeftUpperArm, -140, 0, 15)
                               .j(Joint::LeftLowerArm, -60)
                               .j(Joint::LeftLowerLeg, 15)
                               .j(Joint::RightLowerLeg, 15));
  // The right elbow opens from -75 to -10 between the previous key and this one, so the arm is
  // nearly straight when "ShootBall" fires.
  c->AddKey(t0 + j, P().j(Joint::RightUpperArm, -165, 0, -5)
                        .j(Joint::RightLowerArm, -10)
                        .j(Joint::RightHand, -30)
                        .j(Joint::LeftUpperArm, -130, 0, 25)
                        .j(Joint::LeftLowerArm, -20)
                        .j(Joint::LeftLowerLeg, 20)
                        .j(Joint::RightLowerLeg, 20));
  // Follow-through: the wrist flips from -30 to 70. The 0.15 s does not scale with the jump, so
  // this key precedes the landing key only while jumpTimer is above 0.15.
  c->AddKey(t0 + j + 0.15f, P().j(Joint::RightUpperArm, -160, 0, -5)
                                .j(Joint::RightLowerArm, -5)
                                .j(Joint::RightHand, 70)
                                .j(Joint::LeftUpperArm, -110, 0, 25)
                                .j(Joint::LeftLowerArm, -15)
                                .j(Joint::LeftLowerLeg, 15)
                                .j(Joint::RightLowerLeg, 15));
  c->AddKey(t0 + 2 * j, Crouch(0.5f, false).j(Joint::RightUpperArm, -90).j(Joint::RightLowerArm, -20));
  c->AddKey(t0 + 2 * j + 0.25f, Relaxed());
  // Both events use the same t0 and j as the keys above; move them together, or the ball leaves
  // the hand out of step with the arm.
  c->AddEvent(t0, "ShootBegin");
  c->AddEvent(t0 + j, "ShootBall");
  return c;
}

std::shared_ptr<AnimationClip> ShooterClips::PickUp(int id) {
  auto c = Make(id, "PickUp", 0.9f, false);
  // Stored by value on purpose: the chain returns a reference into a temporary that is gone after
  // this statement.
  P reach = P().j(Joint::Spine, 45)
                .j(Joint::Chest, 15)
                .hips(-0.2f)
                .j(Joint::LeftUpperLeg, -60)
                .j(Joint::LeftLowerLeg, 90)
                .j(Joint::RightUpperLeg, -60)
                .j(Joint::RightLowerLeg, 90)
                .j(Joint::RightUpperArm, -50, 0, 20)
                .j(Joint::RightLowerArm, -10)
                .j(Joint::LeftUpperArm, -30, 0, -10);
  c->AddKey(0.0f, Relaxed());
  c->AddKey(kPickTime, reach);
  c->AddKey(0.9f, Hold());
  // Shares kPickTime with the reach key, so the grab is reported just as the hand is lowest.
  c->AddEvent(kPickTime, "PickBall");
  return c;
}

std::shared_ptr<AnimationClip> ShooterClips::DefendIdle() {
  auto c = Make(ShooterClipId::DefendIdle, "DefendIdle", 1.0f, true);
  P guard = P().j(Joint::LeftUpperArm, 0, 0, -120)
                .j(Joint::LeftLowerArm, 0, 0, -20)
                .j(Joint::RightUpperArm, 0, 0, 120)
                .j(Joint::RightLowerArm, 0, 0, 20)
                .j(Joint::Spine, 10)
                .j(Joint::LeftUpperLeg, -25, 0, -8)
                .j(Joint::LeftLowerLeg, 40)
                .j(Joint::RightUpperLeg, -25, 0, 8)
                .j(Joint::RightLowerLeg, 40)
                .hips(-0.08f);
  c->AddKey(0.0f, guard);
  // Works on a copy, so guard itself keeps its -0.08 hips; the stance bobs by 0.04.
  c->AddKey(0.5f, P(guard).hips(-0.04f));
  return c;
}

std::shared_ptr<AnimationClip> ShooterClips::DefendJump() {
  auto c = Make(ShooterClipId::DefendJump, "DefendJump", 1.0f, false);
  P up = P().j(Joint::LeftUpperArm, 0, 0, -170).j(Joint::RightUpperArm, 0, 0, 170).j(Joint::Head, -10);
  // Replaces only the upper arms of the hold; the forearms keep their bend until the next key
  // straightens them.
  c->AddKey(0.0f, Crouch(0.6f, false).j(Joint::LeftUpperArm, 0, 0, -120).j(Joint::RightUpperArm, 0, 0, 120));
  c->AddKey(0.15f, up);
  // The same pose at 0.15 and 0.7 keeps the arms up for the whole stretch between.
  c->AddKey(0.7f, up);
  c->AddKey(1.0f, Crouch(0.3f, false));
  return c;
}

std::shared_ptr<AnimationClip> ShooterClips::Win() {
  auto c = Make(ShooterClipId::Win, "Win", 1.2f, true);
  P cheer = P().j(Joint::LeftUpperArm, 0, 0, -150).j(Joint::RightUpperArm, 0, 0, 150).j(Joint::Neck, -15);
  c->AddKey(0.0f, cheer);
  // The first hop also turns the forearms; the second, at 0.9 s, only lifts the hips, so the two
  // differ.
  c->AddKey(0.3f, P(cheer).hips(0.08f).j(Joint::LeftLowerArm, 0, 0, -30).j(Joint::RightLowerArm, 0, 0, 30));
  c->AddKey(0.6f, cheer);
  c->AddKey(0.9f, P(cheer).hips(0.08f));
  return c;
}

std::shared_ptr<AnimationClip> ShooterClips::Lose() {
  auto c = Make(ShooterClipId::Lose, "Lose", 2.0f, true);
  P slump = P().j(Joint::Neck, 35)
                .j(Joint::Spine, 20)
                .j(Joint::Chest, 10)
                .j(Joint::LeftUpperArm, -10)
                .j(Joint::RightUpperArm, -10);
  c->AddKey(0.0f, P(slump).j(Joint::Head, 0, -10, 0));
  c->AddKey(1.0f, P(slump).j(Joint::Head, 0, 10, 0));
  return c;
}

std::shared_ptr<AnimationClip> ShooterClips::Pant() {
  auto c = Make(ShooterClipId::Pant, "Pant", 1.0f, true);
  P bent = P().j(Joint::Spine, 45)
               .j(Joint::Chest, 10)
               .hips(-0.08f)
               .j(Joint::LeftUpperLeg, -20)
               .j(Joint::LeftLowerLeg, 30)
               .j(Joint::RightUpperLeg, -20)
               .j(Joint::RightLowerLeg, 30)
               .j(Joint::LeftUpperArm, -45, 0, 10)
               .j(Joint::RightUpperArm, -45, 0, -10);
  c->AddKey(0.0f, bent);
  c->AddKey(0.5f, P(bent).j(Joint::Chest, 17).j(Joint::Neck, -8));
  return c;
}

std::shared_ptr<AnimationClip> ShooterClips::Dance() {
  auto c = Make(ShooterClipId::Dance, "Dance", 2.0f, false);
  P left =
      P().j(Joint::Hips, 0, 20, 0).j(Joint::LeftUpperArm, 0, 0, -150).j(Joint::RightUpperArm, 0, 0, 30).hips(-0.04f);
  P right =
      P().j(Joint::Hips, 0, -20, 0).j(Joint::LeftUpperArm, 0, 0, -30).j(Joint::RightUpperArm, 0, 0, 150).hips(-0.04f);
  c->AddKey(0.0f, Hold());
  // Beats fall at 0.25, 0.65, 1.05 and 1.45 s; even ones take left and odd ones right. The dance
  // starts and ends in Hold.
  for (int beat = 0; beat < 4; ++beat) c->AddKey(0.25f + 0.4f * beat, beat % 2 ? right : left);
  c->AddKey(2.0f, Hold());
  return c;
}
