/*
 * Gives the data tests a repeatable start: an empty scene, an empty key store and a clock that
 * moves only when a test moves it. The fake account passes its getters and setters through to a
 * real SavedProgress, so what a test reads has gone through the same store code as in the game.
 * The account is not created by SetUp; a test adds it when it wants one, which leaves the case
 * without a manager testable.
 */
#pragma once
// Shared by the level variant's tests: a clean engine, an empty key store, a
// clock the test sets, and a stand-in for the level manager's account.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/data/IncrementalDefinition.h"
#include "game/data/LevelAccount.h"
#include "game/data/OfflineClock.h"
#include "game/data/SavedProgress.h"
#include "packages/tech/BinaryPrefs.h"
#include "platform/app/Runtime.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

// The level manager's account as GameManager provides it: forwards to a
// SavedProgress and owns the upgrade definition.
class FakeLevelAccount : public ComponentT<FakeLevelAccount, Component>, public LevelAccount {
 public:
  SavedProgress progress;
  IncrementalDefinition definition;
  // Counts calls to SetCoins, including those that write the same amount again.
  int coinWrites = 0;

  float Coins() override { return progress.Coins(); }
  void SetCoins(float c) override {
    ++coinWrites;
    progress.SetCoins(c);
  }
  int AccuracyLevel() override { return progress.AccuracyLevel(); }
  void SetAccuracyLevel(int v) override { progress.SetAccuracyLevel(v); }
  int CoinsLevel() override { return progress.CoinsLevel(); }
  void SetCoinsLevel(int v) override { progress.SetCoinsLevel(v); }
  int OfflineLevel() override { return progress.OfflineLevel(); }
  void SetOfflineLevel(int v) override { progress.SetOfflineLevel(v); }
  std::int64_t OfflineTime() override { return progress.OfflineTime(); }
  // The argument is ignored: SavedProgress records the moment itself, from the test clock. A test
  // therefore chooses the saved time by setting now, not by passing a value.
  void SetOfflineTime(std::int64_t) override { progress.RecordOfflineTime(); }
  const IncrementalDefinition* incrementalDefinition() const override { return &definition; }
};

class LevelDataTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t kHour = 3600 * OfflineClock::kTicksPerSecond;
  // 2026-06-01 12:00 UTC
  static constexpr std::int64_t kStart = OfflineClock::kUnixEpoch + 1'780'315'200LL * OfflineClock::kTicksPerSecond;

  void SetUp() override {
    EngineState::Reset();
    SceneManager::CreateEmptyScene();
    // The store outlives a single test, so it is emptied here and again in TearDown; leftovers
    // would hide the first-start defaults.
    BinaryPrefs::DeleteAll();
    BinaryPrefs::DropUnsaved();
    now = kStart;
    // The lambda reads the member at each call, so assigning to now moves the clock at once,
    // without installing it again.
    OfflineClock::SetNowForTests([this] { return now; });
  }
  void TearDown() override {
    BinaryPrefs::DeleteAll();
    BinaryPrefs::DropUnsaved();
  }

  FakeLevelAccount* AddAccount() { return GameObject::Create("GameManager")->AddComponent<FakeLevelAccount>(); }
  void Frame(float dt = 1 / 60.f) { Engine::Tick(dt); }

  std::int64_t now = 0;
};
