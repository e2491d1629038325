/*
 * Closes a match and pays out its reward. GameEnd stores the career figures and any new best, cues
 * the characters, tells the listeners and starts a delayed sequence that opens the result, rank or
 * lose screen. Claiming the reward adds exp, coins and rank points, waits, then reloads the active
 * scene through GameBegin. Stored figures outlast that reload in PlayerPrefs; gameStatus and the
 * end event do so because they are static.
 */
#include <algorithm>

#include "game/controllers/AiPlayerController.h"
#include "game/controllers/HoopGameManager.h"
#include "game/controllers/PlayerController.h"
#include "game/controllers/RankManager.h"
#include "game/data/GameEvent.h"
#include "game/data/SavedRanges.h"
#include "game/ui/RankUI.h"
#include "game/ui/UISounds.h"
#include "game/ui/WinUI.h"
#include "platform/core/SavedNumber.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/GameEvents.h"
#include "platform/services/Localization.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// Every match counts as many career shots as a solo game, whatever its length.
static constexpr int kCareerShotsPerMatch = 25;
static constexpr int kExpPerLevel = 100;
static constexpr int kRewardExp = 20;
static constexpr int kRewardCoins = 20;
static constexpr int kRewardRankPoints = 20;

void HoopGameManager::GameEnd() {
  // Before changeSide is set this mode still has a half to play; leaving ahead of matchEnded keeps
  // the later, real end from being ignored.
  if (gameMode == GameMode::ai_mode_2 && !changeSide) return;
  // A second pass would add another 25 career shots and raise the event again.
  if (matchEnded) return;
  matchEnded = true;

  firstPlay = 0;
  PlayerPrefs::SetInt("firstPlay", 0);
  gameStatus = 0;
  careerShoots = SavedNumber::Add(careerShoots, kCareerShotsPerMatch);
  PlayerPrefs::SetInt("careerShoots", careerShoots);
  PlayerPrefs::SetInt("careerPoints", careerPoints);

  // The best is the best solo score: a one-on-one neither sets nor beats it.
  newBest = gameMode == GameMode::single && score > highScore();
  // newBest is fixed before set_highScore raises the best; compared afterwards, it would come out
  // false for the result screen and the report.
  if (newBest) {
    set_highScore(score);
    PlayerPrefs::SetInt("highScore", score);
    if (textHighScore) textHighScore->text = Localization::Phrase("HighScore: {0}", {std::to_string(score)});
  }
  PlayerPrefs::Save();

  if (gameMode == GameMode::single) {
    if (player) player->SetPant(true);
  } else {
    // On a tie, say 12 to 12, both calls pass false and GameEndCO falls through to the lose
    // screen.
    if (player) player->Win(score > opponentScore);
    if (opponent) opponent->Win(opponentScore > score);
  }

  GameEvents::Raise(GameEvent(kCareerShotsPerMatch, score, perfect, money, longestStreak, longestPerfect));
  onGameEnd().Invoke(*this);
  StartSequence(GameEndCO());
}

Event<HoopGameManager&>& HoopGameManager::onGameEnd() {
  static Event<HoopGameManager&> event;
  return event;
}

Sequence HoopGameManager::GameEndCO() {
  co_await Wait(3.0f);
  if (gameMode == GameMode::single) {
    if (WinUI* screen = endUI.get()) screen->ShowResult(newBest);
  } else if (score > opponentScore) {
    if (RankUI* board = rankUI.get()) board->gameObject()->SetActive(true);
  } else if (loseUI) {
    loseUI->SetActive(true);
  }
}

void HoopGameManager::UpdateExp(int value) {
  exp = SavedNumber::Add(exp, value);
  // Takes off one level per call: exp 90 plus 20 gives 110, so level rises by one, 10 remains and
  // the slider shows 0.1. At kMaxLevel exp still wraps while level stays.
  if (exp >= kExpPerLevel) {
    exp -= kExpPerLevel;
    level = std::min(level + 1, SavedRanges::kMaxLevel);
    PlayerPrefs::SetInt("level", level);
    RankManager::GenerateNewRanks();
  }
  // A call with 0 redraws the label and slider without writing exp.
  if (value > 0) PlayerPrefs::SetInt("exp", exp);
  if (levelText) levelText->text = Localization::Phrase("Level {0}", {std::to_string(level)});
  if (levelSlider) levelSlider->set_value(static_cast<float>(exp) / kExpPerLevel);
}

void HoopGameManager::AddCoin(int value) {
  if (value > 0) UISounds::PlayCoin();
  coins = SavedNumber::Add(coins, value);
  if (coinText) coinText->text = std::to_string(coins);
  PlayerPrefs::SetInt("coins", coins);
  PlayerPrefs::Save();
}

void HoopGameManager::ClaimReward(GameObject* btn) {
  // AddCoin's Save also flushes the exp and level that UpdateExp only sets, so it comes second.
  UpdateExp(kRewardExp);
  AddCoin(kRewardCoins);
  RankManager::UpdatePlayerScore(kRewardRankPoints);
  if (RankUI* board = rankUI.get()) board->Refresh();
  if (btn) btn->SetActive(false);
  StartSequence(ClaimRewardCO());
}

Sequence HoopGameManager::ClaimRewardCO() {
  co_await Wait(2.0f);
  if (RankUI* board = rankUI.get()) board->gameObject()->SetActive(false);
  GameBegin();
}

void HoopGameManager::GameBegin() {
  gameStatus = 1;
  score = 0;
  if (WinUI* screen = endUI.get()) screen->gameObject()->SetActive(false);
  if (Scene* scene = SceneManager::GetActiveScene()) SceneManager::LoadScene(scene->buildIndex());
}

void HoopGameManager::ShowAchievementUI(bool show) {
  if (redDot) redDot->SetActive(false);
  if (achievementsUI) achievementsUI->SetActive(show);
}

void HoopGameManager::OnGameEvent(const GameEvent& e) {
  if (e.EventName == GameEvent::kUpdateAchievementUI && redDot) redDot->SetActive(true);
}
