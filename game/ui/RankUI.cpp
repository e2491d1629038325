/*
 * Fills a window of leaderboard rows that ends at the player. Start instantiates the rows from the
 * template and sets inited; Refresh, also run on enabling, then rewrites the same rows in place.
 * Both take the window from RowCount and FirstShown, so the two agree on which entries are
 * visible.
 */
#include "game/ui/RankUI.h"

#include <algorithm>
#include <string>

#include "game/controllers/RankManager.h"
#include "game/ui/RankItem.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

// Rank 10 with 6 rows gives index 4, so ranks 5 to 10 show and the player is last. Rank 6 or
// better, or 0 for not found, starts at the top.
int RankUI::FirstShown(int rank, int count) { return rank - count >= 1 ? rank - count : 0; }

int RankUI::RowCount() {
  const int board = static_cast<int>(RankManager::Board().ranks.size());
  const int limit = std::min(board, RankManager::rankCapacity);
  if (showRankCount > limit || showRankCount < 0) {
    if (!warnedCount_)
      Log::Warning("RankUI: showRankCount " + std::to_string(showRankCount) + " does not fit a board of " +
                   std::to_string(limit) + "; showing " + std::to_string(std::clamp(showRankCount, 0, limit)));
    warnedCount_ = true;
  }
  // The clamp keeps first + count within the board and turns a negative setting into no rows.
  return std::clamp(showRankCount, 0, limit);
}

void RankUI::Start() {
  GameObject* parent = container.get();
  GameObject* prefab = itemPrefeb.get();
  if (!parent || !prefab) {
    Log::Error("RankUI: the panel has no container or row template; no rows are built");
    return;
  }
  const RankList& board = RankManager::Board();
  const int c = RowCount();
  const int f = FirstShown(RankManager::GetPlayerRank(), c);
  for (int i = f; i < f + c; ++i) {
    GameObject* row = Object::Instantiate(prefab, parent->transform(), false);
    if (!row) continue;
    row->SetActive(true);
    row->transform()->set_localScale(Vector3(1.0f));
    if (RankItem* item = row->GetComponent<RankItem>()) item->SetValue(board.ranks[i], i + 1);
  }
  inited = true;
}

void RankUI::Refresh() {
  // Before Start has built the rows there is nothing to rewrite.
  if (!inited) return;
  const int c = RowCount();
  if (c <= 0) return;
  GameObject* parent = container.get();
  if (!parent) return;
  const RankList& board = RankManager::Board();
  const int f = FirstShown(RankManager::GetPlayerRank(), c);
  Transform* t = parent->transform();
  for (int j = 0; j < c; ++j) {
    // Row j is taken to be child j of the container, so the children must stay in the order they
    // were created.
    Transform* child = j < t->childCount() ? t->GetChild(j) : nullptr;
    RankItem* item = child ? child->gameObject()->GetComponent<RankItem>() : nullptr;
    if (!item) {
      Log::Warning("RankUI: row " + std::to_string(j) + " is missing; the board window is cut short");
      break;
    }
    item->SetValue(board.ranks[f + j], f + j + 1);
  }
}
