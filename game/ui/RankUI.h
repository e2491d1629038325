#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/ScrollRect.h"

// The leaderboard panel: a window of `showRankCount` rows around the player.
// Rows are built the first time the panel runs and only rewritten afterwards.
class RankUI : public ComponentT<RankUI> {
 public:
  Ref<GameObject> container;   // parent of the rows
  Ref<GameObject> itemPrefeb;  // template row carrying a RankItem
  Ref<ScrollRect> scrollRect;  // not used
  Ref<GameObject> reward;      // not used
  int showRankCount = 6;
  bool inited = false;

  void Start() override;
  void OnEnable() override { Refresh(); }

  // Rewrites the existing rows from the current board.
  void Refresh();
  // First board index shown for a player ranked `rank` (1-based, 0 = not found).
  static int FirstShown(int rank, int count);

 private:
  // Rows shown: showRankCount, limited to the board (logged once).
  int RowCount();
  bool warnedCount_ = false;
};
