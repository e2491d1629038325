#pragma once
#include "packages/tech/View.h"
#include "platform/ui/Text.h"

// The score panel of the game phase.
class ScoreUI : public View<ScoreUI> {
 public:
  Ref<Text> _scoreText;

  void UpdateScore(int value) {
    if (Text* t = _scoreText.get()) t->text = std::to_string(value);
  }
};
