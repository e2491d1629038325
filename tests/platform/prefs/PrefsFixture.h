#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Application.h"
#include "platform/prefs/PlayerPrefs.h"

// Each test gets its own data directory, so that the prefs file starts absent.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousDir_ = Application::persistentDataPath();
    dir = previousDir_ + "/prefs-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    Application::SetPersistentDataPath(dir);
    PlayerPrefs::DropUnsaved();
  }
  void TearDown() override {
    PlayerPrefs::DropUnsaved();
    Application::SetPersistentDataPath(previousDir_);
    std::filesystem::remove_all(dir);
  }
  // As if the game had been closed (without saving) and started again.
  static void Restart() { PlayerPrefs::DropUnsaved(); }

  std::string dir;

 private:
  std::string previousDir_;
};
