// A real window under Xvfb: a press and release sent by xdotool reach the
// test scene's button through SDL, the input layer and the event system.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/app/Runtime.h"
#include "platform/app/WindowedRun.h"
#include "platform/core/Application.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/UIWalker.h"
#include "support/RenderTestScene.h"

namespace {
// Sets or clears an environment variable for the scope.
class EnvScope {
 public:
  EnvScope(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      had_ = true;
      old_ = old;
    }
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~EnvScope() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

int xvfbPipe = -1;

// Starts Xvfb on a free display; it writes the display's number once it is ready.
pid_t StartXvfb(int& display) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1280x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  // Xvfb may write the number and its newline separately: read up to the
  // newline, and keep the pipe open (closing it early makes Xvfb's second
  // write fail, which kills the server).
  char buf[32] = {0};
  std::size_t got = 0;
  while (got < sizeof(buf) - 1) {
    ssize_t n = read(fds[0], buf + got, sizeof(buf) - 1 - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
    if (std::memchr(buf, '\n', got)) break;
  }
  xvfbPipe = fds[0];
  if (got == 0) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    close(xvfbPipe);
    xvfbPipe = -1;
    return -1;
  }
  display = std::atoi(buf);
  return pid;
}
}  // namespace

TEST(WindowUnderXvfb, XdotoolClickReachesTheButton) {
  if (std::system("command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "needs Xvfb and xdotool";
  int display = 0;
  pid_t xvfb = StartXvfb(display);
  ASSERT_GT(xvfb, 0) << "Xvfb did not start";
  std::string d = ":" + std::to_string(display);
  EnvScope displayVar("DISPLAY", d.c_str());
  EnvScope driver("SDL_VIDEODRIVER", nullptr);

  EngineState::Reset();
  RenderTestScene::Register();
  ASSERT_TRUE(SceneManager::LoadSceneNow(RenderTestScene::kName));
  WindowOptions o;
  o.title = "Backspin window test " + std::to_string(getpid());
  o.maxFrames = 60 * 60;  // a loaded machine may take a while to deliver the click
  o.audio = false;
  int frame = 0;
  int rc = RunWindowed(o, [&] {
    // Clicks again now and then until one arrives (xdotool may start slowly).
    if (++frame % 600 == 15 && RenderTestScene::clicks() == 0) {
      Rect r{};
      UIWalker::ScreenRect(GameObject::Find("PlayButton"), r);
      // Window coordinates run down from the top.
      int x = static_cast<int>(r.center().x), y = Screen::height() - static_cast<int>(r.center().y);
      std::string cmd = "xdotool search --sync --name '" + o.title + "' mousemove --window %1 " + std::to_string(x) +
                        " " + std::to_string(y) + " mousedown 1 sleep 0.2 mouseup 1 >/dev/null 2>&1 &";
      std::system(cmd.c_str());
    }
    if (RenderTestScene::clicks() > 0) Application::Quit();
  });
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  if (xvfbPipe >= 0) close(xvfbPipe);
  EXPECT_EQ(rc, 0);
  EXPECT_GE(RenderTestScene::clicks(), 1);
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 960);
}
