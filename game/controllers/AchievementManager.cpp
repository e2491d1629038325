#include "game/controllers/AchievementManager.h"

AchievementManager& AchievementManager::Instance() {
  static AchievementManager manager;
  return manager;
}

void AchievementManager::ResetForTests() {
  Instance().AchievementsList.clear();
  Instance().listID.clear();
}
