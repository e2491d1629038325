/*
 * Reports each finished classic match as a JSON line and drives the run on to the next one. The
 * handler runs inside HoopGameManager::GameEnd, after the figures are stored, so Describe reads
 * final values. It then counts the match and starts NextCO, which after a delay either quits or
 * calls GameBegin to reload the scene.
 */
#include "game/controllers/MatchReport.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "game/GameConfig.h"
#include "game/controllers/HoopGameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Sequence.h"
#include "platform/replay/ReplayHooks.h"

namespace {
const char* ModeName(GameMode m) {
  switch (m) {
    case GameMode::ai_mode_1:
      return "ai_mode_1";
    case GameMode::ai_mode_2:
      return "ai_mode_2";
    default:
      return "single";
  }
}
}  // namespace

std::string MatchReport::Describe(const HoopGameManager& m) {
  const char* outcome = "solo";
  if (m.gameMode != GameMode::single)
    outcome = m.score > m.opponentScore ? "win" : m.score < m.opponentScore ? "loss" : "tie";
  nlohmann::ordered_json j;
  j["variant"] = "classic";
  j["mode"] = ModeName(m.gameMode);
  j["outcome"] = outcome;
  j["score"] = m.score;
  j["opponentScore"] = m.opponentScore;
  j["shots"] = m.shoots;
  // Each money ball put one extra point in the score: three plain makes and two money balls score
  // 7, and 7 - 2 = 5 makes.
  j["makes"] = m.score - m.money;  // a money ball is worth two
  j["money"] = m.money;
  j["perfects"] = m.perfect;
  j["longestStreak"] = m.longestStreak;
  j["best"] = m.highScore();
  j["careerShoots"] = m.careerShoots;
  j["careerPoints"] = m.careerPoints;
  j["coins"] = m.coins;
  j["level"] = m.level;
  j["exp"] = m.exp;
  j["newBest"] = m.NewBest();
  j["opponentShots"] = m.opponentShoots;
  // Per ball: the release's accuracy and whether it went in (for make-rate tools).
  nlohmann::ordered_json balls = nlohmann::ordered_json::array();
  // maxShots can be changed, so the second bound keeps the index inside shotAccuracy.
  for (int i = 0; i < m.maxShots && i < HoopGameManager::kBallSlots; ++i) {
    int state = m.BallState(i, true);
    auto acc = static_cast<double>(m.shotAccuracy[static_cast<std::size_t>(i)]);
    // Accuracy is rounded to four decimals, 0.87654 becoming 0.8765; a ball still in flight (-1)
    // counts as not made.
    balls.push_back({{"accuracy", std::round(acc * 10000.0) / 10000.0}, {"made", state > 0}});
  }
  j["balls"] = balls;
  return j.dump();
}

void MatchReport::OnEnable() {
  if (subscribed_) return;
  subscribed_ = true;
  token_ = HoopGameManager::onGameEnd().Subscribe([this](HoopGameManager& m) {
    auto& config = GameConfig::Get();
    if (config.reportJson) ReplayHooks::Report(Describe(m));
    // Counted even when no JSON is wanted, since NextCO compares this number to decide whether to
    // quit.
    ++config.matchesFinished;
    StartSequence(NextCO());
  });
}

void MatchReport::OnDisable() {
  if (!subscribed_) return;
  HoopGameManager::onGameEnd().Unsubscribe(token_);
  subscribed_ = false;
}

Sequence MatchReport::NextCO() {
  co_await Wait(restartDelay);
  if (GameConfig::Get().matchesFinished >= GameConfig::Get().matches) {
    Application::Quit();
    co_return;
  }
  if (HoopGameManager* m = HoopGameManager::Instance()) m->GameBegin();
}
