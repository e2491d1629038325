/*
 * Turns each finished level into a JSON line and keeps an unattended run moving. The game-end
 * event counts the level and starts NextCO, which waits for the result to settle, reports through
 * Describe, then presses continue. Until the requested count is reached it simply ends there, and
 * the next game-end event starts it again; after that it waits for the main menu or a timeout and
 * quits.
 */
#include "game/controllers/LevelReport.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "game/GameConfig.h"
#include "game/controllers/CourtManager.h"
#include "game/controllers/GameManager.h"
#include "game/data/Constants.h"
#include "game/ui/MissionComplete.h"
#include "packages/tech/BinaryPrefs.h"
#include "platform/core/Application.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"
#include "platform/replay/ReplayHooks.h"

namespace {
std::string ObjectName(const Ref<GameObject>& go) { return go ? go->name() : std::string(); }
}  // namespace

std::string LevelReport::Describe(GameManager& m, int levelPlayed) {
  nlohmann::ordered_json j;
  j["variant"] = "level";
  j["level"] = levelPlayed;
  j["score"] = m.CurrentScore();
  j["perfects"] = m.levelProgressionPoints;
  j["moneyBalls"] = m.moneyBalls;
  j["maxPointsInArow"] = m.maxPointsInArow;
  j["missionComplete"] = m.MissionComplete;
  nlohmann::ordered_json goals = nlohmann::ordered_json::array();
  for (bool met : m.GoalComplete) goals.push_back(met);
  j["goalsMet"] = goals;
  j["coins"] = static_cast<int>(m.Coins());
  j["nextLevel"] = m.CurrentLevel();
  j["shots"] = m.shots;
  if (CourtManager* courts = CourtManager::Instance()) {
    j["court"] = ObjectName(courts->_currentCourtGroup.floor);
    j["props"] = ObjectName(courts->_currentCourtGroup.props);
  }
  // The key store as it stands on disk after the result, read back from the
  // files; a key whose last save failed is listed in "keysNotSaved".
  BinaryPrefs::ForceSave();
  // Stays a JSON null, not an empty object, when no key could be read back.
  nlohmann::ordered_json keys;
  nlohmann::ordered_json notSaved = nlohmann::ordered_json::array();
  for (const std::string* key :
       {&Constants::CurrentLevel, &Constants::CurrentProgression, &Constants::HighScore, &Constants::Coins,
        &Constants::AccuracyLevel, &Constants::CoinsLevel, &Constants::OfflineLevel, &Constants::OfflineTime}) {
    // Tested before the existence check, so a key whose save failed is listed even if it has no
    // file.
    if (BinaryPrefs::LastSaveFailed(*key)) notSaved.push_back(*key);
    if (!BinaryPrefs::HasKey(*key, true)) continue;
    std::optional<BinaryValue> onDisk = BinaryUtility::ReadValueFile(BinaryUtility::GetFilePathFromKey(*key));
    if (!onDisk) continue;
    // Only 32-bit integers and strings are copied; a value of another type is left out of the
    // line.
    if (const auto* i = std::get_if<std::int32_t>(&*onDisk))
      keys[*key] = *i;
    else if (const auto* t = std::get_if<std::string>(&*onDisk))
      keys[*key] = *t;
  }
  j["keys"] = keys;
  if (!notSaved.empty()) j["keysNotSaved"] = notSaved;
  return j.dump();
}

void LevelReport::OnEnable() {
  if (subscribed_) return;
  subscribed_ = true;
  // The handler holds this, so OnDisable has to unsubscribe before the component goes away.
  token_ = GameManager::onGameEnd().Subscribe([this](GameManager& m) {
    ++GameConfig::Get().matchesFinished;
    // The level is read now, while it is still the one played; by the time Describe runs,
    // CurrentLevel() supplies "nextLevel" instead.
    StartSequence(NextCO(m.CurrentLevel()));
  });
}

void LevelReport::OnDisable() {
  if (!subscribed_) return;
  GameManager::onGameEnd().Unsubscribe(token_);
  subscribed_ = false;
}

Sequence LevelReport::NextCO(int levelPlayed) {
  co_await Wait(reportDelay);
  GameManager* manager = GameManager::Instance();
  if (!manager) co_return;
  if (GameConfig::Get().reportJson) ReplayHooks::Report(Describe(*manager, levelPlayed));
  // Both delays count from the game end: 0.2 s, then 3.5 - 0.2 = 3.3 s more.
  co_await Wait(continueDelay - reportDelay);
  // Continue as the player would; a won level moves the courts on.
  if (MissionComplete* screen = MissionComplete::Instance()) screen->ContinueClick(1);
  if (GameConfig::Get().matchesFinished < GameConfig::Get().matches) co_return;
  const float until = Time::time() + quitTimeout;
  // The manager is looked up afresh on each check, and the time limit ends the wait even if the
  // menu phase never comes.
  co_await WaitUntil([until] {
    GameManager* m = GameManager::Instance();
    return Time::time() >= until || (m && m->CurrentPhase() == GamePhase::MAIN_MENU);
  });
  Application::Quit();
}
