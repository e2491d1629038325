// Saved numbers at the edges of an int, for every saved int of both variants,
// through whole runs of the game: each run ends, no sanitizer report, and the
// value stored back is within its meaning's range.
#include <climits>

#include "app/SavedDataFixture.h"
#include "game/data/SavedRanges.h"

namespace {
const long long kEdges[] = {INT_MAX, INT_MAX - 1LL, INT_MIN, -1, 0};

struct SavedInt {
  const char* key;
  long long lo, hi;  // what may be stored after one played match or level
};

// The game ran whole and cleanly.
void ExpectCleanRun(const BackspinRun& r) {
  EXPECT_FALSE(r.timedOut) << "the run hung";
  EXPECT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
  EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err.substr(0, 2000);
  EXPECT_NE(r.out.find("\"variant\""), std::string::npos) << "no report: " << r.err.substr(0, 2000);
}
}  // namespace

class SavedNumbersTest : public SavedDataTest {};

TEST_F(SavedNumbersTest, ClassicPreferencesAtTheEdgesAreRepaired) {
  using namespace SavedRanges;
  const SavedInt ints[] = {
      {"firstPlay", 0, 1},
      {"exp", 0, kMaxExp},
      {"level", 1, kMaxLevel},
      {"highScore", 0, kMaxScore},
      {"careerPoints", 0, kMaxCount},
      {"careerShoots", 0, kMaxCount},
      {"coins", 0, kMaxCount},
      {"SoundActive", INT_MIN, INT_MAX},
      {"HapticActive", INT_MIN, INT_MAX},
  };
  for (const SavedInt& s : ints)
    for (long long v : kEdges) {
      SCOPED_TRACE(std::string(s.key) + " = " + std::to_string(v));
      const std::string dir = Fresh("classic");
      WritePrefsInts(dir, {{s.key, v}});
      BackspinRun r = Play(dir, "Classic");
      ExpectCleanRun(r);
      auto stored = PrefsInt(dir, s.key);
      ASSERT_TRUE(stored) << "prefs.json lost the key";
      EXPECT_GE(*stored, s.lo);
      EXPECT_LE(*stored, s.hi);
      const nlohmann::json report = Report(r);
      if (report.contains(s.key) && report[s.key].is_number_integer()) {
        EXPECT_GE(report[s.key].get<long long>(), s.lo) << "the match used an unsound value";
      }
    }
}

TEST_F(SavedNumbersTest, LevelKeysAndPreferencesAtTheEdgesAreRepaired) {
  using namespace SavedRanges;
  // After one won level the level has moved on by one and the progression restarted.
  const SavedInt keys[] = {
      {"CURRENTLEVEL_PREF", 1, kMaxLevel + 1LL},
      {"CURRENTPROGRESSION_PREF", 0, kMaxProgression},
      {"HIGHSCORE_PREF", 0, kMaxScore},
      {"ACCURACYLEVEL_PREF", 0, kMaxUpgradeLevel},
      {"COINSLEVEL_PREF", 0, kMaxUpgradeLevel},
      {"OFFLINELEVEL_PREF", 0, kMaxUpgradeLevel},
      {"COINS_PREF", 0, kMaxCount},
  };
  for (const SavedInt& s : keys)
    for (long long v : kEdges) {
      SCOPED_TRACE(std::string(s.key) + " = " + std::to_string(v));
      const std::string dir = Fresh("level");
      WriteKeyInt(dir, s.key, static_cast<int>(v));
      BackspinRun r = Play(dir, "Levels");
      ExpectCleanRun(r);
      auto stored = KeyInt(dir, s.key);
      ASSERT_TRUE(stored) << "the key's file was lost";
      EXPECT_GE(*stored, s.lo);
      EXPECT_LE(*stored, s.hi);
    }
  const SavedInt prefs[] = {{"careerPoints", 0, kMaxCount}, {"careerShoots", 0, kMaxCount}, {"coins", 0, kMaxCount}};
  for (const SavedInt& s : prefs)
    for (long long v : kEdges) {
      SCOPED_TRACE(std::string("prefs ") + s.key + " = " + std::to_string(v));
      const std::string dir = Fresh("level-prefs");
      WritePrefsInts(dir, {{s.key, v}});
      BackspinRun r = Play(dir, "Levels");
      ExpectCleanRun(r);
      auto stored = PrefsInt(dir, s.key);
      if (stored) {
        EXPECT_GE(*stored, s.lo);
        EXPECT_LE(*stored, s.hi);
      }
    }
}

// A progress saved at the edges (or as a number no int holds) is held in
// 0..the target; adding to it saturates, so the achievement never locks again.
TEST_F(SavedNumbersTest, AchievementProgressAtTheEdgesIsRepaired) {
  std::vector<nlohmann::json> values;
  for (long long v : kEdges) values.emplace_back(v);
  values.emplace_back(1e30);
  values.emplace_back(-1e30);
  values.emplace_back(18446744073709551615ull);
  for (const nlohmann::json& v : values) {
    SCOPED_TRACE("SHOTS_1000 progress " + v.dump());
    const std::string dir = Fresh("achievements");
    WriteAchievement(dir, "SHOTS_1000", v);
    BackspinRun r = Play(dir, "Classic");
    ExpectCleanRun(r);
    auto progress = AchievementProgress(dir, "SHOTS_1000");
    ASSERT_TRUE(progress);
    EXPECT_GE(*progress, 0);
    EXPECT_LE(*progress, 1000);
  }
}
