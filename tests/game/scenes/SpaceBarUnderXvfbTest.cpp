// A real window under Xvfb on the classic scene: the space bar pressed by
// xdotool, held for the meter's rise and released, launches a ball as a held
// mouse button does; F11 then makes the window full screen.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "ClassicSceneFixture.h"
#include "platform/app/WindowedRun.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/XvfbServer.h"
#include "platform/ui/WindowKeys.h"

namespace {
int LaunchedBalls() {
  int n = 0;
  if (Scene* s = SceneManager::GetActiveScene())
    for (const auto& go : s->objects())
      if (go->activeInHierarchy() && go->CompareTag("playerBall")) ++n;
  return n;
}
}  // namespace

class KeysUnderXvfb : public ClassicSceneTest {};

// The window's GL resources outlive its context in the engine's caches, so the
// windowed run goes in a process of its own: a later picture in this process
// stays unaffected. The run itself is the disabled test below.
TEST(KeysUnderXvfbRun, SpaceBarHeldAndReleasedLaunchesABall) {
  if (!XvfbServer::Available(true)) GTEST_SKIP() << "needs Xvfb and xdotool";
  std::string log = ::testing::TempDir() + "keys_under_xvfb_" + std::to_string(getpid()) + ".txt";
  std::string cmd = "/proc/" + std::to_string(getpid()) +
                    "/exe --gtest_also_run_disabled_tests --gtest_filter=KeysUnderXvfb.DISABLED_SpaceBarInAWindow >'" +
                    log + "' 2>&1";
  int status = std::system(cmd.c_str());
  std::ifstream in(log);
  std::stringstream out;
  out << in.rdbuf();
  std::remove(log.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out.str();
  EXPECT_NE(out.str().find("[  PASSED  ] 1 test"), std::string::npos) << out.str();
}

TEST_F(KeysUnderXvfb, DISABLED_SpaceBarInAWindow) {
  if (!XvfbServer::Available(true)) GTEST_SKIP() << "needs Xvfb and xdotool";
  XvfbServer x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  ScopedEnv display("DISPLAY", x.display().c_str());
  ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  Load();
  PlayerController* pc = PlayerController::Peek();
  ASSERT_NE(pc, nullptr);

  WindowOptions o;
  o.title = "Backspin space bar test " + std::to_string(getpid());
  o.maxFrames = 60 * 60;  // a loaded machine may take a while to deliver the keys
  o.audio = false;
  int frame = 0, sent = -600;
  bool pressed = false;
  int launchedAt = 0;
  int rc = RunWindowed(o, [&] {
    ++frame;
    if (Input::GetButton("Fire1")) pressed = true;
    // Sends the keys again now and then until a ball flies (xdotool may start slowly).
    if (pc->ball && pc->ShootState() == 0 && LaunchedBalls() == 0 && frame >= 30 && frame - sent >= 600) {
      sent = frame;
      std::string cmd = "xdotool search --sync --name '" + o.title +
                        "' windowfocus --sync %1 keydown space sleep 0.35 keyup space >/dev/null 2>&1 &";
      std::system(cmd.c_str());
    }
    // Then F11: the window fills the X screen.
    if (LaunchedBalls() > 0 && !launchedAt) launchedAt = frame;
    if (launchedAt && (frame - launchedAt) % 600 == 1) {
      std::string cmd =
          "xdotool search --sync --name '" + o.title + "' windowfocus --sync %1 key F11 >/dev/null 2>&1 &";
      std::system(cmd.c_str());
    }
    if (launchedAt && Screen::width() != 540) Application::Quit();
  });
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(pressed) << "the key held the pointer (\"Fire1\")";
  EXPECT_GE(LaunchedBalls(), 1);
  EXPECT_GE(pc->shots, 1);
  EXPECT_EQ(Screen::width(), 1024) << "full screen on the 1024x1280 X screen";
  EXPECT_EQ(Screen::height(), 1280);
}
