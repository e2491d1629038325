#pragma once
#include "platform/core/Component.h"
#include "platform/services/GameEvents.h"

struct GameEvent;

// Turns the statistics of each finished match into achievement progress, and
// saves the achievement states when asked to.
class AchievementRules : public ComponentT<AchievementRules> {
 public:
  AchievementRules() = default;
  AchievementRules(const AchievementRules& other) : ComponentT<AchievementRules>(other) {}

  // Loads the list and the saved states.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // "Save" saves the states; "3Points" advances the achievements.
  void OnGameEvent(const GameEvent& e);
  void CheckAchievements(int shots, int points, int perfects, int money, int longestStreak, int longestPerfects);

 private:
  GameEvents::Token token_ = 0;
};
