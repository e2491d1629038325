/*
 * Gives the core tests a fresh engine and one empty scene, and clears the engine again afterwards.
 * Frames drives Engine::Tick with a fixed step, so results depend on simulated time, not on
 * machine speed.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

// A clean engine with one empty scene.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineState::Reset();
    scene = SceneManager::CreateEmptyScene("Test");
  }
  void TearDown() override { EngineState::Reset(); }
  static void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) Engine::Tick(dt);
  }
  Scene* scene = nullptr;
};
