/*
 * Adds a goal type and a claimed flag to what the base achievement reads, saves and restores, and
 * raises the save event on unlocking. Its own two fields are assigned only after the checks have
 * passed.
 */
#include "game/data/Achievement.h"

#include "game/data/GameEvent.h"
#include "platform/core/Log.h"
#include "platform/services/GameEvents.h"

bool Achievement::ReadAuthored(const nlohmann::json& entry) {
  if (!AchievementBase::ReadAuthored(entry)) return false;
  // An entry without these keys gets the goal points and is unclaimed.
  GoalTypes goal = GoalTypes::points;
  bool isClaimed = false;
  auto g = entry.find("goalTypes");
  if (g != entry.end()) {
    std::optional<GoalTypes> parsed;
    if (g->is_string())
      parsed = GoalTypeNames::Parse(g->get<std::string>());
    else if (g->is_number_integer() && g->get<int>() >= 0 && g->get<int>() <= static_cast<int>(GoalTypes::totalPoints))
      parsed = static_cast<GoalTypes>(g->get<int>());
    // Reached with no value for an unknown name, an integer outside the accepted range or any
    // other JSON type, including a fraction.
    if (!parsed) {
      Log::Warning("Achievements: the entry \"" + AchievementID + "\" has an unknown goal type " + g->dump() +
                   "; it is skipped");
      return false;
    }
    goal = *parsed;
  }
  if (auto c = entry.find("claimed"); c != entry.end()) {
    if (!c->is_boolean()) {
      Log::Warning("Achievements: the entry \"" + AchievementID +
                   "\" has a \"claimed\" that is not true or false; "
                   "it is skipped");
      return false;
    }
    isClaimed = c->get<bool>();
  }
  goalTypes = goal;
  claimed = isClaimed;
  return true;
}

nlohmann::ordered_json Achievement::SavedState() const {
  nlohmann::ordered_json j = AchievementBase::SavedState();
  j["claimed"] = claimed;
  return j;
}

bool Achievement::RestoreState(const nlohmann::json& state) {
  // Checked before the base restores anything, so a malformed flag rejects the whole state with no
  // field changed.
  auto c = state.find("claimed");
  if (c != state.end() && !c->is_boolean()) {
    Log::Warning("Achievements: the saved state of \"" + AchievementID +
                 "\" has a \"claimed\" that is not true or false; its authored state is kept");
    return false;
  }
  if (!AchievementBase::RestoreState(state)) return false;
  // A saved state without the flag leaves the current value in place.
  if (c != state.end()) claimed = c->get<bool>();
  return true;
}

void Achievement::OnUnlocked() { GameEvents::Raise(GameEvent(GameEvent::kSave)); }
