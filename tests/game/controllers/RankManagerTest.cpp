/*
 * Checks the ranking board through its whole life: made at random, read from the preferences,
 * re-sorted when the player scores, and written back. RankManager keeps the board in a static that
 * tests read directly, while the "rankData" preference holds the stored text, so many tests
 * compare the two. The expected text is built by hand here, which keeps the check independent of
 * the manager's own writer. Load must run before a test looks at the board, and each test starts
 * with empty preferences and a fixed random seed.
 */
#include <algorithm>
#include <set>
#include <string>

#include "game/controllers/RankManager.h"
#include "platform/core/CoreFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
// The stored form written out by hand: {"ranks":[{"name":"YOU","score":20},...]}.
std::string HandWritten(const RankList& list) {
  // Names are inserted without escaping, so this matches real JSON only for names without quotes
  // or backslashes, such as "R7" or "YOU".
  std::string s = "{\"ranks\":[";
  for (size_t i = 0; i < list.ranks.size(); ++i) {
    if (i) s += ",";
    s += "{\"name\":\"" + list.ranks[i].name + "\",\"score\":" + std::to_string(list.ranks[i].score) + "}";
  }
  return s + "]}";
}

int PlayerScore(const RankList& list) {
  for (const auto& r : list.ranks)
    if (r.name == "YOU") return r.score;
  // Not 0, because 0 is a valid score for a new board; -1 tells a missing player entry apart from
  // it.
  return -1;
}

bool SortedFalling(const RankList& list) {
  // The strict comparison lets equal scores stand in any order; only a higher score after a lower
  // one counts as unsorted.
  return std::is_sorted(list.ranks.begin(), list.ranks.end(),
                        [](const RankData& a, const RankData& b) { return a.score > b.score; });
}

// Rivals "R<i>" on 10 * (30 - i) points; the player's entry replaces index `playerAt`.
RankList Board(int entries, int playerAt, int playerScore) {
  RankList list;
  for (int i = 0; i < entries; ++i)
    list.ranks.push_back(i == playerAt ? RankData{"YOU", playerScore}
                                       : RankData{"R" + std::to_string(i), 10 * (30 - i)});
  return list;
}
}  // namespace

class RankManagerTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    PlayerPrefs::DeleteAll();
    // A fixed seed makes the generated boards and the shuffle the same in every run.
    Random::InitState(1234);
  }
  void TearDown() override {
    PlayerPrefs::DeleteAll();
    CoreTest::TearDown();
  }
  // A restart: the store and the class-wide board are read afresh.
  static void Restart() { PlayerPrefs::DropUnsaved(); }
  static std::string Stored() { return PlayerPrefs::GetString("rankData", ""); }
};

TEST_F(RankManagerTest, FirstStartGeneratesAndStoresABoardOfThirty) {
  GameObject::Create("rank")->AddComponent<RankManager>();
  Frames(1);
  ASSERT_TRUE(RankManager::rankList);
  const RankList& board = *RankManager::rankList;
  ASSERT_EQ(board.ranks.size(), 30u);
  EXPECT_EQ(PlayerScore(board), 0);
  EXPECT_TRUE(SortedFalling(board));
  std::set<std::string> names;
  for (const auto& r : board.ranks) {
    names.insert(r.name);
    if (r.name == "YOU") continue;
    EXPECT_GE(r.score, 0);
    EXPECT_LE(r.score, 199);
  }
  // The set includes "YOU", so 30 different names also mean that no rival is called that.
  EXPECT_EQ(names.size(), 30u) << "rivals are distinct names from the list";
  EXPECT_GE(RankManager::GetPlayerRank(), 1);
  // Stored at once, byte for byte, and it survives a restart.
  EXPECT_EQ(Stored(), HandWritten(board));
  Restart();
  RankManager::Load();
  EXPECT_EQ(HandWritten(*RankManager::rankList), HandWritten(board));
}

TEST_F(RankManagerTest, HundredDistinctRivalNamesShuffledInPlace) {
  auto asset = Resources::LoadJson("Names/RivalNames");
  ASSERT_TRUE(asset);
  const auto authored = (*asset)["names"].get<std::vector<std::string>>();
  ASSERT_EQ(authored.size(), 100u);
  EXPECT_EQ(std::vector<std::string>(authored.begin(), authored.begin() + 3),
            (std::vector<std::string>{"Larry", "Jan", "Tom"}));
  EXPECT_EQ(std::set<std::string>(authored.begin(), authored.end()).size(), 100u);

  RankManager::RandomizeNames();
  // Only the order may change. The inequality shows that the names were shuffled, and the
  // multisets below show that none was lost or repeated.
  EXPECT_NE(RankManager::randomNames, authored);
  EXPECT_EQ(std::multiset<std::string>(RankManager::randomNames.begin(), RankManager::randomNames.end()),
            std::multiset<std::string>(authored.begin(), authored.end()));
}

