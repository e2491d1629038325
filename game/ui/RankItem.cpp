/*
 * Writes one board entry into the row's labels, skipping a label that is not set.
 */
#include "game/ui/RankItem.h"

#include <string>

void RankItem::SetValue(const RankData& rankData, int rank) {
  if (Text* t = rankText.get()) t->text = std::to_string(rank);
  if (Text* t = nameText.get()) t->text = rankData.name;
  if (Text* t = scoreText.get()) t->text = std::to_string(rankData.score);
}
