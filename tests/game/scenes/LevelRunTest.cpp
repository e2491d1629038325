// Twenty levels in a row of the real executable, headless, with a human-like
// bot: every level ends and the stored level rises by one per level won.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// Runs the executable through a shell and returns one parsed value for each complete line of its
// standard output. The list is empty when the pipe can't be opened.
std::vector<nlohmann::json> RunLevels(const std::string& args) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("backspin_levels_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                    std::to_string(reinterpret_cast<std::uintptr_t>(&args)));
  std::filesystem::remove_all(dir);
  const std::string command = std::string(BACKSPIN_EXE) + " --headless --report json --data-dir '" + dir.string() +
                              "' " + args + " 2>/dev/null";
  std::vector<nlohmann::json> lines;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return lines;
  std::string line;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe.get())) {
    line += buffer;
    // A report longer than the buffer arrives in pieces of at most 4095 characters, so it is
    // parsed only once its newline is in.
    if (line.empty() || line.back() != '\n') continue;
    // With exceptions off, text that isn't JSON becomes a discarded value, which the test's
    // is_object() check rejects.
    lines.push_back(nlohmann::json::parse(line, nullptr, false));
    line.clear();
  }
  // Closing the pipe waits for the program to exit, so the directory isn't removed while it still
  // runs.
  pipe.reset();
  std::filesystem::remove_all(dir);
  return lines;
}

TEST(LevelRun, TwentyLevelsRaiseTheLevelOncePerWin) {
  const auto reports = RunLevels("--scene Levels --autoplay 0.8 --seed 3 --matches 20");
  ASSERT_EQ(reports.size(), 20u) << "every level ends";
  int expected = 1;
  int won = 0;
  for (std::size_t i = 0; i < reports.size(); ++i) {
    const auto& r = reports[i];
    ASSERT_TRUE(r.is_object()) << "line " << i;
    SCOPED_TRACE("level report " + std::to_string(i));
    EXPECT_EQ(r["variant"], "level");
    EXPECT_EQ(r["level"], expected) << "the level played is the one the last result left";
    const bool met = r["missionComplete"];
    won += met;
    // Raised between the two checks: a win, a loss and a win give levels 1, 2, 2 and next levels
    // 2, 2, 3.
    expected += met ? 1 : 0;
    EXPECT_EQ(r["nextLevel"], expected);
    EXPECT_EQ(r["keys"]["CURRENTLEVEL_PREF"], expected);
  }
  EXPECT_GT(won, 0);
  EXPECT_LT(won, 20) << "a skill of 0.8 fails some levels, so both paths are taken";
}

}  // namespace
