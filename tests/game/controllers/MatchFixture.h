/*
 * Shared ground for the match tests: FreshWorld clears the engine, the stored values and the
 * cohort, Build creates and wires a manager and runs its first frame, and Match then plays shots
 * and passes time. The calls belong in that order, with stored values and other scene objects put
 * in between FreshWorld and Build, because the first frame reads them. The scene holds the
 * objects, so the pointers kept here are good only until the next reset.
 */
#pragma once
// A classic match manager with the labels, panels and screens it fills, in an
// empty scene; characters and racks only where a test asks for them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/controllers/ABTestController.h"
#include "game/controllers/AiPlayerController.h"
#include "game/controllers/HoopGameManager.h"
#include "game/controllers/PlayerController.h"
#include "game/controllers/RankManager.h"
#include "game/controllers/ReinforcementController.h"
#include "game/controllers/TutorialManager.h"
#include "game/data/GameEvent.h"
#include "game/gameplay/BallPool.h"
#include "game/ui/WinUI.h"
#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/GameEvents.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace match_test {

// Makes a text object of its own. With a parent it keeps its local placement, without one it stays
// at the top of the scene.
inline Text* Label(const std::string& name, Transform* parent = nullptr) {
  auto* go = GameObject::Create(name);
  if (parent) go->transform()->SetParent(parent, false);
  return go->AddComponent<Text>();
}

// Builds a result screen with its labels as children, so they appear and vanish with it. It is
// left active on purpose: hiding it until the end is the manager's work, and tests check that.
inline WinUI* MakeResultScreen(const std::string& name) {
  auto* go = GameObject::Create(name);
  auto* ui = go->AddComponent<WinUI>();
  Transform* t = go->transform();
  ui->score = Label("score", t);
  ui->shots = Label("shots", t);
  ui->money = Label("money", t);
  ui->perfects = Label("perfects", t);
  ui->longestStreak = Label("longestStreak", t);
  ui->careerShots = Label("careerShots", t);
  ui->percentages = Label("percentages", t);
  ui->best = Label("best", t);
  ui->newBest = GameObject::Create("newBest");
  ui->newBest->transform()->SetParent(t, false);
  return ui;
}

// The handles of one built match and the events it received. It must not be copied or moved after
// Build, since the event handler refers to this very object.
struct Match {
  HoopGameManager* gm = nullptr;
  WinUI* endUI = nullptr;
  WinUI* simplifiedEndUI = nullptr;
  GameObject* loseUI = nullptr;
  GameObject* cameraDefend = nullptr;
  // The events received since Build, in the order they were raised.
  std::vector<GameEvent> events;
  GameEvents::Token token = 0;

  // The handler writes into events, so it has to be gone before this object is.
  ~Match() { GameEvents::Unsubscribe<GameEvent>(token); }

  // Ticks `seconds` of game time at 60 frames a second.
  static void Run(float seconds) {
    // The half rounds to the nearest frame, so 0.15 s gives 9 frames even if the product comes out
    // just below 9. Times under 1/120 s run no frame at all.
    int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) Engine::Tick(1.0f / 60.0f);
  }

  // Shot `index` of the player launched with `accuracy` and then made or missed.
  void PlayerShot(int index, bool made, float accuracy = 1.0f, float pressTime = 0.35f) {
    // The launch comes first because a miss counts only for a ball in flight. The default press
    // time of 0.35 brings up neither the slow nor the fast hint.
    gm->ShootAccrucy(accuracy, index, pressTime);
    if (made)
      gm->AddScore(index, false);
    else
      gm->MissBall(index);
  }
  void OpponentShot(int index, bool made, float accuracy = 0.9f) {
    // The press time of -1 tells the manager that this is the opponent's launch, so no hint is
    // shown. It still counts toward the runs of perfect shots.
    gm->ShootAccrucy(accuracy, index, -1.0f);
    if (made)
      gm->AddOpponentScore(index, false);
    else
      gm->OpponentMissBall(index);
  }
};

// A clean engine, store and flags.
inline void FreshWorld(const char* cohort = nullptr) {
  EngineState::Reset();
  SceneManager::CreateEmptyScene();
  PlayerPrefs::DropUnsaved();
  // Values saved by an earlier test would come back from the file, so they are deleted after the
  // unsaved ones are dropped.
  PlayerPrefs::DeleteAll();
  // Without a cohort the game is the classic solo match.
  ABTestController::test = cohort ? std::optional<std::string>(cohort) : std::nullopt;
  // A fixed seed makes random choices come out the same in each run.
  Random::InitState(7);
}

