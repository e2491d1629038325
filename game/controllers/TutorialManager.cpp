#include "game/controllers/TutorialManager.h"

#include "platform/anim/Animator.h"

TutorialManager::TutorialManager() = default;
TutorialManager::TutorialManager(const TutorialManager& other) = default;
TutorialManager::~TutorialManager() = default;

void TutorialManager::Start() {
  // Starts hidden, unless the match set-up (whose Start may come first) has
  // already asked for the prompt.
  if (asked) return;
  HideStartTutorial();
  SetHoldDown(true);
}

void TutorialManager::ShowStartTutorial() { Reshow(true); }

void TutorialManager::ShowEndTutorial() { Reshow(false); }

void TutorialManager::HideStartTutorial() {
  if (_startTutorial) _startTutorial->SetActive(false);
}

bool TutorialManager::StartTutorialShowing() const { return _startTutorial && _startTutorial->activeInHierarchy(); }

// Hiding and showing again restarts the prompt's animation.
void TutorialManager::Reshow(bool hold) {
  asked = true;
  HideStartTutorial();
  if (_startTutorial) _startTutorial->SetActive(true);
  SetHoldDown(hold);
}

void TutorialManager::SetHoldDown(bool hold) {
  holdDown = hold;
  if (Animator* anim = _anim.get()) anim->SetBool("HoldDown", hold);
}
