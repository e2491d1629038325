/*
 * Gives the classic scene tests an empty start and a clock they drive by hand. SetUp resets the
 * engine and the preferences, registers the scenes and subscribes to the game-end event, but loads
 * nothing, so a test can set preferences and GameConfig before it calls Load. Frames and RunUntil
 * then move game time on in steps of 1/60 second.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "game/GameConfig.h"
#include "game/controllers/ABTestController.h"
#include "game/controllers/HoopGameManager.h"
#include "game/controllers/PlayerController.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/SliderUpdater.h"
#include "packages/vibrations/Vibrations.h"
#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"

// The real classic scene, run headless at 60 frames a second with Bullet
// deciding every make.
class ClassicSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineState::Reset();
    PlayerPrefs::DropUnsaved();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    Vibrations::UseRecorder();
    GameScenes::RegisterAll();
    endToken = HoopGameManager::onGameEnd().Subscribe([this](HoopGameManager&) { ++matchesEnded; });
  }
  void TearDown() override {
    // The handler captures this, so it must be gone before the fixture is destroyed.
    HoopGameManager::onGameEnd().Unsubscribe(endToken);
    EngineState::Reset();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
  }
  void Load() { ASSERT_TRUE(SceneManager::LoadSceneNow(GameScenes::Classic)); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Tick(1.0f / 60.0f);
  }
  // Runs until `done` or `seconds` of game time have passed; true if done.
  static bool RunUntil(const std::function<bool()>& done, float seconds) {
    // 0.5 seconds gives at most 30 ticks; done is asked before each one and once more after the
    // last.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (done()) return true;
      Engine::Tick(1.0f / 60.0f);
    }
    return done();
  }
  int matchesEnded = 0;
  Event<HoopGameManager&>::Token endToken = 0;
};
