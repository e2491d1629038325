/*
 * Holds a row's three labels; the caller passes the rank, which is not read from the entry.
 */
#pragma once
#include "game/controllers/RankManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

// One row of the leaderboard panel.
class RankItem : public ComponentT<RankItem> {
 public:
  Ref<Text> rankText;
  Ref<Text> nameText;
  Ref<Text> scoreText;

  void SetValue(const RankData& rankData, int rank);
};
