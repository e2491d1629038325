#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Animator;
class AnimatorController;
class GameObject;
class Image;
class RectTransform;

// The look of the guided tutorial's prompt: its animator's bool "HoldDown"
// picks the step. Hold: the hand presses down and back in a slow pulse under
// "Press and hold". Release: the hand springs up, gold, under "Release now!".
class TutorialPrompt : public ComponentT<TutorialPrompt> {
 public:
  Ref<Animator> anim;
  Ref<RectTransform> hand;
  Ref<Image> handImage;
  Ref<GameObject> holdStep;     // shown while the prompt asks to hold
  Ref<GameObject> releaseStep;  // shown while it asks to release

  // The prompt's state machine: bool "HoldDown" (true at first), states "Hold"
  // and "Release" that follow it at once.
  static std::shared_ptr<const AnimatorController> Controller();

  void Update() override;
  // The step the prompt shows now: true for hold.
  bool ShowsHold() const;

 private:
  float handRestY_ = 0.0f;
  bool recorded_ = false;
};
