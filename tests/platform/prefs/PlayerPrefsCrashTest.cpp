#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsFixture.h"
#include "support/KillWriter.h"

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

// Saves the two states in turn until killed.
void WriterLoop(const KillWriter::Ready& ready, const std::string& a, const std::string& b) {
  Log::SetSink(nullptr);
  PlayerPrefs::DropUnsaved();
  for (long i = 0;; ++i) {
    bool odd = i % 2;
    PlayerPrefs::SetString("rankData", odd ? b : a);
    PlayerPrefs::SetInt("which", odd ? 1 : 0);
    PlayerPrefs::Save();
    ready();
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
    ASSERT_TRUE(KillWriter::KillAfterFirstSave([&](const KillWriter::Ready& ready) { WriterLoop(ready, a, b); },
                                               std::chrono::microseconds(pauseUs(rng)), std::chrono::seconds(10)));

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
