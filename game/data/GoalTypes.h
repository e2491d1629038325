#pragma once
#include <optional>
#include <string>

// What a mission goal measures. noUse, shots and totalPoints have no wording
// and always measure 0.
enum class GoalTypes : int {
  points = 0,
  pointsInRow = 1,
  perfect = 2,
  perfectInRow = 3,
  noUse = 4,
  moneyInGame = 5,
  shots = 6,
  totalPoints = 7,
};

namespace GoalTypeNames {
// "points", "pointsInRow", ...; "" for a value outside the enumeration.
const char* Name(GoalTypes type);
std::optional<GoalTypes> Parse(const std::string& name);
}  // namespace GoalTypeNames
