#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests never touch the player's own data: every run gets a fresh directory.
  std::string dir = (std::filesystem::temp_directory_path() / ("backspin-tests-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(dir);
  Application::SetPersistentDataPath(dir);
  if (!std::getenv("BACKSPIN_TEST_VERBOSE")) Log::SetVerbose(false);
  int rc = RUN_ALL_TESTS();
  SceneManager::UnloadActiveScene();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return rc;
}
