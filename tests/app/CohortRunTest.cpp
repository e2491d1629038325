#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

struct GameRun {
  int status = -1;
  std::string out, err;
};

// The game binary, headless, from a fresh data folder.
GameRun RunGame(const std::string& args) {
  namespace fs = std::filesystem;
  std::random_device rd;
  const fs::path dir = fs::temp_directory_path() / ("backspin_cohort_" + std::to_string(rd()));
  fs::create_directories(dir);
  const fs::path err = dir / "stderr.txt";
  const std::string cmd = std::string("\"") + BACKSPIN_EXE + "\" --headless --report json --data-dir \"" +
                          (dir / "data").string() + "\" " + args + " 2>\"" + err.string() + "\"";
  GameRun r;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    r.status = pclose(p);
  }
  std::ifstream in(err);
  std::stringstream ss;
  ss << in.rdbuf();
  r.err = ss.str();
  std::error_code ec;
  fs::remove_all(dir, ec);
  return r;
}

}  // namespace

// Every cohort of the start-up scene plays its first game to the report with the
// perfect bot, the guided tutorial's cohort included.
TEST(CohortRun, EveryCohortPlaysItsFirstGameToTheReport) {
  struct Case {
    const char* cohort;  // "" for none
    const char* variant;
    const char* mode;  // classic only
  } cases[] = {
      {"", "classic", "single"},
      {"ContreAdFrequency", "classic", "single"},
      {"SimplifiedUI", "classic", "single"},
      {"ImprovedTutorial", "classic", "single"},
      {"HapticsRewardsWording", "classic", "single"},
      {"AiMode1", "classic", "ai_mode_1"},
      {"AiMode2", "classic", "ai_mode_2"},
      {"NewProgression", "level", nullptr},
      {"NewProgressionWithAds", "level", nullptr},
      {"NewMissions", "level", nullptr},
      {"IncrementalSystem", "level", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("cohort '") + c.cohort + "'");
    const std::string cohort = *c.cohort ? std::string("--cohort ") + c.cohort + " " : "";
    GameRun r = RunGame(cohort + "--autoplay perfect");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err.find("without finishing"), std::string::npos) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    int reports = 0;
    while (std::getline(lines, line)) {
      if (line.empty()) continue;
      ++reports;
      auto j = nlohmann::json::parse(line, nullptr, false);
      ASSERT_FALSE(j.is_discarded()) << line;
      EXPECT_EQ(j["variant"], c.variant);
      if (c.mode) {
        EXPECT_EQ(j["mode"], c.mode);
        EXPECT_EQ(j["shots"], std::string(c.mode) == "single" ? 25 : 5);
      }
    }
    EXPECT_EQ(reports, 1) << r.out;
  }
}

// The guided first shot with bots that do not time a perfect release: they hold
// as the prompt asks and let go when it says release.
TEST(CohortRun, GuidedTutorialFinishesWithHumanLikeBots) {
  for (const char* mode : {"0.7", "random"}) {
    SCOPED_TRACE(mode);
    GameRun r = RunGame(std::string("--cohort ImprovedTutorial --seed 5 --autoplay ") + mode);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err.find("without finishing"), std::string::npos) << r.err;
    auto j = nlohmann::json::parse(r.out.substr(0, r.out.find('\n')), nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    EXPECT_EQ(j["shots"], 25);
  }
}
