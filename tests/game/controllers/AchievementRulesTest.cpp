/*
 * Drives the achievement rules through the event bus: a test raises match statistics or a named
 * event such as Save, then reads the outcome from the manager's list, the save file and the names
 * of the events heard. The save folder is cleared around each test, so progress carries over only
 * inside one. Several tests swap in a small hand-made list once the rules have loaded the authored
 * one, so that targets and statistics can be exact. A restart is imitated by resetting the engine
 * state while the file stays on disk.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/controllers/AchievementManager.h"
#include "game/controllers/AchievementRules.h"
#include "game/data/GameEvent.h"
#include "game/ui/AchievementsUI.h"
#include "platform/core/CoreFixture.h"
#include "platform/core/EngineState.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/services/GameEvents.h"
#include "platform/services/Localization.h"

namespace fs = std::filesystem;

namespace {
// Progress, unlocked and claimed keep their defaults, which the tests rely on being 0 and false.
Achievement Make(const std::string& id, GoalTypes goal, int target) {
  Achievement a;
  a.AchievementID = id;
  a.goalTypes = goal;
  a.ProgressTarget = target;
  return a;
}

// A match's statistics as the match manager sends them: always 25 shots.
struct Match {
  // A test names only the statistics it cares about, as in Play({.points = 15}); the rest stay 0
  // and cannot reach a positive target.
  int points = 0, perfects = 0, money = 0, longestStreak = 0, longestPerfects = 0;
};
// Callers check the outcome on the next line, so the handlers must run inside Raise and not on a
// later frame.
void Play(const Match& m) {
  GameEvents::Raise(GameEvent(25, m.points, m.perfects, m.money, m.longestStreak, m.longestPerfects));
}

// Hands out the manager's live entry, so a change to ProgressTarget takes effect in the next
// match. Do not keep the reference across a list replacement or an engine reset. A mistyped ID
// throws, which fails the test with the name instead of dereferencing null.
Achievement& Get(const std::string& id) {
  Achievement* a = AchievementManager::Instance().Find(id);
  if (!a) throw std::runtime_error("no achievement " + id);
  return *a;
}
}  // namespace

class AchievementRulesTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    fs::remove_all(AchievementStoreBase::SaveFolder());
    // Subscribed before any rules exist, so the Save and UpdateAchievementUI events that the rules
    // raise are counted together with those a test raises.
    heard = GameEvents::Subscribe<GameEvent>([this](const GameEvent& e) { names.push_back(e.EventName); });
  }
  void TearDown() override {
    fs::remove_all(AchievementStoreBase::SaveFolder());
    CoreTest::TearDown();
  }
  // The scene's rules component, loading the authored list and the save.
  AchievementRules* StartRules() { return GameObject::Create("rules")->AddComponent<AchievementRules>(); }
  // The same, then the list replaced by `list` (saved states are not applied to it).
  AchievementRules* StartRules(std::vector<Achievement> list) {
    // The component comes first because adding it loads the authored list; assigning afterwards
    // leaves only the test's entries.
    AchievementRules* rules = StartRules();
    AchievementManager::Instance().AchievementsList = std::move(list);
    return rules;
  }
  int Heard(const std::string& name) const { return static_cast<int>(std::count(names.begin(), names.end(), name)); }
  // Reads the file and not the manager, so it shows what was really written. It gives JSON null
  // both when there is no file and when the ID is not in it.
  static nlohmann::json SavedState(const std::string& id) {
    auto text = Files::ReadAll(AchievementManager::Instance().SaveFilePath());
    if (!text) return nullptr;
    const nlohmann::json save = nlohmann::json::parse(*text);
    for (const auto& s : save["achievements"])
      if (s["AchievementID"] == id) return s;
    return nullptr;
  }

  GameEvents::Token heard = 0;
  std::vector<std::string> names;
};

TEST_F(AchievementRulesTest, PointsGoalUnlocksInOneStepAndSavesAtOnce) {
  StartRules({Make("P20", GoalTypes::points, 20)});
  Achievement& a = Get("P20");
  Play({.points = 15});
  Play({.points = 18});
  EXPECT_EQ(a.ProgressCurrent, 0) << "no partial progress for a goal in a game";
  EXPECT_FALSE(a.UnlockedStatus);
  EXPECT_EQ(Heard("UpdateAchievementUI"), 0);

  // 22 passes the target of 20, and the stored progress is clamped to 20.
  Play({.points = 22});
  EXPECT_EQ(a.ProgressCurrent, 20);
  EXPECT_TRUE(a.UnlockedStatus);
  // The test raises no Save itself, so this one comes from the rules on the unlock.
  EXPECT_EQ(Heard("Save"), 1);
  EXPECT_EQ(Heard("UpdateAchievementUI"), 1);
  EXPECT_EQ(
      SavedState("P20"),
      nlohmann::json::parse(R"({"AchievementID":"P20","UnlockedStatus":true,"ProgressCurrent":20,"claimed":false})"));

  // Unlocked achievements are skipped from then on.
  Play({.points = 30});
  EXPECT_EQ(a.ProgressCurrent, 20);
  EXPECT_EQ(Heard("UpdateAchievementUI"), 1);
}

TEST_F(AchievementRulesTest, EachGoalInAGameReadsItsOwnStatistic) {
  struct Case {
    GoalTypes goal;
    Match match;  // the statistic of the goal at 5, every other one at 9
  };
  const Case cases[] = {
      {GoalTypes::points, {.points = 5, .perfects = 9, .money = 9, .longestStreak = 9, .longestPerfects = 9}},
      {GoalTypes::pointsInRow, {.points = 9, .perfects = 9, .money = 9, .longestStreak = 5, .longestPerfects = 9}},
      {GoalTypes::perfect, {.points = 9, .perfects = 5, .money = 9, .longestStreak = 9, .longestPerfects = 9}},
      {GoalTypes::perfectInRow, {.points = 9, .perfects = 9, .money = 9, .longestStreak = 9, .longestPerfects = 5}},
      {GoalTypes::moneyInGame, {.points = 9, .perfects = 9, .money = 5, .longestStreak = 9, .longestPerfects = 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(GoalTypeNames::Name(c.goal));
    // Target 6: reached by every other statistic (9) but not by the goal's own (5).
    EngineState::Reset();
    // The reset above drops the previous case's rules, which would otherwise hear this match too.
    SceneManager::CreateEmptyScene("Test");
    // The previous case left "goal" unlocked in the save, but a replaced list takes no saved
    // states, so each case starts locked at 0.
    StartRules({Make("goal", c.goal, 6)});
    Play(c.match);
    EXPECT_FALSE(Get("goal").UnlockedStatus);
    EXPECT_EQ(Get("goal").ProgressCurrent, 0);
    // At 5 it unlocks, taking the statistic as progress (clamped to the target).
    Get("goal").ProgressTarget = 5;
    Play(c.match);
    EXPECT_TRUE(Get("goal").UnlockedStatus);
    EXPECT_EQ(Get("goal").ProgressCurrent, 5);
  }
}

TEST_F(AchievementRulesTest, TotalsAccumulateOverMatchesAndNoUseNeverMoves) {
  StartRules(
      {Make("S100", GoalTypes::shots, 100), Make("T30", GoalTypes::totalPoints, 30), Make("N", GoalTypes::noUse, 1)});
  // The money balls' second point is in `points` already.
  const int points[] = {12, 0, 9, 34};
  const int shots[] = {25, 50, 75, 100};
  // Running points against a target of 30: 12, 12 + 0 = 12, 12 + 9 = 21, then 21 + 34 = 55,
  // clamped to 30.
  const int totals[] = {12, 12, 21, 30};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The other statistics are large on purpose: if perfects or money leaked into the total, T30
    // would already miss its expected 12 after the first match.
    Play({.points = points[i], .perfects = 25, .money = 9, .longestStreak = 25, .longestPerfects = 24});
    EXPECT_EQ(Get("S100").ProgressCurrent, shots[i]);
    EXPECT_EQ(Get("S100").UnlockedStatus, i == 3);
    EXPECT_EQ(Get("T30").ProgressCurrent, totals[i]);
    EXPECT_EQ(Get("T30").UnlockedStatus, i == 3);
    EXPECT_EQ(Get("N").ProgressCurrent, 0);
    EXPECT_FALSE(Get("N").UnlockedStatus);
  }
  EXPECT_EQ(Heard("UpdateAchievementUI"), 1) << "one raise for the match that unlocked both";
}

TEST_F(AchievementRulesTest, OnlyMatchStatisticsAndSaveAreActedOn) {
  AchievementRules* rules = StartRules({Make("S100", GoalTypes::shots, 100)});
  const std::string path = AchievementManager::Instance().SaveFilePath();
  GameEvents::Raise(GameEvent("UpdateAchievementUI"));
  GameEvents::Raise(GameEvent("Something else"));
  // No file means neither event was taken for a Save, and no progress means neither was counted as
  // a match.
  EXPECT_FALSE(Files::Exists(path));
  EXPECT_EQ(Get("S100").ProgressCurrent, 0);
  GameEvents::Raise(GameEvent("Save"));
  EXPECT_TRUE(Files::Exists(path));

  // Disabled rules hear nothing.
  rules->set_enabled(false);
  Play({.points = 10});
  EXPECT_EQ(Get("S100").ProgressCurrent, 0);
  rules->set_enabled(true);
  Play({.points = 10});
  // 25 and not 50: the match played while disabled is dropped, not queued for later.
  EXPECT_EQ(Get("S100").ProgressCurrent, 25);
}

TEST_F(AchievementRulesTest, StatesSurviveARestart) {
  StartRules();
  ASSERT_NE(AchievementManager::Instance().Find("SHOTS_100"), nullptr);
  // 22 points unlock the goals of 10 and 20 but not the one of 30, which is checked after the
  // restart.
  Play({.points = 22});
  Get("POINTS_20").claimed = true;
  // Setting claimed by hand writes nothing, so an explicit Save has to carry it to the file.
  GameEvents::Raise(GameEvent("Save"));
  // Played after the explicit Save, so the 50 shots and 22 + 3 = 25 points found later show that
  // totals reach the file without an unlock or a Save from the test.
  Play({.points = 3});  // unlocks nothing

  // A new process: the working list is gone, the next scene's rules read the save.
  EngineState::Reset();
  SceneManager::CreateEmptyScene("Again");
  StartRules();
  EXPECT_EQ(Get("SHOTS_100").ProgressCurrent, 50) << "totals are kept without an unlock";
  EXPECT_FALSE(Get("SHOTS_100").UnlockedStatus);
  EXPECT_EQ(Get("TOTAL_100").ProgressCurrent, 25);
  EXPECT_TRUE(Get("POINTS_20").UnlockedStatus);
  EXPECT_TRUE(Get("POINTS_20").claimed);
  EXPECT_EQ(Get("POINTS_20").ProgressCurrent, 20);
  EXPECT_TRUE(Get("POINTS_10").UnlockedStatus);
  EXPECT_FALSE(Get("POINTS_30").UnlockedStatus);
}

TEST_F(AchievementRulesTest, CorruptSaveAtStartIsSetAsideAndTheListIsAsAuthored) {
  // A throwaway manager tells where the save goes, so the broken file is in place before the rules
  // start.
  AchievementManager probe;
  probe.LoadList();
  const std::string path = probe.SaveFilePath();
  fs::create_directories(fs::path(path).parent_path());
  // The text stops in the middle of a key, as an interrupted write would leave it, so parsing must
  // fail.
  std::ofstream(path) << "{\"listID\": \"BackspinAchievements\", \"achievements\": [{\"Achievem";
  LogCapture cap;
  StartRules();
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "is corrupt"));
  EXPECT_TRUE(Files::Exists(path + ".corrupt"));
  // With an empty list the loop below would pass without checking anything.
  ASSERT_FALSE(AchievementManager::Instance().AchievementsList.empty());
  for (const Achievement& a : AchievementManager::Instance().AchievementsList) {
    EXPECT_FALSE(a.UnlockedStatus);
    EXPECT_EQ(a.ProgressCurrent, 0);
    EXPECT_FALSE(a.claimed);
  }
}

TEST_F(AchievementRulesTest, AuthoredListCoversEveryGoalWithPhrasesInEachLanguage) {
  AchievementManager& store = AchievementManager::Instance();
  LogCapture cap;
  store.LoadList();
  EXPECT_FALSE(cap.Contains(LogLevel::Warning, "Achievements:"));
  EXPECT_FALSE(store.listID.empty());
  std::set<GoalTypes> goals;
  std::set<std::string> ids;
  for (const Achievement& a : store.AchievementsList) {
    SCOPED_TRACE(a.AchievementID);
    goals.insert(a.goalTypes);
    ids.insert(a.AchievementID);
    EXPECT_GT(a.ProgressTarget, 0);
    EXPECT_FALSE(a.UnlockedStatus || a.claimed || a.ProgressCurrent);
    EXPECT_FALSE(a.Title.empty());
  }
  // The set drops repeats, so equal sizes mean that no ID is used twice.
  EXPECT_EQ(ids.size(), store.AchievementsList.size());
  // noUse is absent on purpose: an authored achievement with that goal could never progress.
  EXPECT_EQ(goals,
            (std::set<GoalTypes>{GoalTypes::points, GoalTypes::pointsInRow, GoalTypes::perfect, GoalTypes::perfectInRow,
                                 GoalTypes::moneyInGame, GoalTypes::shots, GoalTypes::totalPoints}));
  for (const char* lang : {"en", "fr"}) {
    SCOPED_TRACE(lang);
    ASSERT_TRUE(Localization::SetLanguage(lang));
    for (const Achievement& a : store.AchievementsList) EXPECT_FALSE(AchievementsUI::Describe(a).empty());
    EXPECT_FALSE(cap.Contains("no phrase"));
  }
  // The loop above ends on French, so this reads the French phrase; another language added after
  // "fr" would break it.
  EXPECT_EQ(AchievementsUI::Describe(*store.Find("POINTS_20")), "Réussis 20 points en une partie");
}
