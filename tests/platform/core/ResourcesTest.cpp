/*
 * Checks how Resources finds, reads, lists and refuses JSON assets. One test loads each .json file
 * under the default root; the rest pass bad paths or write a small tree with UseScratchRoot and
 * point the root at it. A LogCapture stands beside the load so that a test can demand an error
 * message, or none. TearDown deletes the scratch files without setting the root back, so a test
 * that wants the shipped assets depends on the reset in SetUp.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Application.h"
#include "platform/core/EngineState.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { EngineState::Reset(); }
  void TearDown() override {
    if (!scratch.empty()) fs::remove_all(scratch);
  }
  // A private asset root with the given files.
  void UseScratchRoot(std::initializer_list<std::pair<const char*, const char*>> files) {
    scratch = Application::persistentDataPath() + "/assets-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Files left by a run that ended before TearDown would otherwise turn up in ListJson.
    fs::remove_all(scratch);
    for (auto& [name, text] : files) {
      fs::path p = fs::path(scratch) / name;
      fs::create_directories(p.parent_path());
      // The temporary stream closes at the end of the statement, so the text is on disk before
      // anything loads it.
      std::ofstream(p) << text;
    }
    Resources::SetRoot(scratch);
  }
  std::string scratch;
};

// Every data asset the game ships must parse: a broken one would only show up
// when the screen that needs it opens.
TEST_F(ResourcesTest, EveryShippedAssetLoads) {
  const fs::path root = Resources::root();
  ASSERT_TRUE(fs::is_directory(root)) << root;
  int loaded = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    // "<root>/Localization/en.json" becomes "Localization/en"; generic_string keeps forward
    // slashes, since a backslash is refused.
    std::string rel = fs::relative(entry.path(), root).replace_extension().generic_string();
    SCOPED_TRACE(rel);
    LogCapture cap;
    EXPECT_TRUE(Resources::LoadJson(rel).has_value());
    // A load can succeed and still log; any message at all fails the asset.
    for (const auto& e : cap.entries()) ADD_FAILURE() << e.message;
    ++loaded;
  }
  // Without this, a root holding no JSON would pass.
  EXPECT_GT(loaded, 0);
  EXPECT_TRUE(Resources::LoadJson("Localization/en"));
}

TEST_F(ResourcesTest, PathsOutsideTheRootAreRefused) {
  const char* refused[] = {"",   "/etc/passwd", "../secret", "Localization/../../x", "a//b", "./a",
                           "a/", "a\\b",        "a/./b"};
  for (const char* path : refused) {
    SCOPED_TRACE(path);
    LogCapture cap;
    EXPECT_FALSE(Resources::LoadJson(path));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "refused"));
  }
  EXPECT_TRUE(Resources::IsValidPath("Achievements/AchievementList"));
  EXPECT_TRUE(Resources::IsValidPath("a..b/c"));
}

TEST_F(ResourcesTest, MissingOrBrokenAssetIsLoggedNullopt) {
  UseScratchRoot({{"Data/good.json", R"({"n": 1})"}, {"Data/broken.json", "{\"n\": "}});
  EXPECT_EQ((*Resources::LoadJson("Data/good"))["n"], 1);
  EXPECT_EQ((*Resources::LoadJson("Data/good.json"))["n"], 1) << "an explicit extension is accepted";

  LogCapture cap;
  EXPECT_FALSE(Resources::LoadJson("Data/missing"));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "cannot load asset \"Data/missing\""));
  EXPECT_FALSE(Resources::LoadJson("Data/broken"));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "\"Data/broken\" is not valid JSON"));
}

TEST_F(ResourcesTest, ListJsonGivesLoadablePaths) {
  // "b" is written before "a", yet the list must come back sorted, without extensions, other file
  // types or subfolders.
  UseScratchRoot({{"Courts/b.json", "1"},
                  {"Courts/a.json", "2"},
                  {"Courts/notes.txt", "x"},
                  {"Courts/Sub/c.json", "3"},
                  {"top.json", "4"}});
  auto list = Resources::ListJson("Courts");
  EXPECT_EQ(list, (std::vector<std::string>{"Courts/a", "Courts/b"}));
  EXPECT_EQ(*Resources::LoadJson(list[0]), 2);
  EXPECT_EQ(Resources::ListJson(""), std::vector<std::string>{"top"});
  EXPECT_TRUE(Resources::ListJson("Nowhere").empty());
}

TEST_F(ResourcesTest, SetRootWins) {
  // The same path exists among the shipped assets, so the value tells which root was read.
  UseScratchRoot({{"Localization/en.json", R"({"Perfect": "scratch"})"}});
  EXPECT_EQ(Resources::root(), scratch);
  EXPECT_EQ((*Resources::LoadJson("Localization/en"))["Perfect"], "scratch");
}
