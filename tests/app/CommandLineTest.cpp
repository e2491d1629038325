// The command line as a user types it: every bad value is refused before
// anything runs, with a message naming the option and what it accepts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/RunBackspin.h"
#include "platform/core/Application.h"

namespace fs = std::filesystem;

namespace {
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = Application::persistentDataPath() + "/cli-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string dir;
};

struct Refused {
  std::vector<std::string> args;
  std::string message;  // part of the one line on stderr
};
}  // namespace

TEST_F(CommandLineTest, BadValuesAreRefusedBeforeAnythingRuns) {
  std::ofstream(dir + "/a-file") << "x";
  const std::string size = "--size must be WIDTHxHEIGHT (a lower-case x) with both sides whole numbers from 64 to 8192";
  const std::string at = "--at must be a number of game seconds from 0 to 3600";
  const std::string frames = "--frames must be a whole number of frames from 1 to 2147483647";
  const std::string seed = "--seed must be a whole number from 0 to 18446744073709551615";
  const std::string dataDir = "--data-dir must name a folder the game can create and write";
  const std::vector<Refused> cases = {
      {{"--size", "abc"}, size + ", got 'abc'"},
      {{"--size", "300X200"}, size},
      {{"--size", "300x200junk"}, size},
      {{"--size", "300x"}, size},
      {{"--size", "63x200"}, size},
      {{"--size", "+300x200"}, size},
      {{"--at", "1e9"}, at + ", got '1e9'"},
      {{"--at", "nan"}, at},
      {{"--at", "1e30"}, at},
      {{"--at", "-1"}, at},
      {{"--at", "2s"}, at},
      {{"--frames", "4294967297"}, frames},
      {{"--frames", "-5"}, frames},
      {{"--frames", "0"}, frames},
      {{"--frames", "10x"}, frames},
      {{"--frames", "10", "--at", "2", "--screenshot", dir + "/shot.png"},
       "--at 2 is past the end of the run: --frames 10 stops at frame 10"},
      {{"--autoplay", "nan"}, "--autoplay must be perfect, random or a skill from 0 to 1, got 'nan'"},
      {{"--autoplay", "1.5"}, "--autoplay must be perfect, random or a skill from 0 to 1"},
      {{"--autoplay", "inf"}, "--autoplay must be perfect, random or a skill from 0 to 1"},
      {{"--seed", "18446744073709551616"}, seed},
      {{"--seed", "-2"}, seed + ", got '-2'"},
      {{"--seed", "7x"}, seed},
      {{"--data-dir", ""}, dataDir + ", got an empty name"},
      {{"--data-dir", dir + "/a-file"}, dataDir + "; '" + dir + "/a-file' is not a folder"},
      {{"--data-dir", dir + "/a-file/below"}, dataDir + "; '" + dir + "/a-file/below' cannot be created"},
      {{"--matches", "0"}, "--matches must be a whole number, at least 1"},
      {{"--matches", "-1"}, "--matches must be a whole number, at least 1"},
      {{"--matches", "2.5"}, "--matches must be a whole number, at least 1"},
  };
  for (const Refused& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += " '" + a + "'";
    SCOPED_TRACE(line);
    std::vector<std::string> args = {"--headless", "--scene", "Classic"};
    if (c.args[0] != "--data-dir") args.insert(args.end(), {"--data-dir", dir + "/data"});
    args.insert(args.end(), c.args.begin(), c.args.end());
    BackspinRun r = RunBackspin(args, 20.0);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("backspin: " + c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_FALSE(fs::exists(dir + "/data/prefs.json")) << "nothing ran";
  }
}

TEST_F(CommandLineTest, GoodValuesAtTheirLimitsRun) {
  // Edges that are accepted; each run stops after its frames and exits 0.
  const std::vector<std::vector<std::string>> cases = {
      {"--seed", "18446744073709551615"},
      {"--seed", "0"},
      {"--size", "64x8192"},
      {"--autoplay", "0"},
      {"--autoplay", "1"},
      {"--autoplay", "0.5"},
      {"--matches", "100000"},
      {"--at", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0] + " " + c[1]);
    std::vector<std::string> args = {"--headless", "--scene", "Classic", "--frames", "5", "--data-dir", dir + "/data"};
    args.insert(args.end(), c.begin(), c.end());
    BackspinRun r = RunBackspin(args, 20.0);
    EXPECT_EQ(r.exitCode, 0) << r.err;
  }
}

// Seeds past 32 bits are their own runs, not the low 32 bits again.
TEST_F(CommandLineTest, LargeSeedsDoNotWrapAround) {
  auto report = [&](const std::string& seed) {
    fs::remove_all(dir + "/data");
    BackspinRun r = RunBackspin({"--headless", "--scene", "Classic", "--autoplay", "random", "--report", "json",
                                 "--seed", seed, "--data-dir", dir + "/data"},
                                60.0);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
  };
  const std::string zero = report("0");
  EXPECT_FALSE(zero.empty());
  EXPECT_NE(report("4294967296"), zero);
  EXPECT_EQ(report("0"), zero) << "a seeded run repeats";
}

// A headless run asked to play its matches that stops at the frame cap
// without finishing them is a failure, not a success.
TEST_F(CommandLineTest, AnUnfinishedHeadlessRunExitsNonZero) {
  BackspinRun stuck = RunBackspin({"--headless", "--scene", "Classic", "--data-dir", dir + "/data"}, 120.0);
  EXPECT_EQ(stuck.exitCode, 3);
  EXPECT_NE(stuck.err.find("backspin: the headless run stopped after 36000 frames without finishing (0 of 1 matches "
                           "played)"),
            std::string::npos)
      << stuck.err;
  // Asked for a number of frames, the run did what it was asked.
  EXPECT_EQ(RunBackspin({"--headless", "--scene", "Classic", "--frames", "30", "--data-dir", dir + "/data"}).exitCode,
            0);
  BackspinRun played =
      RunBackspin({"--headless", "--scene", "Classic", "--autoplay", "perfect", "--data-dir", dir + "/data"}, 120.0);
  EXPECT_EQ(played.exitCode, 0) << played.err;
}

// A headless game never loads SDL2 (nor the libraries it pulls in): it is
// opened when a window or the sound device is first wanted. The dynamic
// loader's own log tells; --version, which names SDL's version, shows the log
// does see SDL when it is loaded.
TEST_F(CommandLineTest, AHeadlessGameLoadsNoSDL) {
  setenv("LD_DEBUG", "libs", 1);
  BackspinRun played =
      RunBackspin({"--headless", "--scene", "Classic", "--autoplay", "perfect", "--data-dir", dir + "/data"}, 120.0);
  BackspinRun version = RunBackspin({"--version"}, 60.0);
  unsetenv("LD_DEBUG");
  EXPECT_EQ(played.exitCode, 0);
  EXPECT_EQ(played.err.find("libSDL2"), std::string::npos) << "SDL2 was loaded by a headless game";
  EXPECT_NE(played.err.find("libBulletDynamics"), std::string::npos) << "the loader's log was not seen";
  EXPECT_NE(version.err.find("libSDL2-2.0.so.0"), std::string::npos);
}
