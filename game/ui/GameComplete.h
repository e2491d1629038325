#pragma once
#include "packages/tech/View.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Text.h"

// The older level-complete screen: the level's score and points, the same
// progression steps as the mission result, no mission and no video.
class GameComplete : public View<GameComplete> {
 public:
  static constexpr int kStepsPerLevel = 3;

  Ref<Text> _score;
  Ref<Text> _perfects;
  Ref<Text> _buttonText;
  bool moveToNextLevel = false;
  bool nextLevelTriggered = false;

  void Start() override { Hide(); }
  void Show() override;
  void ContinueClick();

  Sequence WaitAndAddProgression();

 private:
  void StartLevelUp();
};
