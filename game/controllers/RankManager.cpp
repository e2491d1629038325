/*
 * Keeps a leaderboard in static state and mirrors it in the preference store. Stored text is
 * parsed, checked and sorted; a board that fails the check is replaced by a random one, which is
 * saved at once. Adding to the player's score loads a board if none is held, then sorts and saves,
 * so memory and store agree afterwards. Looking up the rank reads only what is already in memory.
 */
#include "game/controllers/RankManager.h"

#include <algorithm>
#include <utility>

#include "platform/core/EngineState.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
// The null test comes first because the later ones dereference the board. `why` is written only
// when the result is false.
bool IsBoardUsable(const std::optional<RankList>& list, int capacity, std::string& why) {
  if (!list) {
    why = "it is not a board";
    return false;
  }
  // Tested apart from the size below: with a capacity of 0 the size test alone would let an empty
  // board through.
  if (list->ranks.empty()) {
    why = "it has no entries";
    return false;
  }
  // The player's search and update walk the first rankCapacity entries.
  if (static_cast<int>(list->ranks.size()) < capacity) {
    why = "it has " + std::to_string(list->ranks.size()) + " entries, fewer than " + std::to_string(capacity);
    return false;
  }
  return true;
}
}  // namespace

void RankManager::Load() {
  const std::string text = PlayerPrefs::GetString(kPrefsKey, "");
  if (text.empty()) {
    GenerateNewRanks();
    Save();
    return;
  }
  std::optional<RankList> parsed = JsonUtility::FromJson<RankList>(text);
  std::string why;
  if (!IsBoardUsable(parsed, rankCapacity, why)) {
    Log::Warning(std::string("RankManager: the stored \"") + kPrefsKey + "\" is not usable (" + why +
                 "); a new board is generated");
    // Generated boards come sorted; sorting again could swap equal scores and
    // leave the board in memory different from the one just stored.
    GenerateNewRanks();
    Save();
    return;
  }
  rankList = std::move(parsed);
  Sort();
}

const RankList& RankManager::Board() {
  if (!rankList) Load();
  return *rankList;
}

void RankManager::EnsureNames() {
  if (randomNames.empty()) {
    if (auto asset = Resources::LoadJson(kNamesAsset)) {
      auto it = asset->find("names");
      if (it != asset->end() && it->is_array())
        for (const auto& n : *it)
          if (n.is_string() && !n.get<std::string>().empty()) randomNames.push_back(n.get<std::string>());
    }
  }
  // Entries 1..capacity-1 take names by position, so the list must be long enough.
  if (static_cast<int>(randomNames.size()) < rankCapacity) {
    Log::Error("RankManager: the names asset \"" + std::string(kNamesAsset) + "\" holds " +
               std::to_string(randomNames.size()) + " names, fewer than " + std::to_string(rankCapacity) +
               "; numbered rivals fill the rest");
    // With 12 names and a capacity of 30 this adds "Rival 13" to "Rival 30". The list is then long
    // enough, so later calls neither read the asset nor log again.
    for (int i = static_cast<int>(randomNames.size()); i < rankCapacity; ++i)
      randomNames.push_back("Rival " + std::to_string(i + 1));
  }
}

void RankManager::RandomizeNames() {
  EnsureNames();
  const int n = static_cast<int>(randomNames.size());
  for (int i = 0; i < n; ++i) {
    int r = Random::Range(0, n);
    std::swap(randomNames[i], randomNames[r]);
  }
}

void RankManager::GenerateNewRanks() {
  RandomizeNames();
  RankList list;
  // At least one entry, so that the player's slot 0 exists even when the capacity is 0 or
  // negative.
  list.ranks.resize(static_cast<size_t>(std::max(rankCapacity, 1)));
  RandomizeNames();
  list.ranks[0] = RankData{kPlayerName, 0};
  for (size_t k = 1; k < list.ranks.size(); ++k) list.ranks[k] = RankData{randomNames[k], Random::Range(0, 200)};
  rankList = std::move(list);
  // Moves the player out of slot 0, which is why later code finds the entry by name and not by
  // index.
  Sort();
}

void RankManager::Sort() {
  if (!rankList) return;
  // Not a stable sort: equal scores, the player's included, come in any order.
  std::sort(rankList->ranks.begin(), rankList->ranks.end(),
            [](const RankData& a, const RankData& b) { return a.score > b.score; });
}

void RankManager::UpdatePlayerScore(int score) {
  Board();
  // A negative capacity is raised to 0 before the cast; cast directly, it would become a huge
  // unsigned count. A board of 40 entries with a capacity of 30 is walked for 30.
  const size_t walk = std::min(rankList->ranks.size(), static_cast<size_t>(std::max(rankCapacity, 0)));
  for (size_t i = 0; i < walk; ++i)
    if (rankList->ranks[i].name == kPlayerName) rankList->ranks[i].score += score;
  Sort();
  Save();
}

int RankManager::GetPlayerRank() {
  // Does not load, so 0 can mean either that no board is held or that the player is not among the
  // entries walked.
  if (!rankList) return 0;
  const size_t walk = std::min(rankList->ranks.size(), static_cast<size_t>(std::max(rankCapacity, 0)));
  for (size_t i = 0; i < walk; ++i)
    if (rankList->ranks[i].name == kPlayerName) return static_cast<int>(i) + 1;
  return 0;
}

void RankManager::Save() {
  if (!rankList) return;
  PlayerPrefs::SetString(kPrefsKey, JsonUtility::ToJson(*rankList));
  PlayerPrefs::Save();
}

namespace {
// The constant exists so that its initialiser registers this reset during static initialisation.
// The reset clears memory only; the next Board() call goes back to the preference store.
[[maybe_unused]] const bool kRestored = EngineState::AddRestore([] {
  RankManager::rankList.reset();
  RankManager::rankCapacity = 30;
  RankManager::randomNames.clear();
});
}  // namespace
