#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/app/Runtime.h"
#include "platform/core/Application.h"
#include "platform/core/EngineState.h"
#include "platform/core/Log.h"

namespace {
// Every test starts from a fresh engine and leaves none of its state behind,
// whatever order the tests run in.
class FreshEngine : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { EngineState::Reset(); }
  void OnTestEnd(const ::testing::TestInfo&) override { EngineState::Reset(); }
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests never touch the player's own data: every run gets a fresh directory.
  std::string dir =
      (std::filesystem::temp_directory_path() / ("backspin-tests-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(dir);
  Application::SetPersistentDataPath(dir);
  if (!std::getenv("BACKSPIN_TEST_VERBOSE")) Log::SetVerbose(false);
  Runtime::Init();
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEngine);
  int rc = RUN_ALL_TESTS();
  EngineState::Reset();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return rc;
}
