/*
 * Switches a tutorial hint between its hold and release steps and moves the hand to match. The
 * animator's HoldDown flag is the single input: Update reads it each frame, shows one step object,
 * hides the other, and picks the hand's motion and tint. Controller supplies a two-state graph
 * that follows the same flag.
 */
#include "game/ui/TutorialPrompt.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

std::shared_ptr<const AnimatorController> TutorialPrompt::Controller() {
  // Built on the first call and shared by later callers, which is why it is handed out as const.
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "TutorialPrompt";
    c->AddBool("HoldDown", true);
    AnimatorLayer& layer = c->AddLayer("Base");
    const int hold = layer.AddState("Hold", nullptr);
    const int release = layer.AddState("Release", nullptr);
    layer.AddTransition(hold, release).When(AnimatorCondition::IfNot, "HoldDown").Blend(0.0f);
    layer.AddTransition(release, hold).When(AnimatorCondition::If, "HoldDown").Blend(0.0f);
    return c;
  }();
  return controller;
}

bool TutorialPrompt::ShowsHold() const {
  // Without an animator the prompt stays on the hold step.
  const Animator* a = anim.get();
  return !a || a->GetBool("HoldDown");
}

void TutorialPrompt::Update() {
  const bool hold = ShowsHold();
  if (GameObject* go = holdStep.get(); go && go->activeSelf() != hold) go->SetActive(hold);
  if (GameObject* go = releaseStep.get(); go && go->activeSelf() == hold) go->SetActive(!hold);
  RectTransform* rt = hand.get();
  if (!rt) return;
  // The rest height must be taken before the hand is first moved; offsets from an already moved
  // position would add up and make it drift.
  if (!recorded_) {
    handRestY_ = rt->anchoredPosition.y;
    recorded_ = true;
  }
  const float t = Time::time();
  Vector2 pos = rt->anchoredPosition;
  // Both motions are offsets from the rest height, so switching steps leaves no remainder. Release
  // stays 90 to 115 units above it, with three bounces a second.
  if (hold) {
    // A slow press: down 40 units and back, once a second.
    pos.y = handRestY_ - 20.0f - 20.0f * std::cos(t * 2.0f * 3.14159265f);
  } else {
    // Lifted and bouncing quickly: let go now.
    pos.y = handRestY_ + 90.0f + 25.0f * std::fabs(std::sin(t * 3.0f * 3.14159265f));
  }
  rt->anchoredPosition = pos;
  if (Image* img = handImage.get()) img->color = hold ? Color::Hex(0xFFFFFF, 0.9f) : Color::Hex(0xFFD54A, 1.0f);
}
