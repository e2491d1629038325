#pragma once
#include "game/data/GoalTypes.h"
#include "platform/services/AchievementBase.h"

// The game's achievement record: the store's record plus the match statistic
// that drives it and whether its reward has been paid.
class Achievement : public AchievementBase {
 public:
  GoalTypes goalTypes = GoalTypes::points;
  bool claimed = false;

  // Adds "goalTypes" (a name such as "pointsInRow", or its number) and "claimed".
  bool ReadAuthored(const nlohmann::json& entry) override;
  // Adds "claimed" to the store's three values.
  nlohmann::ordered_json SavedState() const override;
  bool RestoreState(const nlohmann::json& state) override;

 protected:
  // The states are saved at once: raises the game event "Save".
  void OnUnlocked() override;
};
