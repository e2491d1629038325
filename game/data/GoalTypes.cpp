/*
 * Converts goal types to their asset names and back through one table.
 */
#include "game/data/GoalTypes.h"

#include <array>

namespace {
// The position is the enum's number, so the order must follow GoalTypes; the size must grow with
// it.
constexpr std::array<const char*, 8> kNames = {"points", "pointsInRow", "perfect", "perfectInRow",
                                               "noUse",  "moneyInGame", "shots",   "totalPoints"};
}

const char* GoalTypeNames::Name(GoalTypes type) {
  int i = static_cast<int>(type);
  return i >= 0 && i < static_cast<int>(kNames.size()) ? kNames[i] : "";
}

std::optional<GoalTypes> GoalTypeNames::Parse(const std::string& name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<GoalTypes>(i);
  return std::nullopt;
}