TEST_F(RankManagerTest, PlayerScoreIsAddedSortedAndStoredInTheExactForm) {
  // 195 points: 12th, between R10 (200) and R12 (180); +20 = 215 passes R9 (210) and R10.
  PlayerPrefs::SetString("rankData", HandWritten(Board(30, 11, 195)));
  RankManager::Load();
  EXPECT_EQ(RankManager::GetPlayerRank(), 12);
  RankManager::UpdatePlayerScore(20);
  const RankList& board = *RankManager::rankList;
  EXPECT_EQ(PlayerScore(board), 215);
  EXPECT_TRUE(SortedFalling(board));
  // Nine rivals, R0 on 300 to R8 on 220, still lie above 215, which puts the player tenth.
  EXPECT_EQ(RankManager::GetPlayerRank(), 10);
  EXPECT_EQ(Stored(), HandWritten(board));
  // Searching backwards from position 0 can match only at the start, so this tests that the stored
  // text begins with the two top rivals.
  EXPECT_EQ(Stored().rfind("{\"ranks\":[{\"name\":\"R0\",\"score\":300},{\"name\":\"R1\",\"score\":290},", 0), 0u);
  EXPECT_NE(Stored().find("{\"name\":\"R8\",\"score\":220},{\"name\":\"YOU\",\"score\":215},"), std::string::npos);

  Restart();
  RankManager::Load();
  EXPECT_EQ(PlayerScore(*RankManager::rankList), 215) << "the stored board is read back after a restart";
}

TEST_F(RankManagerTest, LevelUpBoardThenClaimLeavesThePlayerOnTwenty) {
  // The store is empty, so this makes a new board with the player on 0; the two updates then bring
  // the score to 40.
  RankManager::Load();
  RankManager::UpdatePlayerScore(20);
  RankManager::UpdatePlayerScore(20);
  const std::string before = Stored();
  // A level-up regenerates in memory only; the claim's update stores it.
  RankManager::GenerateNewRanks();
  EXPECT_EQ(PlayerScore(*RankManager::rankList), 0);
  EXPECT_EQ(Stored(), before);
  // The player's score restarted at 0 with the new board, so this gives 20. Adding to the earlier
  // 40 would have given 60.
  RankManager::UpdatePlayerScore(20);
  Restart();
  RankManager::Load();
  ASSERT_EQ(RankManager::rankList->ranks.size(), 30u);
  EXPECT_EQ(PlayerScore(*RankManager::rankList), 20);
}

TEST_F(RankManagerTest, UnusableStoredBoardIsReplacedAndStored) {
  struct Case {
    const char* label;
    std::string text;
  };
  const Case cases[] = {
      {"not JSON", "{\"ranks\":[{\"name\":\"YOU\""},
      {"plain words", "hello"},
      {"null", "null"},
      {"an array", "[]"},
      {"no ranks", "{}"},
      {"ranks not an array", "{\"ranks\":\"YOU\"}"},
      {"empty ranks", "{\"ranks\":[]}"},
      {"wrong field type", "{\"ranks\":[{\"name\":\"YOU\",\"score\":\"lots\"}]}"},
      {"fewer than thirty", HandWritten(Board(29, 0, 500))},
      {"one entry", "{\"ranks\":[{\"name\":\"YOU\",\"score\":20}]}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PlayerPrefs::SetString("rankData", c.text);
    // A new capture for each case, so a warning logged for an earlier text cannot satisfy the
    // check.
    LogCapture cap;
    RankManager::Load();
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "RankManager: the stored \"rankData\" is not usable"));
    ASSERT_TRUE(RankManager::rankList);
    ASSERT_EQ(RankManager::rankList->ranks.size(), 30u);
    EXPECT_EQ(PlayerScore(*RankManager::rankList), 0);
    EXPECT_EQ(Stored(), HandWritten(*RankManager::rankList));
    // The repaired board is safe to walk.
    RankManager::UpdatePlayerScore(20);
    EXPECT_EQ(PlayerScore(*RankManager::rankList), 20);
  }
}

TEST_F(RankManagerTest, UsableStoredBoardIsKeptAndSorted) {
  RankList list = Board(31, 30, 1000);
  // Reversed, the board starts with the player on 1000 and then rises from R29 on 10 to R0 on 300.
  // That is out of order but still usable, so loading must sort it in memory and leave the stored
  // text alone.
  std::reverse(list.ranks.begin(), list.ranks.end());
  const std::string text = HandWritten(list);
  PlayerPrefs::SetString("rankData", text);
  LogCapture cap;
  RankManager::Load();
  EXPECT_FALSE(cap.Contains(LogLevel::Warning, "not usable"));
  ASSERT_EQ(RankManager::rankList->ranks.size(), 31u);
  EXPECT_TRUE(SortedFalling(*RankManager::rankList));
  EXPECT_EQ(RankManager::GetPlayerRank(), 1);
  EXPECT_EQ(Stored(), text) << "a usable board is not rewritten at load";
}

TEST_F(RankManagerTest, OnlyTheFirstThirtyEntriesCountForThePlayer) {
  // "YOU" in 31st place is outside the board's capacity: no rank, no update.
  PlayerPrefs::SetString("rankData", HandWritten(Board(31, 30, 0)));
  RankManager::Load();
  EXPECT_EQ(RankManager::GetPlayerRank(), 0);
  RankManager::UpdatePlayerScore(20);
  EXPECT_EQ(PlayerScore(*RankManager::rankList), 0);
  EXPECT_EQ(RankManager::rankList->ranks.size(), 31u);
}

TEST_F(RankManagerTest, InstanceIsBuiltOnDemandAndNamedAfterTheClass) {
  RankManager* made = RankManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name(), "RankManager");
  EXPECT_EQ(RankManager::Instance(), made);
}
