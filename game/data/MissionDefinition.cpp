/*
 * Turns the missions asset into a list of missions and answers which one a level plays. Load reads
 * the asset and hands it to FromJson, which has ReadGoal check each goal; bad entries are logged
 * and left out, so the result may be an empty list. Later lookups go through MissionIndex, which
 * wraps levels around the list, and GetMissionData, which turns the index into a mission.
 * GetMissionDescription stands apart and needs only a goal's type and value.
 */
#include "game/data/MissionDefinition.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/services/Localization.h"

const GoalData* MissionData::GoalAt(int index) const {
  if (index < 0 || index >= goalCount()) {
    Log::Error("MissionData: goal " + std::to_string(index) + " asked of a mission with " +
               std::to_string(goalCount()) + " goals");
    return nullptr;
  }
  return &goals[static_cast<std::size_t>(index)];
}

int MissionDefinition::MissionIndex(int level) const {
  // Guards the modulo below, which would divide by zero on an empty list.
  if (missions.empty()) return -1;
  if (level < 1) {
    Log::Warning("MissionDefinition: level " + std::to_string(level) + " is below 1; using level 1");
    level = 1;
  }
  // With 3 missions, levels 1, 2 and 3 give 0, 1 and 2, and level 4 gives 3 % 3 = 0 again.
  return (level - 1) % static_cast<int>(missions.size());
}

const MissionData& MissionDefinition::GetMissionData(int level) const {
  // Static, so a reference to it stays valid after the call; the other return refers into missions
  // and lasts only until that vector changes.
  static const MissionData kNoMission;
  int index = MissionIndex(level);
  if (index < 0) {
    Log::Error("MissionDefinition: the mission list is empty; level " + std::to_string(level) +
               " plays a mission without goals");
    return kNoMission;
  }
  return missions[static_cast<std::size_t>(index)];
}

std::string MissionDefinition::GetMissionDescription(GoalTypes type, int value) {
  const char* first = nullptr;
  const char* second = nullptr;
  switch (type) {
    case GoalTypes::points:
      first = "Score", second = "points";
      break;
    case GoalTypes::pointsInRow:
      first = "Make", second = "shots in a row";
      break;
    case GoalTypes::perfect:
      first = "Make", second = "perfects";
      break;
    case GoalTypes::perfectInRow:
      first = "Make", second = "perfects in a row";
      break;
    case GoalTypes::moneyInGame:
      first = "Make", second = "money balls";
      break;
    default:
      return "";
  }
  return Localization::Get(first) + " " + std::to_string(value) + " " + Localization::Get(second);
}

namespace {

// Fills out from one JSON goal. On false the caller must drop out, which may already hold the type
// when the value turns out bad.
bool ReadGoal(const nlohmann::json& g, GoalData& out, const std::string& where) {
  if (!g.is_object()) {
    Log::Error("MissionDefinition: " + where + " is not an object; skipped");
    return false;
  }
  auto type = g.find("type");
  if (type != g.end() && type->is_string()) {
    auto parsed = GoalTypeNames::Parse(type->get<std::string>());
    if (!parsed) {
      Log::Error("MissionDefinition: " + where + " has the unknown type " + type->dump() + "; skipped");
      return false;
    }
    out.type = *parsed;
  } else if (type != g.end() && type->is_number_integer()) {
    out.type = static_cast<GoalTypes>(type->get<int>());  // values outside the enumeration measure 0
  } else {
    Log::Error("MissionDefinition: " + where + " has no goal type; skipped");
    return false;
  }
  auto value = g.find("value");
  if (value == g.end() || !value->is_number_integer()) {
    Log::Error("MissionDefinition: " + where + " has no whole-number value; skipped");
    return false;
  }
  out.value = value->get<int>();
  return true;
}

}  // namespace

MissionDefinition MissionDefinition::FromJson(const nlohmann::json& j) {
  MissionDefinition def;
  // find is called only on an object; anything else takes end() and is turned away by the next
  // test.
  auto list = j.is_object() ? j.find("missions") : j.end();
  if (!j.is_object() || list == j.end() || !list->is_array()) {
    Log::Error("MissionDefinition: the asset has no \"missions\" array");
    return def;
  }
  for (std::size_t m = 0; m < list->size(); ++m) {
    const auto& mj = (*list)[m];
    // Numbered from 1 by place in the asset, so after a skipped mission these numbers run further
    // ahead of the indices in missions.
    const std::string where = "mission " + std::to_string(m + 1);
    auto goals = mj.is_object() ? mj.find("goals") : mj.end();
    if (!mj.is_object() || goals == mj.end() || !goals->is_array()) {
      Log::Error("MissionDefinition: " + where + " has no \"goals\" array; skipped");
      continue;
    }
    MissionData mission;
    for (std::size_t g = 0; g < goals->size(); ++g) {
      GoalData goal;
      if (ReadGoal((*goals)[g], goal, where + ", goal " + std::to_string(g + 1))) mission.goals.push_back(goal);
    }
    // Appended even when no goal survived, so a mission can have zero goals and still hold its
    // place in the level order.
    def.missions.push_back(std::move(mission));
  }
  if (def.missions.empty()) Log::Error("MissionDefinition: the asset holds no missions");
  return def;
}

MissionDefinition MissionDefinition::Load(const std::string& assetPath) {
  auto j = Resources::LoadJson(assetPath);
  if (!j) {
    Log::Error("MissionDefinition: cannot load \"" + assetPath + "\"; no missions");
    return {};
  }
  return FromJson(*j);
}
