#pragma once
#include <memory>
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
  Ref<GameObject> _playButton;  // the briefing's own way into the game
  std::vector<Ref<GoalItem>> goalItems;
  bool moveToNextLevel = false;
  bool nextLevelTriggered = false;

  void Start() override;
  void Update() override;
  void Show() override;

  void OnRVClicked();
  void OnSkipClicked();
  void ContinueClick(int times);
  // The briefing's start: the main menu gives way to the game.
  void PlayClick();

  Sequence WaitAndAddProgression();
  Sequence ContinueClickCO(int times);

  // The result of the finished game is on the screen (its sequence has run
  // or runs), and its continue has started.
  bool ShowsResult() const;
  bool Continued() const;
  // A video this screen asked for may still answer: the advertising
  // manager holds its callback (it drops it when the video fails or another
  // request replaces it).
  bool videoPending() const { return videoToken_ && videoToken_.use_count() > 1; }

 private:
  void StartLevelUp();
  void StartContinue(int times);
  void OnMultiplyVideo(int game, int score, bool watched);
  void OnSkipVideo(int game, bool watched);
  void RefreshButtons();

  // A finished game is credited once, whatever opens, closes or re-opens the
  // screen: its result sequence (which raises the level) runs once, and one
  // continue (which pays the coins and moves the courts) is taken.
  int resultGame_ = -1;              // the game whose result sequence was started
  int resultScore_ = 0;              // its score
  int continuedGame_ = -1;           // the game whose continue was started
  int continueTimes_ = 0;            // the coin multiple of that continue
  bool coinsPaid_ = false;           // that continue has credited its coins
  std::shared_ptr<int> videoToken_;  // shared with the pending callback
};
