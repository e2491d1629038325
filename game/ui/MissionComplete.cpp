/*
 * Acts as mission panel before a game and as result screen after it, depending on the manager's
 * NewPhase. For a result, Show records the game number and score, and WaitAndAddProgression raises
 * the level if the mission was met and marks the goals. ContinueClick or a watched video then
 * leads to StartContinue, whose sequence pays the coins and returns to the main menu. Videos end
 * at their own time, so resultGame_ and continuedGame_ are compared with the manager's game number
 * to give each game a single continue.
 */
#include "game/ui/MissionComplete.h"

#include <algorithm>
#include <cmath>

#include "game/controllers/AdsManager.h"
#include "game/controllers/CourtManager.h"
#include "game/controllers/GameManager.h"
#include "game/ui/ProgressionBar.h"
#include "platform/core/Log.h"
#include "platform/services/Localization.h"

namespace {
void SetText(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text = text;
}
void Activate(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
GameObject* ObjectOf(const Ref<Button>& b) { return b ? b->gameObject() : nullptr; }
}  // namespace

void MissionComplete::Start() { Hide(); }

void MissionComplete::Update() {
  // Polled each frame, because a video can become ready without this screen being told.
  RefreshButtons();
  View<MissionComplete>::Update();
}

void MissionComplete::RefreshButtons() {
  const AdsManager* ads = AdsManager::Instance();
  const bool ready = ads && ads->IsRewardVideoReady();
  // Once the game's continue has started, or while its video plays, no other
  // button can move it on.
  const bool open = !Continued() && !videoPending();
  if (Button* b = _rvButton.get()) b->interactable = ready && open;
  if (Button* b = _skipButton.get()) b->interactable = ready && open;
  if (GameObject* main = _button.get())
    if (Button* b = main->GetComponent<Button>()) b->interactable = open;
}

// The phase alone is not enough: until Show has recorded the current game, resultGame_ still names
// an earlier one.
bool MissionComplete::ShowsResult() const {
  const GameManager* manager = GameManager::Instance();
  return manager && manager->CurrentPhase() == GamePhase::COMPLETE && resultGame_ == manager->gameNumber();
}

// Needs no reset between games: it turns false by itself once the manager's game number moves on.
bool MissionComplete::Continued() const {
  const GameManager* manager = GameManager::Instance();
  return manager && continuedGame_ == manager->gameNumber();
}

void MissionComplete::Show() {
  GameManager* manager = GameManager::Instance();
  if (!manager) {
    StopAllSequences();
    Log::Warning("MissionComplete: no GameManager in the scene");
    View<MissionComplete>::Show();
    return;
  }
  const bool complete = manager->NewPhase == GamePhase::COMPLETE;
  // A repeated Show must not reach the code below, which would start WaitAndAddProgression again
  // and raise the level a second time for the same game.
  if (complete && resultGame_ == manager->gameNumber()) {
    // Shown again: the result as it stands, its sequences left running.
    const bool continued = Continued();
    Activate(_closeButton.get(), false);
    Activate(_playButton.get(), false);
    Activate(_button.get(), !continued);
    Activate(ObjectOf(_rvButton), !continued && manager->MissionComplete);
    Activate(ObjectOf(_skipButton), !continued && !manager->MissionComplete);
    RefreshButtons();
    View<MissionComplete>::Show();
    return;
  }
  StopAllSequences();
  const MissionData& mission = manager->missionData();
  for (std::size_t i = 0; i < goalItems.size(); ++i) {
    GoalItem* row = goalItems[i].get();
    if (!row) continue;
    // Rows beyond the mission's goals are hidden: with 2 goals, the row at index 2 goes.
    const bool has = static_cast<int>(i) < mission.goalCount();
    if (has) row->SetGoal(mission.goals[i].type, mission.goals[i].value);
    row->gameObject()->SetActive(has);
  }
  Activate(_closeButton.get(), !complete);
  Activate(_playButton.get(), manager->NewPhase == GamePhase::MAIN_MENU);
  Activate(ObjectOf(_rvButton), complete);
  Activate(ObjectOf(_skipButton), complete);
  if (complete) {
    const int score = manager->CurrentScore();
    SetText(_score, std::to_string(score));
    SetText(_perfects, std::to_string(manager->levelProgressionPoints));
    // The label drops the fraction: a bonus of 1.5 on a score of 7 gives 10.5 and reads "10". The
    // payment does not use this figure; it starts from resultScore_.
    const float coins = manager->_IncrementalDefinition.CurrentCoinBonus() * static_cast<float>(score);
    SetText(_coins, std::to_string(static_cast<int>(std::trunc(coins))));
    resultGame_ = manager->gameNumber();
    resultScore_ = score;
    StartSequence(WaitAndAddProgression());
    Activate(_button.get(), true);
    Activate(_rewards.get(), true);
    Activate(ObjectOf(_rvButton), manager->MissionComplete);
    Activate(ObjectOf(_skipButton), !manager->MissionComplete);
  } else {
    SetText(_title, Localization::Phrase("LEVEL {0}", {std::to_string(manager->CurrentLevel())}));
    SetText(_score, "0");
    SetText(_perfects, "0");
    Activate(_button.get(), false);
    Activate(_rewards.get(), false);
  }
  RefreshButtons();
  View<MissionComplete>::Show();
}

void MissionComplete::StartLevelUp() {
  GameManager* manager = GameManager::Instance();
  ProgressionBar* bar = ProgressionBar::Instance();
  if (manager && bar) bar->UpdateProgression(manager->CurrentLevel(), manager->CurrentProgression(), 3, true);
}

Sequence MissionComplete::WaitAndAddProgression() {
  nextLevelTriggered = false;
  moveToNextLevel = false;
  GameManager* manager = GameManager::Instance();
  if (!manager) co_return;
  // Copied before the first wait, so the verdict stays the same through the whole sequence.
  const bool met = manager->MissionComplete;
  if (met) {
    moveToNextLevel = true;
    SetText(_buttonText, Localization::Get("NEXT LEVEL"));
    SetText(_title, Localization::Get("LEVEL COMPLETE"));
    // Raised before any wait, so a player who continues early still keeps the new level. The bar
    // catches up later through StartLevelUp.
    manager->SetCurrentLevel(manager->CurrentLevel() + 1);
    manager->SetCurrentProgression(0);
  } else {
    SetText(_buttonText, Localization::Get("TRY AGAIN"));
    SetText(_title, Localization::Get("LEVEL FAILED"));
  }
  // A won mission with three goals takes about 2.5 s: 0.5 here, 3 x 0.5 for the marks, 3 x 0.1 for
  // the steps and 0.2 before the level-up.
  co_await Wait(0.5f);
  const std::vector<bool> flags = manager->GoalComplete;  // the game's flags, as they stood
  for (std::size_t i = 0; i < flags.size(); ++i) {
    co_await Wait(0.5f);
    if (i >= goalItems.size() || !goalItems[i]) {
      Log::Warning("MissionComplete: no goal row " + std::to_string(i) + " to tick");
      continue;
    }
    GoalItem* row = goalItems[i].get();
    Activate(flags[i] ? row->_imageTick.get() : row->_imageCross.get(), true);
  }
  const int steps = met ? 3 : 0;
  for (int s = 0; s < steps; ++s) {
    co_await Wait(0.1f);
    // An early continue sets this flag after showing the new level; further steps would then count
    // on the new level's bar.
    if (!nextLevelTriggered)
      if (ProgressionBar* bar = ProgressionBar::Instance()) bar->AddProgression(1);
  }
  if (!met) co_return;
  co_await Wait(0.2f);
  nextLevelTriggered = true;
  StartLevelUp();
}

void MissionComplete::OnRVClicked() {
  AdsManager* ads = AdsManager::Instance();
  GameManager* manager = GameManager::Instance();
  if (!ads || !manager) return;
  if (!ShowsResult() || Continued() || videoPending()) {
    Log::Info("MissionComplete: no video now: the result has moved on or a video is playing");
    return;
  }
  Ref<MissionComplete> self(this);
  // Set before the request, so that a callback arriving at once resets this token and is not
  // overwritten by it afterwards.
  videoToken_ = std::make_shared<int>(0);
  // Game and score are captured by value, because the screen may hold another game's result when
  // the video ends.
  ads->ShowRewardVideo([self, token = videoToken_, game = manager->gameNumber(), score = resultScore_](bool watched) {
    if (MissionComplete* screen = self.get()) {
      screen->OnMultiplyVideo(game, score, watched);
    } else if (watched) {
      // The screen is gone; the player watched the video all the same.
      if (GameManager* m = GameManager::Instance()) m->AddCoins(static_cast<float>(kVideoTimes * score));
    }
  });
}

// Settles a tripling video by where its game stands. With the result still open, it starts the
// continue at the higher multiple. With the continue running but unpaid, it only raises the
// multiple, which ContinueClickCO reads before paying. After that, the missing coins are paid
// directly.
void MissionComplete::OnMultiplyVideo(int game, int score, bool watched) {
  videoToken_.reset();
  if (!watched) return;
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  if (game == resultGame_ && ShowsResult() && !Continued()) {
    StartContinue(kVideoTimes);
    return;
  }
  // The game that asked has moved on: the reward is still paid, to the
  // tripled coins of that game, but nothing else moves.
  if (game == continuedGame_ && !coinsPaid_) {
    continueTimes_ = std::max(continueTimes_, kVideoTimes);
    return;
  }
  // With kVideoTimes at 3 and a score of 10, a game already paid once is owed 2 x 10 = 20 coins. A
  // game that is not the last one continued is owed the full 30.
  const int owed = game == continuedGame_ ? kVideoTimes - continueTimes_ : kVideoTimes;
  Log::Info("MissionComplete: a video ended after its result was left; " + std::to_string(owed) + " x " +
            std::to_string(score) + " coins paid, nothing else changed");
  if (owed > 0) manager->AddCoins(static_cast<float>(owed * score));
  // Records the multiple now paid, so a further late video for this game finds nothing owed.
  if (game == continuedGame_) continueTimes_ = std::max(continueTimes_, kVideoTimes);
}

void MissionComplete::OnSkipClicked() {
  AdsManager* ads = AdsManager::Instance();
  GameManager* manager = GameManager::Instance();
  if (!ads || !manager) return;
  // A won mission is refused because WaitAndAddProgression has already raised the level; a skip
  // would raise it twice.
  if (!ShowsResult() || Continued() || videoPending() || manager->MissionComplete) {
    Log::Info("MissionComplete: no skip now: the result has moved on, a video is playing or the level is won");
    return;
  }
  Ref<MissionComplete> self(this);
  videoToken_ = std::make_shared<int>(0);
  ads->ShowRewardVideo([self, token = videoToken_, game = manager->gameNumber()](bool watched) {
    if (MissionComplete* screen = self.get()) screen->OnSkipVideo(game, watched);
  });
}

void MissionComplete::OnSkipVideo(int game, bool watched) {
  videoToken_.reset();
  if (!watched) return;
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  if (game != resultGame_ || !ShowsResult() || Continued()) {
    // Raising the level now would leave the player on a court that is not
    // the level's, in a game already under way.
    Log::Warning("MissionComplete: a skip video ended after its result was left; the level stays as it is");
    return;
  }
  manager->SetCurrentLevel(manager->CurrentLevel() + 1);
  manager->SetCurrentProgression(0);
  // Must be set before StartContinue: the failed mission left it false, and ContinueClickCO would
  // return to the menu without generating the next court.
  moveToNextLevel = true;
  StartContinue(1);
}

void MissionComplete::PlayClick() {
  GameManager* manager = GameManager::Instance();
  // The phase check makes a second click harmless once the game has begun.
  if (manager && manager->CurrentPhase() == GamePhase::MAIN_MENU) manager->ChangePhase(GamePhase::GAME);
}

void MissionComplete::ContinueClick(int times) {
  if (!ShowsResult()) {
    Log::Info("MissionComplete: continue without a finished game on the screen; ignored");
    return;
  }
  if (Continued() || videoPending()) {
    Log::Info("MissionComplete: the game's continue has started or a video is playing; ignored");
    return;
  }
  StartContinue(times);
}

void MissionComplete::StartContinue(int times) {
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  // Recorded before RefreshButtons, which reads it through Continued() and so disables the buttons
  // in this same call.
  continuedGame_ = manager->gameNumber();
  continueTimes_ = times;
  coinsPaid_ = false;
  RefreshButtons();
  StartSequence(ContinueClickCO(times));
}

Sequence MissionComplete::ContinueClickCO(int times) {
  Activate(_coinsAnimation.get(), true);
  // During this second the coins are still unpaid, and a video that ends now can raise
  // continueTimes_.
  co_await Wait(1.0f);
  Activate(_coinsAnimation.get(), false);
  GameManager* manager = GameManager::Instance();
  // A video that ended meanwhile may have raised the multiple.
  if (continuedGame_ == resultGame_ && continueTimes_ > times) times = continueTimes_;
  // From here the multiple is final; a later video sees this flag and pays the difference itself.
  coinsPaid_ = true;
  if (manager) manager->AddCoins(static_cast<float>(times * resultScore_));
  if (moveToNextLevel) {
    if (!nextLevelTriggered) StartLevelUp();
    nextLevelTriggered = true;
    CourtManager* courts = CourtManager::Instance();
    if (courts) {
      // The callback captures nothing and looks the manager up when it runs, so it does not depend
      // on this screen still existing.
      courts->GenerateNextCourt([] {
        if (GameManager* m = GameManager::Instance()) m->ChangePhase(GamePhase::MAIN_MENU);
      });
    } else if (manager) {
      manager->ChangePhase(GamePhase::MAIN_MENU);
    }
  } else if (manager) {
    manager->ChangePhase(GamePhase::MAIN_MENU);
  }
  // Also ends a goal sequence still waiting after an early continue. This sequence is among those
  // stopped, so payment and phase change come before it and no wait may follow.
  StopAllSequences();
  Hide();
}
