#pragma once
#include <vector>

#include "game/ui/GoalItem.h"
#include "packages/tech/View.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The mission panel. In the main menu it is the briefing of the coming level
// (title, goals, no rewards); in the complete phase it is the level's result:
// score, perfects, coins, a tick or a cross per goal, the progression steps,
// and the buttons to continue, to triple the coins with a video, or to skip a
// failed level with one.
class MissionComplete : public View<MissionComplete> {
 public:
  static constexpr int kVideoTimes = 3;

  Ref<Text> _score;
  Ref<Text> _perfects;
  Ref<Text> _buttonText;
  Ref<Text> _title;
  Ref<Text> _coins;
  Ref<GameObject> _button;
  Ref<Button> _rvButton;
  Ref<Button> _skipButton;
  Ref<GameObject> _coinsAnimation;
  Ref<GameObject> _rewards;
  Ref<GameObject> _closeButton;
  std::vector<Ref<GoalItem>> goalItems;
  bool moveToNextLevel = false;
  bool nextLevelTriggered = false;

  void Start() override;
  void Update() override;
  void Show() override;

  void OnRVClicked();
  void OnSkipClicked();
  void ContinueClick(int times);

  Sequence WaitAndAddProgression();
  Sequence ContinueClickCO(int times);

 private:
  void StartLevelUp();
};
