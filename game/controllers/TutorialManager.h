#pragma once
#include "packages/tech/SingletonMB.h"

class Animator;

// The guided tutorial's hand prompt: "press and hold", then "release".
// Re-showing the prompt restarts its animation.
class TutorialManager : public SingletonMB<TutorialManager> {
 public:
  Ref<GameObject> _startTutorial;  // the prompt
  Ref<Animator> _anim;             // its animator, bool "HoldDown"

  TutorialManager();
  TutorialManager(const TutorialManager& other);
  ~TutorialManager() override;

  void Start() override;

  void ShowStartTutorial();  // press and hold
  void ShowEndTutorial();    // release
  void HideStartTutorial();
  bool StartTutorialShowing() const;

  // What the prompt asks for: true for hold, false for release.
  bool HoldDown() const { return holdDown; }

 private:
  void Reshow(bool hold);
  void SetHoldDown(bool hold);
  bool holdDown = true;
  bool asked = false;  // shown or hidden by a caller already
};
