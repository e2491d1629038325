/*
 * Checks which values the preferences store keeps across a restart and how it copes with damaged
 * files. Tests write through PlayerPrefs, call Save or a normal quit, then Restart, which drops
 * the values in memory so that the next access reads the file again. Reading is lazy: log captures
 * and hand-written files must be in place before the first call that touches the store.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsFixture.h"

namespace {
// Binary mode keeps line endings and zero bytes as they are, so damaged files can be compared byte
// for byte.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
// The stream closes on return, so the text is on disk before the store reads it.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}
}  // namespace

TEST_F(PrefsTest, ValuesSurviveARestartExactly) {
  const std::string rankData =
      "{\"ranks\":[{\"name\":\"YOU\",\"score\":20},{\"name\":\"Zoë \\\"Z\\\" ★\",\"score\":-3}]}";
  // The zero byte is appended as a character because building a string from a literal stops at the
  // first zero byte.
  const std::string awkward = std::string("line1\nline2\r\n\ttab \\ back \"quoted\" 日本語 🏀 nul:") + '\0' + "end";
  PlayerPrefs::SetInt("zero", 0);
  PlayerPrefs::SetInt("max", INT_MAX);
  PlayerPrefs::SetInt("min", INT_MIN);
  PlayerPrefs::SetFloat("tenth", 0.1f);
  PlayerPrefs::SetFloat("whole", 1.0f);
  PlayerPrefs::SetFloat("tiny", -3.4e-38f);
  PlayerPrefs::SetString("rankData", rankData);
  PlayerPrefs::SetString("awkward", awkward);
  PlayerPrefs::SetString("empty", "");
  ASSERT_TRUE(PlayerPrefs::Save());

  Restart();
  // The default differs from the stored value, so a lost key cannot pass for a stored zero. The
  // empty string below is checked the same way.
  EXPECT_EQ(PlayerPrefs::GetInt("zero", 7), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("max"), INT_MAX);
  EXPECT_EQ(PlayerPrefs::GetInt("min"), INT_MIN);
  EXPECT_EQ(PlayerPrefs::GetFloat("tenth"), 0.1f);
  EXPECT_EQ(PlayerPrefs::GetFloat("whole"), 1.0f);
  // JSON text could easily turn 1.0 into an integer, so the type has to survive as well as the
  // value.
  EXPECT_EQ(PlayerPrefs::GetInt("whole", -1), -1) << "a float key stays a float across the file";
  EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), -3.4e-38f);
  EXPECT_EQ(PlayerPrefs::GetString("rankData"), rankData);
  EXPECT_EQ(PlayerPrefs::GetString("awkward"), awkward);
  EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
  EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
}

TEST_F(PrefsTest, DefaultsAndTypeMismatches) {
  EXPECT_EQ(PlayerPrefs::GetInt("firstPlay", 1), 1);
  EXPECT_EQ(PlayerPrefs::GetString("rankData", "none"), "none");
  EXPECT_FALSE(PlayerPrefs::HasKey("firstPlay"));

  PlayerPrefs::SetInt("coins", 5);
  EXPECT_TRUE(PlayerPrefs::HasKey("coins"));
  // A key of another type is treated as absent and is not converted: the stored 5 gives the
  // default 2.5.
  EXPECT_EQ(PlayerPrefs::GetFloat("coins", 2.5f), 2.5f);
  EXPECT_EQ(PlayerPrefs::GetString("coins", "d"), "d");

  // Storing under another type replaces the value: one key, one value.
  PlayerPrefs::SetString("coins", "many");
  EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("coins"), "many");

  LogCapture cap;
  PlayerPrefs::SetFloat("speed", 2.0f);
  PlayerPrefs::SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "not finite"));
  // The refused NaN leaves the earlier value in place.
  EXPECT_EQ(PlayerPrefs::GetFloat("speed"), 2.0f);
}

TEST_F(PrefsTest, OnlySavedOrQuitChangesPersist) {
  PlayerPrefs::SetInt("highScore", 10);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("highScore", 11);
  Restart();  // a crash: the unsaved 11 is lost
  EXPECT_EQ(PlayerPrefs::GetInt("highScore"), 10);

  PlayerPrefs::SetInt("highScore", 12);
  Application::NotifyQuit();  // a normal quit writes the store
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("highScore"), 12);
}

TEST_F(PrefsTest, DeletesPersist) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  PlayerPrefs::SetString("c", "three");
  PlayerPrefs::Save();
  PlayerPrefs::DeleteKey("a");
  // Deleting a key that does not exist is allowed and changes nothing.
  PlayerPrefs::DeleteKey("missing");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  PlayerPrefs::Save();
  Restart();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
  Restart();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

TEST_F(PrefsTest, CorruptFileIsSetAsideAndStoreStartsEmpty) {
  // An empty file counts as damaged too. The binary case gives its length explicitly, since it
  // begins with a zero byte and would otherwise become an empty string.
  const std::string cases[] = {
      "",
      "{\"int\":{\"coins\":5",  // cut short mid-write
      std::string("\x00\xff\xfe garbage", 12),
      "[1,2,3]",      // JSON, but not a store
      "{\"int\":5}",  // a section that is not an object
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(::testing::PrintToString(text));
    // Forget the previous round's values first, or the store would answer from memory and never
    // read the new file.
    Restart();
    // Also removes the set-aside file of the previous round, which could otherwise satisfy the
    // existence check below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = PlayerPrefs::filePath();
    WriteFile(file, text);

    LogCapture cap;
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), -1);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "PlayerPrefs: corrupt file"));
    ASSERT_TRUE(std::filesystem::exists(file + ".corrupt"));
    EXPECT_EQ(ReadFile(file + ".corrupt"), text) << "the damaged file is kept as it was";

    // The store works on: the next save writes a good file.
    PlayerPrefs::SetInt("coins", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);
  }
}

TEST_F(PrefsTest, SecondCorruptFileDoesNotOverwriteTheFirst) {
  const std::string file = PlayerPrefs::filePath();
  LogCapture cap;
  WriteFile(file, "first");
  // The result does not matter; the call makes the store read the file and set it aside.
  PlayerPrefs::HasKey("x");
  Restart();
  WriteFile(file, "second");
  PlayerPrefs::HasKey("x");
  EXPECT_EQ(ReadFile(file + ".corrupt"), "first");
  // When the plain name is taken, a numbered suffix is used.
  EXPECT_EQ(ReadFile(file + ".corrupt-1"), "second");
}

// Each rejected entry has its own reason: 99999999999 is above INT_MAX, 1e300 is beyond the float
// range, and the others hold the wrong type for their section. The file as a whole is still valid,
// so it is not set aside.
TEST_F(PrefsTest, BadEntriesAreSkippedAndTheRestKept) {
  WriteFile(
      PlayerPrefs::filePath(),
      R"({"int":{"level":4,"big":99999999999,"word":"x"},"float":{"f":1.5,"n":null,"huge":1e300},"string":{"s":"ok","t":3}})");
  LogCapture cap;
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
  EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("s"), "ok");
  for (const char* key : {"big", "word", "n", "huge", "t"}) {
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    // The warning must name the key in quotes, so each skipped entry can be traced in the log.
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, std::string("\"") + key + "\"")) << key;
  }
  EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::filePath() + ".corrupt"));
}
