/*
 * Builds the shooter's animation state machine: one layer that rests in Idle and branches to
 * shooting, picking up, defending, panting and dancing. Game code drives it through the
 * parameters, and the transitions turn those into blends between clips. One-shot moves return by
 * exit time, while panting lasts as long as its flag is set.
 */
#include "game/content/ShooterAnimator.h"

std::shared_ptr<AnimatorController> ShooterAnimator::BuildController(const ShooterAnimatorOptions& o) {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Shooter";
  c->AddBool("ground", true);
  c->AddBool("hasBall", false);
  c->AddInt("dance", 0);
  c->AddBool("pant", false);
  for (const char* t : {"prepare", "shoot", "defendIdle", "defend", "win", "lose"}) c->AddTrigger(t);

  using C = AnimatorCondition;
  AnimatorLayer& l = c->AddLayer("Base Layer");
  int idle = l.AddState("Idle", ShooterClips::Idle());
  int prepare = l.AddState("Prepare", ShooterClips::Prepare());
  int shoot = l.AddState("JumpShoot", ShooterClips::JumpShoot(o.jumpTimer, o.takeOffTime));
  int pick = l.AddState("PickUp", ShooterClips::PickUp(o.pickUpClipId));
  int guard = l.AddState("DefendIdle", ShooterClips::DefendIdle());
  int block = l.AddState("DefendJump", ShooterClips::DefendJump());
  int win = l.AddState("Win", ShooterClips::Win());
  int lose = l.AddState("Lose", ShooterClips::Lose());
  int pant = l.AddState("Pant", ShooterClips::Pant());
  int dance = l.AddState("Dance", ShooterClips::Dance());
  l.defaultState = idle;

  // Win and lose can interrupt whatever state is playing; neither state has a transition of its
  // own back to Idle.
  l.AddAnyStateTransition(win).When(C::If, "win").Blend(0.2f);
  l.AddAnyStateTransition(lose).When(C::If, "lose").Blend(0.2f);

  l.AddTransition(idle, shoot).When(C::If, "shoot").Blend(0.05f);
  l.AddTransition(idle, prepare).When(C::If, "prepare").Blend(0.1f);
  l.AddTransition(idle, block).When(C::If, "defend").Blend(0.05f);
  l.AddTransition(idle, guard).When(C::If, "defendIdle").Blend(0.2f);
  // hasBall starts false, so a shooter left in Idle without the flag set goes to pick up a ball.
  l.AddTransition(idle, pick).When(C::IfNot, "hasBall").Blend(0.15f);
  l.AddTransition(idle, pant).When(C::If, "pant").Blend(0.3f);
  l.AddTransition(idle, dance).When(C::Greater, "dance", 0.0f).Blend(0.2f);

  l.AddTransition(prepare, shoot).When(C::If, "shoot").Blend(0.05f);
  l.AddTransition(prepare, idle).ExitAt(4.0f).Blend(0.2f);

  l.AddTransition(shoot, idle).ExitAt(1.0f).Blend(0.15f);

  // Turns the pick time plus a 0.05 margin into a fraction of the clip: a kPickTime of 0.4 would
  // give 0.5. Before that point, prepare cannot cut the pick-up short.
  float grabbed = (ShooterClips::kPickTime + 0.05f) / 0.9f;
  l.AddTransition(pick, prepare).When(C::If, "prepare").ExitAt(grabbed).Blend(0.1f);
  l.AddTransition(pick, idle).ExitAt(1.0f).Blend(0.15f);

  // One loop of the stance at a time, for as long as the trigger keeps coming.
  l.AddTransition(guard, block).When(C::If, "defend").Blend(0.05f);
  l.AddTransition(guard, guard).When(C::If, "defendIdle").ExitAt(1.0f).Blend(0.0f);
  // Without a new defendIdle trigger, the stance ends after its current loop.
  l.AddTransition(guard, idle).ExitAt(1.0f).Blend(0.2f);
  l.AddTransition(block, guard).ExitAt(1.0f).Blend(0.15f);

  l.AddTransition(pant, idle).When(C::IfNot, "pant").Blend(0.3f);
  // Leaving does not clear the dance number, so Idle starts the dance again while it stays above
  // zero.
  l.AddTransition(dance, idle).ExitAt(1.0f).Blend(0.2f);
  return c;
}
