// Every kind of saved file replaced by what a hostile or unlucky user could
// leave in the data folder, through whole runs of both scenes: each run ends
// in seconds, nothing outside the folder is read or written, and the player's
// earlier values are still there afterwards.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "app/SavedDataFixture.h"

namespace fs = std::filesystem;

namespace {
enum class Store { Prefs, Achievements, KeyStore };
const char* Name(Store s) {
  return s == Store::Prefs ? "prefs.json" : s == Store::Achievements ? "achievements save" : "key store file";
}

// What sits at the file's name (or its old temporary name) before the runs.
enum class Attack { Fifo, LinkOutside, LinkZero, LinkNull, Folder, Unreadable, OverCap, TempLink, TempFifo };
const char* Name(Attack a) {
  switch (a) {
    case Attack::Fifo:
      return "a FIFO";
    case Attack::LinkOutside:
      return "a link to an outside file";
    case Attack::LinkZero:
      return "a link to /dev/zero";
    case Attack::LinkNull:
      return "a link to /dev/null";
    case Attack::Folder:
      return "a folder";
    case Attack::Unreadable:
      return "an unreadable file";
    case Attack::OverCap:
      return "a file over the cap";
    case Attack::TempLink:
      return "a link at the temporary name";
    case Attack::TempFifo:
      return "a FIFO at the temporary name";
  }
  return "?";
}

// Names, kinds and contents of everything under `dir`, links not followed.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string p = e.path().string();
    if (e.is_symlink())
      out[p] = "link:" + fs::read_symlink(e.path()).string();
    else if (e.is_regular_file())
      out[p] = "file:" + SavedDataTest::ReadText(p);
    else
      out[p] = e.is_directory() ? "dir" : "other";
  }
  return out;
}
}  // namespace

class HostileSavesTest : public SavedDataTest {
 protected:
  // The player's earlier values in all three stores.
  void WriteEarlier(const std::string& dir) {
    WritePrefsInts(dir, {{"coins", 77}, {"careerShoots", 500}, {"level", 3}, {"firstPlay", 0}});
    WriteKeyInt(dir, "CURRENTLEVEL_PREF", 4);
    WriteKeyInt(dir, "COINS_PREF", 55);
    WriteAchievement(dir, "SHOTS_1000", 300);
  }
  static std::string Target(const std::string& dir, Store s) {
    return s == Store::Prefs          ? Prefs(dir)
           : s == Store::Achievements ? AchievementsFile(dir)
                                      : KeyFile(dir, "COINS_PREF");
  }
  // An outside copy of the store's file with numbers the player never had.
  static void WriteOutsideStore(const std::string& path, Store s) {
    const std::string dir = fs::path(path).parent_path().string();
    if (s == Store::Prefs) WritePrefsInts(dir, {{"coins", 999999}, {"careerShoots", 999999}});
    if (s == Store::KeyStore) WriteKeyInt(dir, "COINS_PREF", 999999);
    if (s == Store::Achievements) WriteAchievement(dir, "SHOTS_1000", 999);
    const std::string written = s == Store::Prefs      ? Prefs(dir)
                                : s == Store::KeyStore ? KeyFile(dir, "COINS_PREF")
                                                       : AchievementsFile(dir);
    fs::rename(written, path);
  }

  void Plant(const std::string& target, Store s, Attack a, const std::string& outside) {
    fs::create_directories(fs::path(target).parent_path());
    const std::string victim = outside + "/victim.txt";
    WriteText(victim, "not the game's");
    switch (a) {
      case Attack::Fifo:
        fs::remove(target);
        ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
        break;
      case Attack::LinkOutside:
        fs::remove(target);
        WriteOutsideStore(outside + "/store", s);
        fs::create_symlink(outside + "/store", target);
        break;
      case Attack::LinkZero:
      case Attack::LinkNull:
        fs::remove(target);
        fs::create_symlink(a == Attack::LinkZero ? "/dev/zero" : "/dev/null", target);
        break;
      case Attack::Folder:
        fs::remove(target);
        fs::create_directories(target + "/inside");
        break;
      case Attack::Unreadable:
        ::chmod(target.c_str(), 0);
        break;
      case Attack::OverCap:
        WriteText(target, ReadText(target) + std::string(5u << 20, ' '));
        break;
      case Attack::TempLink:
        fs::create_symlink(victim, target + ".tmp");
        break;
      case Attack::TempFifo:
        ASSERT_EQ(::mkfifo((target + ".tmp").c_str(), 0644), 0);
        break;
    }
  }
};

