// The executable's --record and --replay, run as a player would run them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/replay/ReplayFile.h"

namespace fs = std::filesystem;

namespace {
// rc stays -1 unless the command exited by itself, so a check for 0 or 2 cannot pass by default.
struct Result {
  int rc = -1;
  std::string out, err;
};

// A file that cannot be opened reads as empty text.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives each test a scratch folder of its own. Run points the game's data home into it and
// collects the output, so the tests can check both what was printed and what was left on disk.
class ReplayRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run side by side out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("backspin-replayrun-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // Only xdg is made here, not xdg/backspin, so a test can tell from that folder's existence
    // whether a run wrote player data.
    fs::create_directories(dir / "xdg");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the game with `args`; the player's own data folder is dir/xdg/backspin.
  Result Run(const std::string& args, const std::string& env = "") {
    Result r;
    // `env` and `args` go in unquoted so the shell splits them into several words; callers
    // therefore quote paths inside `args` themselves. out.txt and err.txt are overwritten by the
    // next Run, which is why both are copied into the Result.
    std::string cmd = "XDG_DATA_HOME='" + (dir / "xdg").string() + "' SDL_AUDIODRIVER=dummy " + env + " '" +
                      BACKSPIN_EXE + "' " + args + " >'" + (dir / "out.txt").string() + "' 2>'" +
                      (dir / "err.txt").string() + "'";
    int status = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512
    // and has to be unpacked.
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(dir / "out.txt");
    r.err = Slurp(dir / "err.txt");
    return r;
  }
  // Joins the recorded report lines in frame order, each ended by a newline, so the result can be
  // compared with a replay's whole standard output.
  static std::string Reports(const Recording& r) {
    std::string lines;
    for (const auto& f : r.frames)
      for (const auto& o : f.out)
        if (o.kind == "report") lines += o.text + "\n";
    return lines;
  }
  fs::path dir;
};
}  // namespace

// Real play recorded in a window (and one bot game), replayed headless to the
// report lines it printed: any change of behaviour shows here. After a change
// of play on purpose, scripts/record_replays.sh records them again.
TEST_F(ReplayRunTest, FixtureRecordingsReplayToTheirReports) {
  for (const char* name : {"solo", "one_on_one", "level", "autoplay_random"}) {
    const std::string path = std::string(BACKSPIN_FIXTURES) + "/replays/" + name + ".replay";
    std::string error;
    auto rec = Recording::Load(path, error);
    ASSERT_TRUE(rec) << name << ": " << error;
    const std::string want = Reports(*rec);
    // Without this, a recording with no reports would match a replay that prints nothing.
    ASSERT_FALSE(want.empty()) << name;
    Result r = Run("--headless --replay '" + path + "' --report json");
    EXPECT_EQ(r.rc, 0) << name << ": " << r.err;
    // The whole output is compared, so an extra line fails as surely as a changed one.
    EXPECT_EQ(r.out, want) << name;
    EXPECT_FALSE(fs::exists(dir / "xdg" / "backspin")) << name << ": a replay wrote into the player's folder";
  }
}

TEST_F(ReplayRunTest, RecordedRunWithSavedDataReplaysAndLeavesTheDataAlone) {
  const fs::path data = dir / "xdg" / "backspin";
  // A first game leaves saved data; the recorded second one starts from it.
  ASSERT_EQ(Run("--headless --scene Levels --autoplay 0.8 --seed 4").rc, 0);
  const fs::path file = dir / "run.replay";
  // The same seed and bot as the first game, but now with saved data in the folder, so the
  // recording has to carry those files along with the play.
  Result first =
      Run("--headless --scene Levels --autoplay 0.8 --seed 4 --report json --record '" + file.string() + "'");
  ASSERT_EQ(first.rc, 0) << first.err;
  std::string error;
  auto rec = Recording::Load(file.string(), error);
  ASSERT_TRUE(rec) << error;
  // The recording holds the files the run started from; a replay needs them because the folder has
  // moved on since.
  EXPECT_FALSE(rec->files.empty());
  // Taken after the recorded run, so it holds what that run left. The replay starts from the
  // earlier state in the recording and must not put that back here.
  std::map<std::string, std::string> before;
  for (const auto& e : fs::directory_iterator(data))
    if (e.is_regular_file()) before[e.path().filename().string()] = Slurp(e.path());

  Result replay = Run("--headless --replay '" + file.string() + "' --report json");
  EXPECT_EQ(replay.rc, 0) << replay.err;
  // Equal output shows that the replay began from the recorded files, not from the newer ones in
  // the player's folder.
  EXPECT_EQ(replay.out, first.out);
  std::map<std::string, std::string> after;
  for (const auto& e : fs::directory_iterator(data))
    if (e.is_regular_file()) after[e.path().filename().string()] = Slurp(e.path());
  EXPECT_EQ(after, before);

  // Into a folder of one's choosing only when it is new.
  Result kept = Run("--headless --replay '" + file.string() + "' --data-dir '" + (dir / "kept").string() + "'");
  EXPECT_EQ(kept.rc, 0) << kept.err;
  // In a new folder the recorded files are really written out; the first one stands for the rest.
  EXPECT_TRUE(fs::exists(dir / "kept" / rec->files.front().name));
  // The player's folder already has files in it, so the game must refuse with exit code 2 before
  // replaying into it.
  Result over = Run("--headless --replay '" + file.string() + "' --data-dir '" + data.string() + "'");
  EXPECT_EQ(over.rc, 2);
  EXPECT_NE(over.err.find("is not empty"), std::string::npos) << over.err;
  Result seeded = Run("--headless --replay '" + file.string() + "' --seed 3");
  EXPECT_EQ(seeded.rc, 2);
  EXPECT_NE(seeded.err.find("--seed cannot be given with --replay"), std::string::npos) << seeded.err;
}

