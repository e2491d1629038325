#pragma once
#include "game/data/Achievement.h"
#include "platform/services/AchievementStore.h"

// The game's achievements store: one working list for the whole process,
// reloaded (with its saved states) by each scene's AchievementRules.
class AchievementManager : public AchievementStore<Achievement> {
 public:
  static AchievementManager& Instance();
};
