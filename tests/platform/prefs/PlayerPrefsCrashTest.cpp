#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <random>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsFixture.h"

namespace {
// Two large, distinct leaderboard texts: a write takes long enough for kills to
// land inside it.
std::string Board(char mark) {
  std::string text = "{\"ranks\":[";
  for (int i = 0; i < 3000; ++i) {
    if (i) text += ",";
    text += "{\"name\":\"P" + std::string(1, mark) + std::to_string(i) + "\",\"score\":" + std::to_string(i) + "}";
  }
  return text + "]}";
}

// Saves the two states in turn until killed; signals the parent after the first save.
[[noreturn]] void WriterLoop(int readyFd, const std::string& a, const std::string& b) {
  Log::SetSink(nullptr);
  PlayerPrefs::DropUnsaved();
  for (long i = 0;; ++i) {
    bool odd = i % 2;
    PlayerPrefs::SetString("rankData", odd ? b : a);
    PlayerPrefs::SetInt("which", odd ? 1 : 0);
    PlayerPrefs::Save();
    if (i == 0) {
      char c = 1;
      (void)!::write(readyFd, &c, 1);
      ::close(readyFd);
    }
  }
}
}  // namespace

// A process killed at any moment of a save leaves the old or the new store,
// whole: both keys of one save, never a mix, never a broken file.
TEST_F(PrefsTest, KilledWhileSavingLeavesOldOrNewFile) {
  const std::string a = Board('a'), b = Board('b');
  PlayerPrefs::SetString("rankData", a);
  PlayerPrefs::SetInt("which", 0);
  ASSERT_TRUE(PlayerPrefs::Save());

  std::mt19937 rng(1234);
  std::uniform_int_distribution<int> pauseUs(0, 20000);
  int sawA = 0, sawB = 0;
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      WriterLoop(ready[1], a, b);
    }
    ::close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    char c;
    if (::poll(&wait, 1, 10000) != 1 || ::read(ready[0], &c, 1) != 1) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
      FAIL() << "the writer never finished its first save";
    }
    ::close(ready[0]);
    ::usleep(static_cast<useconds_t>(pauseUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    LogCapture cap;
    PlayerPrefs::DropUnsaved();
    std::string board = PlayerPrefs::GetString("rankData");
    int which = PlayerPrefs::GetInt("which", -1);
    ASSERT_FALSE(cap.Contains("corrupt")) << "the file was left broken";
    ASSERT_TRUE((board == a && which == 0) || (board == b && which == 1))
        << "which=" << which << " board size " << board.size();
    (which == 0 ? sawA : sawB)++;
  }
  EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::filePath() + ".corrupt"));
  // The kills landed at different points of the loop, not always between the same two saves.
  EXPECT_GT(sawA, 0);
  EXPECT_GT(sawB, 0);
}
