/*
 * Finds the active scene's level account and pays out its offline earnings.
 */
#include "game/data/LevelAccount.h"

#include "game/data/IncrementalDefinition.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

LevelAccount* LevelAccount::Find() {
  Scene* scene = SceneManager::GetActiveScene();
  return scene ? scene->FindObjectOfType<LevelAccount>() : nullptr;
}

float LevelAccount::ClaimOfflineEarnins(float times) {
  const IncrementalDefinition* def = incrementalDefinition();
  if (!def) {
    Log::Warning("LevelAccount: no upgrade definition; no offline earnings to claim");
    return 0.0f;
  }
  int earned = def->OfflineEarningsFor(*this);
  if (earned < 1) return 0.0f;
  float credited = static_cast<float>(earned) * times;
  // Pay before restarting the count. Below one coin neither happens, so a short absence keeps
  // adding up. With 75 earned and times 2, 150 are credited.
  SetCoins(credited + Coins());
  SetOfflineTime(0);
  return credited;
}
