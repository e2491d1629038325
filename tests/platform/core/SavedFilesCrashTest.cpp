// Random kills of a process that keeps saving the preferences and the
// achievements: every file read afterwards is whole (old or new), never
// corrupt, and a value once on disk never goes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/core/Application.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/AchievementStore.h"
#include "support/KillWriter.h"

namespace fs = std::filesystem;

namespace {
constexpr int kKills = 300;

// The achievements save, written and read as the store does.
struct Saves : AchievementStoreBase {
  Saves() { listID = "KillTest"; }
  using AchievementStoreBase::ReadSave;
  using AchievementStoreBase::WriteSave;
};

// Generation g: long enough that a write takes a while, so kills land inside it.
std::string BoardOf(int g) { return std::string(20000 + g % 7 * 3000, 'r') + std::to_string(g); }
nlohmann::ordered_json StatesOf(int g) {
  nlohmann::ordered_json states = nlohmann::ordered_json::array();
  for (int i = 0; i < 200; ++i)
    states.push_back(
        {{"AchievementID", "A" + std::to_string(i)}, {"UnlockedStatus", g % 2 == 0}, {"ProgressCurrent", g}});
  return states;
}

// Saves generation after generation, from `first` on, until killed.
void SaveForever(const KillWriter::Ready& ready, int first) {
  Log::SetSink(nullptr);
  PlayerPrefs::DropUnsaved();
  Saves saves;
  for (int g = first;; ++g) {
    PlayerPrefs::SetString("rankData", BoardOf(g));
    PlayerPrefs::SetInt("gen", g);
    PlayerPrefs::Save();
    saves.WriteSave(StatesOf(g));
    ready();
  }
}

class SavedFilesCrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = Application::persistentDataPath();
    dir_ = previous_ + "/kills-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    Application::SetPersistentDataPath(dir_);
    PlayerPrefs::DropUnsaved();
  }
  void TearDown() override {
    PlayerPrefs::DropUnsaved();
    Application::SetPersistentDataPath(previous_);
    fs::remove_all(dir_);
  }
  std::string previous_, dir_;
};
}  // namespace

TEST_F(SavedFilesCrashTest, KillsWhileSavingPrefsAndAchievementsLoseNothing) {
  PlayerPrefs::SetString("rankData", BoardOf(0));
  PlayerPrefs::SetInt("gen", 0);
  ASSERT_TRUE(PlayerPrefs::Save());
  Saves saves;
  ASSERT_TRUE(saves.WriteSave(StatesOf(0)));

  std::mt19937 rng(20261225);
  std::uniform_int_distribution<int> pauseUs(0, 15000);
  int prefsGen = 0, achievementsGen = 0;
  int checked = 0, corrupt = 0, lost = 0, torn = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE(kill);
    const int first = std::max(prefsGen, achievementsGen) + 1;
    ASSERT_TRUE(KillWriter::KillAfterFirstSave([first](const KillWriter::Ready& ready) { SaveForever(ready, first); },
                                               std::chrono::microseconds(pauseUs(rng)), std::chrono::seconds(20)));
    bool midWrite = false;  // the kill left a temporary behind
    for (const auto& e : fs::recursive_directory_iterator(dir_))
      midWrite = midWrite || e.path().filename().string().find(".tmp.") != std::string::npos;
    torn += midWrite;

    // The preferences, read as at a restart.
    LogCapture cap;
    PlayerPrefs::DropUnsaved();
    const int gen = PlayerPrefs::GetInt("gen", -1);
    const bool prefsWhole = gen >= 0 && PlayerPrefs::GetString("rankData") == BoardOf(gen);
    ++checked;
    if (!prefsWhole || cap.Contains("corrupt")) ++corrupt;
    if (gen < prefsGen) ++lost;
    prefsGen = std::max(prefsGen, gen);

    // The achievements save: every state of one generation.
    auto states = saves.ReadSave();
    ++checked;
    int agen = -1;
    bool whole = states && states->size() == 200;
    if (whole) {
      agen = (*states)[0].value("ProgressCurrent", -1);
      for (const auto& s : *states) whole = whole && s.value("ProgressCurrent", -2) == agen;
    }
    if (!whole || cap.Contains("corrupt")) ++corrupt;
    if (agen < achievementsGen) ++lost;
    achievementsGen = std::max(achievementsGen, agen);
  }
  // Leftover temporaries of killed writes are cleared at the next load.
  PlayerPrefs::DropUnsaved();
  PlayerPrefs::GetInt("gen");
  saves.ReadSave();
  int temporaries = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir_))
    temporaries += e.path().filename().string().find(".tmp.") != std::string::npos;

  std::printf("[ kills    ] %d kills (%d mid-write), %d files checked, %d corrupt, %d values lost\n", kKills, torn,
              checked, corrupt, lost);
  RecordProperty("kills", kKills);
  RecordProperty("files_checked", checked);
  EXPECT_EQ(corrupt, 0);
  EXPECT_EQ(lost, 0);
  EXPECT_GT(torn, 0) << "no kill landed inside a write";
  EXPECT_GT(std::min(prefsGen, achievementsGen), 0) << "the saves never landed";
  EXPECT_EQ(temporaries, 0);
  EXPECT_FALSE(fs::exists(PlayerPrefs::filePath() + ".corrupt"));
}
