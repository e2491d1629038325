#pragma once
#include <optional>
#include <string>
#include <vector>

#include "packages/tech/Singleton.h"
#include "platform/prefs/JsonUtility.h"

// One entry of the leaderboard.
struct RankData {
  std::string name;
  int score = 0;
};
JSON_RECORD(RankData, name, score)

// The whole board, kept sorted by falling score.
struct RankList {
  std::vector<RankData> ranks;
};
JSON_RECORD(RankList, ranks)

// The simulated local leaderboard: 29 rivals and the player's entry "YOU".
// All state is class-wide and survives scene reloads; the scene's component
// (re)loads it from the preference store before its first frame.
class RankManager : public Singleton<RankManager> {
 public:
  static constexpr const char* kPrefsKey = "rankData";
  static constexpr const char* kPlayerName = "YOU";
  static constexpr const char* kNamesAsset = "Names/RivalNames";

  // The board; none until loaded or generated.
  static inline std::optional<RankList> rankList;
  static inline int rankCapacity = 30;
  // Rival names, shuffled in place; read from the names asset on first use.
  static inline std::vector<std::string> randomNames;

  void Start() override { Load(); }

  // Reads "rankData" and repairs it: absent, unreadable, empty or short boards
  // are replaced by a generated one, stored at once.
  static void Load();
  // Loads the board when none is held yet (for readers that may run first).
  static const RankList& Board();

  // A fresh board with the player on 0, sorted; not stored.
  static void GenerateNewRanks();
  // Adds `score` to every "YOU" among the first rankCapacity entries, sorts, stores.
  static void UpdatePlayerScore(int score);
  // 1-based position of the first "YOU" among the first rankCapacity entries; 0 if none.
  static int GetPlayerRank();
  static void Sort();
  // Writes the board to "rankData" and flushes the preference store.
  static void Save();
  static void RandomizeNames();

 private:
  static void EnsureNames();
};
