/*
 * Runs the level scene in tests by hand-driven ticks, with no real time passing between frames.
 * SetUp clears engine state and both preference stores before a test loads the scene, and TearDown
 * clears them again so nothing leaks into the next test. Tests call Load, then advance with Frames
 * or RunUntil.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "game/GameConfig.h"
#include "game/controllers/AdsManager.h"
#include "game/controllers/CameraController.h"
#include "game/controllers/CourtManager.h"
#include "game/controllers/GameManager.h"
#include "game/controllers/PlayerController.h"
#include "game/controllers/UIManager.h"
#include "game/gameplay/BallHolder.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/SliderUpdater.h"
#include "packages/tech/BinaryPrefs.h"
#include "packages/vibrations/Vibrations.h"
#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Cloth.h"
#include "platform/prefs/PlayerPrefs.h"

// The real level scene, run headless at 60 frames a second with Bullet
// deciding every make.
class LevelSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineState::Reset();
    PlayerPrefs::DropUnsaved();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    BinaryPrefs::DropUnsaved();
    BinaryPrefs::DeleteAll();
    GameConfig::Get().headless = true;
    Vibrations::UseRecorder();
    // The switch outlives the fixture, so TearDown turns it back on; a test of the net enables it
    // itself.
    Cloth::set_simulationEnabled(false);
    GameScenes::RegisterAll();
    endToken = GameManager::onGameEnd().Subscribe([this](GameManager&) { ++gamesEnded; });
  }
  void TearDown() override {
    // The handler captures this fixture, so it must go before the fixture does.
    GameManager::onGameEnd().Unsubscribe(endToken);
    EngineState::Reset();
    Cloth::set_simulationEnabled(true);
    UIManager::ResetBindingsForTests();
    BinaryPrefs::DeleteAll();
    BinaryPrefs::DropUnsaved();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
  }
  void Load() { ASSERT_TRUE(SceneManager::LoadSceneNow(GameScenes::Levels)); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Tick(1.0f / 60.0f);
  }
  // Tests the condition before each tick and once after the last: 5 seconds allow 300 ticks, and a
  // condition already true costs none.
  static bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (done()) return true;
      Engine::Tick(1.0f / 60.0f);
    }
    return done();
  }
  // Not reset by SetUp, so it keeps counting when a test repeats TearDown and SetUp.
  int gamesEnded = 0;
  Event<GameManager&>::Token endToken = 0;
};