TEST_F(ReplayRunTest, HostileFilesGiveAClearErrorAndTouchNothing) {
  const fs::path data = dir / "xdg" / "backspin";
  fs::create_directories(data);
  { std::ofstream(data / "prefs.json") << "{\"coins\":\"42\"}"; }
  // A recording that replays well is the base for most cases, so each of those differs from a good
  // file in one place.
  const std::string fixture = Slurp(std::string(BACKSPIN_FIXTURES) + "/replays/one_on_one.replay");
  // Replaces the first match only. If `from` is not found the text comes back unchanged, the
  // replay succeeds and the check for exit code 2 fails, so a pattern that no longer fits the
  // fixture is noticed.
  auto edited = [&](const std::string& from, const std::string& to) {
    std::string text = fixture;
    auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  // `error` is a part of the message expected for that case, so a file refused for some other
  // reason still fails the test. The junk case gives its length, 12, because its first byte is a
  // zero that would end a plain C string.
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  } cases[] = {
      {"truncated", fixture.substr(0, fixture.size() / 2), "truncated"},
      {"wrong version", edited("\"version\":1", "\"version\":7"), "unsupported replay version 7"},
      {"huge count", edited("\"f\":1,", "\"f\":1,\"n\":4000000000,"), "n out of range"},
      {"past the end", fixture + "{\"f\":99999999}\n", "text after the end line"},
      {"position out of range", edited("[\"p\",", "[\"p\",1e30,0],[\"p\","), "pointer x out of range"},
      {"bad scene", edited("\"scene\":\"\"", "\"scene\":\"Nowhere\""), "unknown scene 'Nowhere'"},
      {"binary junk", std::string("\x00\xff\xfe garbage\n", 12), "not a line of JSON"},
  };
  // The cases share one file name and one data folder. The stream sits in its own braces so that
  // it is closed, and the file complete, before the game opens it.
  for (const auto& c : cases) {
    const fs::path file = dir / "hostile.replay";
    { std::ofstream(file, std::ios::binary) << c.text; }
    Result r = Run("--headless --replay '" + file.string() + "' --report json");
    EXPECT_EQ(r.rc, 2) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find("cannot replay"), std::string::npos) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.name << ": " << r.err;
    // A bad file is refused before any report is printed.
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(Slurp(data / "prefs.json"), "{\"coins\":\"42\"}") << c.name;
    // Exactly one entry, the prefs.json written above: the run added nothing beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator{}), 1) << c.name;
  }
}

// Windowed play keeps its last five runs in the data folder on its own.
TEST_F(ReplayRunTest, WindowedRunsKeepTheLastFive) {
  const fs::path data = dir / "data";
  // Six runs, one more than are kept, so exactly one has to be dropped. No --record is given.
  for (int i = 0; i < 6; ++i) {
    Result r = Run("--scene Classic --frames 3 --data-dir '" + data.string() + "'", "SDL_VIDEODRIVER=offscreen");
    ASSERT_EQ(r.rc, 0) << r.err;
  }
  std::vector<fs::path> runs;
  for (const auto& e : fs::directory_iterator(data / "replays")) runs.push_back(e.path());
  ASSERT_EQ(runs.size(), 5u);
  // A directory iterator has no set order; sorting by name makes the choice of back() the same
  // every time.
  std::sort(runs.begin(), runs.end());
  std::string error;
  auto last = Recording::Load(runs.back().string(), error);
  ASSERT_TRUE(last) << error;
  EXPECT_EQ(last->frameCount(), 3);
  // The run stopped because --frames 3 was reached, and the recording says so.
  EXPECT_EQ(last->end, "frames");
  EXPECT_EQ(last->choices.at("headless"), "0");
  // Recorded in a window, replayed without one: the steps come from the file, so the result must
  // not depend on the display.
  Result replay = Run("--headless --replay '" + runs.back().string() + "'");
  EXPECT_EQ(replay.rc, 0) << replay.err;
  // And in a window, fed the recorded steps.
  Result windowed = Run("--replay '" + runs.back().string() + "' --verbose", "SDL_VIDEODRIVER=offscreen");
  EXPECT_EQ(windowed.rc, 0) << windowed.err;
  EXPECT_NE(windowed.err.find("Replay: 3 frames matched the recording"), std::string::npos) << windowed.err;
}