TEST_F(HostileSavesTest, EveryKindOfSavedFileHoldsAgainstEveryAttack) {
  const Store stores[] = {Store::Prefs, Store::Achievements, Store::KeyStore};
  const Attack attacks[] = {Attack::Fifo,       Attack::LinkOutside, Attack::LinkZero, Attack::LinkNull, Attack::Folder,
                            Attack::Unreadable, Attack::OverCap,     Attack::TempLink, Attack::TempFifo};
  double slowest = 0.0;
  for (Store s : stores)
    for (Attack a : attacks) {
      SCOPED_TRACE(std::string(Name(s)) + " is " + Name(a));
      const std::string dir = Fresh("data"), outside = Fresh("outside");
      WriteEarlier(dir);
      const std::string target = Target(dir, s);
      Plant(target, s, a, outside);
      const auto outsideBefore = Snapshot(outside);
      fs::file_status before = fs::symlink_status(target);

      nlohmann::json classic, level;
      for (const char* scene : {"Classic", "Levels"}) {
        BackspinRun r = Play(dir, scene, 30.0);
        SCOPED_TRACE(scene);
        EXPECT_FALSE(r.timedOut) << "the run hung";
        EXPECT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
        EXPECT_LT(r.seconds, 10.0);
        slowest = std::max(slowest, r.seconds);
        (std::string(scene) == "Classic" ? classic : level) = Report(r);
      }
      ::chmod(target.c_str(), 0644);

      // Nothing outside the folder was written, and the planted thing is as it was.
      EXPECT_EQ(Snapshot(outside), outsideBefore);
      if (a != Attack::Unreadable && a != Attack::OverCap && a != Attack::TempLink && a != Attack::TempFifo) {
        EXPECT_EQ(fs::symlink_status(target).type(), before.type()) << "the unreadable file was replaced";
      }
      // Nothing outside the folder was read into the player's numbers.
      if (a == Attack::LinkOutside) {
        EXPECT_LT(classic.value("coins", 0), 999999);
        EXPECT_LT(classic.value("careerShoots", 0), 999999);
        EXPECT_LT(level.value("coins", 0), 999999);
      }
      // The player's earlier values are still there.
      if (s != Store::Prefs || a == Attack::TempLink || a == Attack::TempFifo || a == Attack::Unreadable) {
        EXPECT_GE(PrefsInt(dir, "coins").value_or(-1), 77);
        EXPECT_GE(PrefsInt(dir, "careerShoots").value_or(-1), 500);
        EXPECT_GE(PrefsInt(dir, "level").value_or(-1), 3);
      }
      if (a == Attack::OverCap && s == Store::Prefs) {
        EXPECT_GT(fs::file_size(target), 5u << 20) << "kept, not replaced";
      }
      EXPECT_GE(KeyInt(dir, "CURRENTLEVEL_PREF").value_or(-1), 4);
      if (s != Store::KeyStore || a == Attack::TempLink || a == Attack::TempFifo || a == Attack::Unreadable) {
        EXPECT_GE(KeyInt(dir, "COINS_PREF").value_or(-1), 55);
      }
      if (s != Store::Achievements || a == Attack::TempLink || a == Attack::TempFifo || a == Attack::Unreadable) {
        EXPECT_GE(AchievementProgress(dir, "SHOTS_1000").value_or(-1), 300);
      }
    }
  RecordProperty("slowest_run_seconds", std::to_string(slowest));
  std::printf("[ attacks  ] 27 cases, 54 runs, slowest %.2f s\n", slowest);
}

// The achievements folder itself replaced by a link to an outside folder:
// nothing is written through it.
TEST_F(HostileSavesTest, AnAchievementsFolderThatIsALinkIsNotWrittenThrough) {
  const std::string dir = Fresh("data"), outside = Fresh("outside");
  WritePrefsInts(dir, {{"firstPlay", 0}});
  fs::create_symlink(outside, dir + "/Achievements");
  BackspinRun r = Play(dir, "Classic", 30.0);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::is_empty(outside));
  EXPECT_NE(r.err.find("is not a folder"), std::string::npos) << r.err;
}

// The level report shows the key store as it is on disk: a key whose save
// failed is listed as not saved, not printed with the value in memory.
TEST_F(HostileSavesTest, TheLevelReportShowsTheDiskAndMarksUnsavedKeys) {
  const std::string dir = Fresh("data");
  WriteKeyInt(dir, "HIGHSCORE_PREF", 5);
  fs::create_directories(KeyFile(dir, "CURRENTLEVEL_PREF"));  // cannot be read or replaced
  BackspinRun r = Play(dir, "Levels", 30.0);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json report = Report(r);
  ASSERT_TRUE(report.contains("keys")) << r.out;
  EXPECT_FALSE(report["keys"].contains("CURRENTLEVEL_PREF")) << report.dump();
  EXPECT_EQ(report.value("keysNotSaved", nlohmann::json::array()), nlohmann::json::array({"CURRENTLEVEL_PREF"}));
  EXPECT_EQ(report["keys"].value("HIGHSCORE_PREF", -1), KeyInt(dir, "HIGHSCORE_PREF").value_or(-2));
  EXPECT_TRUE(fs::is_directory(KeyFile(dir, "CURRENTLEVEL_PREF")));
}
