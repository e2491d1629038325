// The game as a new player starts it: the real executable in a process of its
// own, with and without a display and a sound card.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/render/XvfbServer.h"

namespace {
namespace fs = std::filesystem;

struct Outcome {
  int rc = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int Lines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

class FirstRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("backspin_first_run_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the game with `env` (an `env` argument list) and `args`; a run that
  // hangs is cut off after 60 s and reads as exit code 124.
  Outcome Run(const std::string& env, const std::string& args) {
    std::string cmd = "env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER -u XDG_RUNTIME_DIR " + env + " timeout 60 '" +
                      std::string(BACKSPIN_EXE) + "' --data-dir '" + (dir / "data").string() + "' " + args + " >'" +
                      (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
    int status = std::system(cmd.c_str());
    Outcome o;
    o.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = Slurp(dir / "out");
    o.err = Slurp(dir / "err");
    return o;
  }
  fs::path dir;
};
}  // namespace

TEST_F(FirstRunTest, WithoutADisplayOneMessageAndAFailingExit) {
  Outcome o = Run("-u DISPLAY -u WAYLAND_DISPLAY", "");
  EXPECT_EQ(o.rc, 1) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(Lines(o.err), 1) << o.err;
  EXPECT_NE(o.err.find("no display"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("--headless"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("--screenshot"), std::string::npos) << o.err;
  // The runs that need no display still work there.
  Outcome h = Run("-u DISPLAY -u WAYLAND_DISPLAY", "--headless --frames 30");
  EXPECT_EQ(h.rc, 0) << h.err;
  EXPECT_EQ(h.err, "");
}

TEST_F(FirstRunTest, VersionNamesTheLibrariesAndTheDriverWhenAWindowOpens) {
  Outcome o = Run("-u DISPLAY -u WAYLAND_DISPLAY", "--version");
  EXPECT_EQ(o.rc, 0);
  EXPECT_EQ(o.err, "");
  for (const char* part :
       {"backspin 0.1 (", " build)", "SDL 2.", "SDL_mixer 2.", "Bullet 3.", "OpenGL driver: unknown"})
    EXPECT_NE(o.out.find(part), std::string::npos) << part << "\n" << o.out;

  if (!XvfbServer::Available(false)) GTEST_SKIP() << "needs Xvfb";
  XvfbServer x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  Outcome w = Run("DISPLAY=" + x.display(), "--version");
  EXPECT_EQ(w.rc, 0);
  EXPECT_EQ(w.err, "");
  EXPECT_EQ(w.out.find("OpenGL driver: unknown"), std::string::npos) << w.out;
  EXPECT_NE(w.out.find("OpenGL "), std::string::npos) << w.out;
}

// A windowed start on a machine without a sound card (or with one) leaves the
// terminal clean; the log says once that sound is off.
TEST_F(FirstRunTest, WindowedStartWritesNothingToStandardError) {
  if (!XvfbServer::Available(false)) GTEST_SKIP() << "needs Xvfb";
  XvfbServer x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  Outcome o = Run("DISPLAY=" + x.display(), "--frames 20 --size 270x480");
  EXPECT_EQ(o.rc, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out, "");

  Outcome v = Run("DISPLAY=" + x.display(), "--frames 20 --size 270x480 --verbose");
  EXPECT_EQ(v.rc, 0);
  bool card = fs::exists("/dev/snd") && !fs::is_empty("/dev/snd");
  if (!card) {
    std::size_t first = v.err.find("No sound device");
    ASSERT_NE(first, std::string::npos) << v.err;
    EXPECT_EQ(v.err.find("No sound device", first + 1), std::string::npos) << "said once";
  }
  // What the libraries printed is in the log, marked as theirs.
  std::istringstream lines(v.err);
  for (std::string line; std::getline(lines, line);) EXPECT_NE(line.rfind("ALSA lib", 0), 0u) << line;
}
