// Missions by level, goal wording and the mission asset format.
#include "game/data/MissionDefinition.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/services/Localization.h"

namespace {

// Mission n gets a single goal of 10 · n points, so the value read back tells which mission was
// chosen.
MissionDefinition WithMissions(int n) {
  MissionDefinition def;
  for (int i = 0; i < n; ++i) def.missions.push_back({{{GoalTypes::points, 10 * (i + 1)}}});
  return def;
}

TEST(MissionDefinitionTest, LevelsCycleThroughTheMissions) {
  MissionDefinition def = WithMissions(4);
  struct Case {
    // With four missions the choice is (level - 1) % 4 + 1: level 4 is still mission 4, level 5
    // starts over at 1, and level 6 gives 2.
    int level, mission;
  } cases[] = {{1, 1}, {4, 4}, {5, 1}, {9, 1}, {6, 2}};
  for (auto c : cases) EXPECT_EQ(def.GetMissionData(c.level).goals[0].value, 10 * c.mission) << "level " << c.level;
  // Level 0 would give a negative index before wrapping, so it is raised to 1 and reported as a
  // warning, not an error.
  LogCapture cap;
  EXPECT_EQ(def.GetMissionData(0).goals[0].value, 10) << "below 1 reads as level 1";
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "below 1"));
}

TEST(MissionDefinitionTest, EmptyListAndGoalPastTheEndAreLoggedNotRead) {
  MissionDefinition none;
  LogCapture cap;
  // The call returns a reference even when there is no mission to refer to; the caller gets one
  // without goals and need not test for null. MissionIndex reports the same case as -1.
  const MissionData& m = none.GetMissionData(3);
  EXPECT_TRUE(m.goals.empty());
  EXPECT_EQ(none.MissionIndex(3), -1);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "the mission list is empty"));

  MissionDefinition one = WithMissions(1);
  const MissionData& mission = one.GetMissionData(1);
  // GoalAt returns a pointer, so an index outside the list, on either side, can be answered with
  // null. Index 1 of a one-goal mission is the first one past the end.
  ASSERT_NE(mission.GoalAt(0), nullptr);
  EXPECT_EQ(mission.GoalAt(1), nullptr);
  EXPECT_EQ(mission.GoalAt(-1), nullptr);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "goal 1 asked of a mission with 1 goals"));
}

TEST(MissionDefinitionTest, GoalWordingByType) {
  struct Case {
    // Types without wording give an empty string whatever their value, and so does 42, a number
    // outside the rows' named types. The asset test uses that empty string to detect goals that
    // cannot be shown.
    GoalTypes type;
    int value;
    const char* text;
  } cases[] = {
      {GoalTypes::points, 30, "Score 30 points"},
      {GoalTypes::pointsInRow, 4, "Make 4 shots in a row"},
      {GoalTypes::perfect, 2, "Make 2 perfects"},
      {GoalTypes::perfectInRow, 3, "Make 3 perfects in a row"},
      {GoalTypes::moneyInGame, 5, "Make 5 money balls"},
      {GoalTypes::noUse, 1, ""},
      {GoalTypes::shots, 0, ""},
      {GoalTypes::totalPoints, 9, ""},
      {static_cast<GoalTypes>(42), 9, ""},
  };
  for (auto c : cases)
    EXPECT_EQ(MissionDefinition::GetMissionDescription(c.type, c.value), c.text) << static_cast<int>(c.type);
  // Switched only after the English rows have been compared. The check asks just that the text
  // changes, so a translation can be reworded freely.
  Localization::SetLanguage("fr");
  EXPECT_NE(MissionDefinition::GetMissionDescription(GoalTypes::points, 30), "Score 30 points");
}

TEST(MissionDefinitionTest, JsonGoalsByNameOrNumberAndBadEntriesSkipped) {
  // The first mission mixes two good goals, one by name and one by number, with an unknown name, a
  // goal without a value and an entry that is not an object.
  auto j = nlohmann::json::parse(R"({"missions": [
      {"goals": [{"type": "perfect", "value": 2}, {"type": 5, "value": 1}, {"type": "jump", "value": 1},
                 {"type": "points"}, 7]},
      {"goals": []},
      {"nogoals": 1}
  ]})");
  LogCapture cap;
  MissionDefinition def = MissionDefinition::FromJson(j);
  // Bad goals are dropped one by one, leaving two. An empty goals array still makes a mission, but
  // a missing one does not, so three entries give two missions.
  ASSERT_EQ(def.missions.size(), 2u);
  ASSERT_EQ(def.missions[0].goals.size(), 2u);
  EXPECT_EQ(def.missions[0].goals[0].type, GoalTypes::perfect);
  EXPECT_EQ(def.missions[0].goals[1].type, GoalTypes::moneyInGame);
  EXPECT_TRUE(def.missions[1].goals.empty());
  EXPECT_TRUE(cap.Contains("unknown type \"jump\""));
  EXPECT_TRUE(cap.Contains("has no whole-number value"));
  // The number is the entry's place in the file, counted from 1, which helps find it in the asset.
  EXPECT_TRUE(cap.Contains("mission 3 has no \"goals\" array"));

  // A root of the wrong kind and an asset that cannot be found both give an empty definition
  // instead of throwing.
  EXPECT_TRUE(MissionDefinition::FromJson(nlohmann::json::array()).missions.empty());
  EXPECT_TRUE(MissionDefinition::Load("Progression/NoSuchAsset").missions.empty());
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "cannot load \"Progression/NoSuchAsset\""));
}

}  // namespace
