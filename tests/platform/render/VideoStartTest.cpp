// SDL's subsystems across a window's start and close: the event subsystem is
// started on its own first (the listener is told before video starts), and
// every start, failed or not, leaves no extra reference behind.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/EngineState.h"
#include "platform/render/VideoStart.h"
#include "platform/render/Window.h"

namespace {
constexpr Uint32 kVideoAndEvents = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// What was running each time the listener was told.
std::vector<Uint32> heard;
void Listen() { heard.push_back(SDL_WasInit(kVideoAndEvents)); }

class VideoStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* d = std::getenv("SDL_VIDEODRIVER")) {
      hadDriver_ = true;
      driver_ = d;
    }
    heard.clear();
    VideoStart::OnEventsStarted(Listen);
  }
  void TearDown() override {
    VideoStart::OnEventsStarted(nullptr);
    hadDriver_ ? setenv("SDL_VIDEODRIVER", driver_.c_str(), 1) : unsetenv("SDL_VIDEODRIVER");
  }
  bool hadDriver_ = false;
  std::string driver_;
};
}  // namespace

TEST_F(VideoStartTest, AnOpenedAndClosedWindowLeavesSDLStopped) {
  EngineState::Reset();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    heard.clear();
    {
      Window window;
      Window::Settings s;
      s.offscreen = true;
      s.vsync = false;
      ASSERT_TRUE(window.Open(s));
      EXPECT_EQ(SDL_WasInit(kVideoAndEvents), kVideoAndEvents);
    }
    EXPECT_EQ(SDL_WasInit(kVideoAndEvents), 0u);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], static_cast<Uint32>(SDL_INIT_EVENTS)) << "video must not be up yet";
  }
}

TEST_F(VideoStartTest, AFailedStartLeavesSDLStopped) {
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(VideoStart::Start(false));
  EXPECT_FALSE(VideoStart::error().empty());
  EXPECT_EQ(SDL_WasInit(kVideoAndEvents), 0u);
  EXPECT_EQ(heard.size(), 1u);
}
