#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/data/GoalTypes.h"

// One goal of a mission: the measured quantity must reach `value`.
struct GoalData {
  GoalTypes type = GoalTypes::points;
  int value = 0;
};

// All goals must be met for the mission to count as complete.
struct MissionData {
  std::vector<GoalData> goals;

  int goalCount() const { return static_cast<int>(goals.size()); }
  // The goal at `index`, or null (logged) when the index is outside the goals.
  const GoalData* GoalAt(int index) const;
};

// The missions, in the order levels use them; they repeat after the last.
class MissionDefinition {
 public:
  std::vector<MissionData> missions;

  // The mission of a level (levels count from 1): missions[(level - 1) mod N].
  // With no missions at all this is logged and an empty mission (no goals)
  // is returned; a level below 1 is logged and read as 1.
  const MissionData& GetMissionData(int level) const;
  // The mission index a level uses, or -1 when there are no missions.
  int MissionIndex(int level) const;

  // One line of wording for a goal ("Score 30 points"); "" for the types
  // without wording.
  static std::string GetMissionDescription(GoalTypes type, int value);

  // {"missions": [{"goals": [{"type": "points", "value": 10}, ...]}, ...]}.
  // A goal type may be written by name or by number. Unreadable goals and
  // missions are logged and skipped.
  static MissionDefinition FromJson(const nlohmann::json& j);
  static MissionDefinition Load(const std::string& assetPath = "Progression/Missions");
};