// Builds the manager and its scene references and runs the set-up frame.
// `withCharacters` adds a player and one opponent (with racks) for the
// one-on-one modes.
inline void Build(Match& m, bool withCharacters = false) {
  auto* go = GameObject::Create("HoopGameManager");
  // The component is added before its references are filled. That works because its first frame
  // only comes with the tick at the end of this function.
  HoopGameManager* gm = go->AddComponent<HoopGameManager>();
  m.gm = gm;
  gm->textScore = Label("textScore");
  gm->textHighScore = Label("textHighScore");
  gm->perfectText = Label("perfectText");
  // Hidden from the start, so a test that finds the hint active knows that a shot switched it on.
  gm->perfectText->gameObject()->SetActive(false);
  gm->coinText = Label("coinText");
  gm->levelText = Label("levelText");
  gm->highScoreText = Label("highScoreText");
  gm->textTutorial1 = Label("textTutorial1");
  gm->textTutorial2 = Label("textTutorial2");
  gm->levelSlider = GameObject::Create("levelSlider")->AddComponent<Slider>();
  gm->MainMenu = GameObject::Create("MainMenu");
  gm->tutorialPress = GameObject::Create("tutorialPress");
  gm->tutorialPress->SetActive(false);
  gm->redDot = GameObject::Create("redDot");
  gm->redDot->SetActive(false);
  gm->achievementsUI = GameObject::Create("achievementsUI");
  gm->achievementsUI->SetActive(false);
  m.loseUI = GameObject::Create("loseUI");
  m.loseUI->SetActive(false);
  gm->loseUI = m.loseUI;
  m.cameraDefend = GameObject::Create("cameraDefend");
  m.cameraDefend->SetActive(false);
  gm->cameraDefend = m.cameraDefend;
  // All three groups start active; the manager decides which of them stays on for the mode.
  gm->playerGroup1 = GameObject::Create("playerGroup1");
  gm->playerGroup2 = GameObject::Create("playerGroup2");
  gm->playerGroup3 = GameObject::Create("playerGroup3");
  m.endUI = MakeResultScreen("endUI");
  m.simplifiedEndUI = MakeResultScreen("simplifiedEndUI");
  gm->endUI = m.endUI;
  gm->simplifiedEndUI = m.simplifiedEndUI;

  if (withCharacters) {
    auto spot = [](const char* name, Vector3 p, float yaw) {
      auto* t = GameObject::Create(name)->transform();
      t->set_position(p);
      t->set_rotation(Quat::Euler(0, yaw, 0));
      return t;
    };
    gm->playerPos2 = spot("playerPos2", {-1, 0, -5}, 0);
    gm->opponentPos2 = spot("opponentPos2", {1, 0, -5}, 0);
    gm->playerPos3 = spot("playerPos3", {0, 0, -5}, 0);
    // Turned by 180 degrees, the defender at z = -2 faces back toward the shooter at z = -5.
    gm->opponentPos3 = spot("opponentPos3", {0, 0, -2}, 180);
    auto* human = GameObject::Create("Player");
    auto* pc = human->AddComponent<PlayerController>();
    pc->set_enabled(false);  // only its fields and reactions are used here
    auto* rival = GameObject::Create("Rival");
    rival->AddComponent<AiPlayerController>();
    // The order matters: the human comes first, and tests fetch the player controller from entry
    // 0.
    gm->characterAvaters = {human, rival};
    auto rack = [](const char* name) {
      auto* pool = GameObject::Create(name)->AddComponent<BallPool>();
      pool->maxBalls = 0;  // no balls: the racks are only handed out
      return pool;
    };
    gm->playerBallHolder2 = rack("playerRack2");
    gm->playerBallHolder3 = rack("playerRack3");
    gm->opponentBallHolder2 = rack("opponentRack2");
    gm->opponentBallHolder3 = rack("opponentRack3");
  }

  // Subscribed before the tick, so events raised during set-up are recorded too. The reference to
  // m is why the match has to stay where it is.
  m.token = GameEvents::Subscribe<GameEvent>([&m](const GameEvent& e) { m.events.push_back(e); });
  // The manager reads its cohort and stored values in this frame; what a test changes later does
  // not alter the opening state.
  Engine::Tick(1.0f / 60.0f);
}

}  // namespace match_test
