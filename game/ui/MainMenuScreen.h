#pragma once
#include "packages/tech/View.h"
#include "platform/ui/Text.h"

// The main menu of the level scene: the best score over the court. Visible
// from the start.
class MainMenuScreen : public View<MainMenuScreen> {
 public:
  Ref<Text> _highScoreText;

  void Init() override;
  void Start() override { RefreshHighScore(); }
  void Show() override;
  // The classic manager leaves its main menu; nothing here otherwise.
  void StartButtonClicked();

 private:
  void RefreshHighScore();
};
