// The progression assets the level scene ships with.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "game/data/CourtDefintion.h"
#include "game/data/IncrementalDefinition.h"
#include "game/data/LevelProgressionDefinition.h"
#include "game/data/MissionDefinition.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace {

TEST(DefinitionAssetsTest, ShippedAssetsLoadCleanly) {
  // The capture has to exist before the four loads, or their messages would be missed.
  LogCapture cap;
  auto level = LevelProgressionDefinition::Load();
  auto missions = MissionDefinition::Load();
  auto courts = CourtDefintion::Load();
  auto upgrades = IncrementalDefinition::Load();
  // Only errors fail the test; a warning during loading is accepted.
  for (const auto& e : cap.entries()) EXPECT_NE(e.level, LogLevel::Error) << e.message;

  EXPECT_EQ(level.CurrentProgressionRequired(), 3);
  EXPECT_EQ(level.MaxProgressionPoints, 10);

  // A default-constructed definition is the reference, so changing a price in the asset or in the
  // code alone fails here. Both have to move together.
  IncrementalDefinition defaults;
  EXPECT_EQ(upgrades.CostBase, defaults.CostBase);
  EXPECT_EQ(upgrades.OfflineEarningBase, defaults.OfflineEarningBase);
  EXPECT_EQ(upgrades.MaxOfflineSpan, defaults.MaxOfflineSpan);
  EXPECT_EQ(upgrades.AccuracyCost, defaults.AccuracyCost);
  EXPECT_EQ(upgrades.OfflineEarningsValue, defaults.OfflineEarningsValue);

  // At least ten missions, every worded goal type used, and each goal type's
  // target never easier than at its last appearance.
  ASSERT_GE(missions.missions.size(), 10u);
  std::set<GoalTypes> used;
  // A type not seen before reads as 0 through operator[], so its first target only has to be
  // non-negative. After that, 30 points followed by 20 points fails, while 30 followed by 30
  // passes.
  std::map<GoalTypes, int> last;
  for (std::size_t i = 0; i < missions.missions.size(); ++i) {
    const auto& m = missions.missions[i];
    EXPECT_FALSE(m.goals.empty()) << "mission " << i + 1;
    for (const auto& g : m.goals) {
      // An empty description means the type has no wording, so a player would see a blank goal.
      EXPECT_NE(MissionDefinition::GetMissionDescription(g.type, g.value), "") << "mission " << i + 1;
      EXPECT_GE(g.value, last[g.type]) << "mission " << i + 1 << " " << GoalTypeNames::Name(g.type);
      last[g.type] = g.value;
      used.insert(g.type);
    }
  }
  // The sets must be equal, so a missing worded type and an extra type both fail.
  EXPECT_EQ(used, (std::set<GoalTypes>{GoalTypes::points, GoalTypes::pointsInRow, GoalTypes::perfect,
                                       GoalTypes::perfectInRow, GoalTypes::moneyInGame}));

  // Courts: three or more floors and prop sets, each distinct to the eye.
  ASSERT_GE(courts._courtFloors.size(), 3u);
  ASSERT_GE(courts._props.size(), 3u);
  // Equal colours collapse into one entry, so the set is as large as the list only when no two
  // floors share red, green and blue. Alpha is not compared.
  std::set<std::tuple<float, float, float>> floorColours;
  for (const auto& f : courts._courtFloors) floorColours.insert({f.floorColor.r, f.floorColor.g, f.floorColor.b});
  EXPECT_EQ(floorColours.size(), courts._courtFloors.size());
  for (const auto& set : courts._props) EXPECT_GE(set.props.size(), 3u) << set.name;
}

// Levels count from 1 and indices from 0, wrapping at the list's length. Level 4 gives (4 - 1) % 3
// = 0 for three floors and (4 - 1) % 2 = 1 for two prop sets.
TEST(DefinitionAssetsTest, CourtIndicesCycleAndEmptyListsAreHandled) {
  CourtDefintion def;
  def._courtFloors.resize(3);
  def._props.resize(2);
  EXPECT_EQ(def.FloorIndexForLevel(1), 0);
  EXPECT_EQ(def.PropIndexForLevel(1), 0);
  EXPECT_EQ(def.FloorIndexForLevel(4), 0);
  EXPECT_EQ(def.PropIndexForLevel(4), 1);
  // Lookup by index wraps as well, in both directions: 3 of three floors becomes 0, and -1 of two
  // prop sets becomes 1, the last one.
  EXPECT_EQ(def.Floor(3), &def._courtFloors[0]) << "index F reads the first floor";
  EXPECT_EQ(def.PropSet(-1), &def._props[1]);

  // With nothing to wrap around, the index is -1 and the lookup gives a null pointer, so callers
  // must be ready for both. Each case is logged as an error.
  CourtDefintion empty;
  LogCapture cap;
  EXPECT_EQ(empty.FloorIndexForLevel(2), -1);
  EXPECT_EQ(empty.PropIndexForLevel(2), -1);
  EXPECT_EQ(empty.Floor(0), nullptr);
  EXPECT_EQ(empty.PropSet(1), nullptr);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "the floor list is empty"));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "no prop set to build"));
}

TEST(DefinitionAssetsTest, CourtJsonBadValuesFallBack) {
  // One bad value of each kind: a colour word, an unknown pattern and shape, a position with two
  // numbers, and a prop set that is a plain number. The width and the prop's colour are valid and
  // must survive beside them.
  auto j = nlohmann::json::parse(R"({"courtFloors": [{"floorColor": "teal", "pattern": "zebra", "width": 12}],
      "props": [{"name": "x", "props": [{"shape": "torus", "position": [1, 2], "color": "#10203040"}]}, 3]})");
  LogCapture cap;
  auto def = CourtDefintion::FromJson(j);
  // A bad field costs only that field: the floor stays in the list with its default colour and
  // pattern, and keeps the width it was given.
  ASSERT_EQ(def._courtFloors.size(), 1u);
  EXPECT_EQ(def._courtFloors[0].floorColor, CourtFloorData{}.floorColor);
  EXPECT_EQ(def._courtFloors[0].pattern, "plain");
  EXPECT_EQ(def._courtFloors[0].width, 12.0f);
  // The bare 3 is dropped because it has no props to fall back on. The log counts sets from 1, so
  // it is reported as prop set 2.
  ASSERT_EQ(def._props.size(), 1u);
  const PropData& p = def._props[0].props.at(0);
  EXPECT_EQ(p.shape, "box");
  EXPECT_EQ(p.position, Vector3(0, 0, 0));
  // Eight hex digits are read as red, green, blue and then alpha: 102030 is the colour and 40 the
  // alpha, 64 / 255 or about 0.25.
  EXPECT_EQ(p.color, Color::Hex(0x102030, 0x40 / 255.0f));
  EXPECT_TRUE(cap.Contains("is not a colour"));
  EXPECT_TRUE(cap.Contains("unknown pattern \"zebra\""));
  EXPECT_TRUE(cap.Contains("unknown shape \"torus\""));
  EXPECT_TRUE(cap.Contains("prop set 2 has no \"props\" array"));
}

// Numbers that size the court's loops and lists are held to limits at load:
// the asset's default is used, and the error names the field and the limit.
TEST(DefinitionAssetsTest, CourtSizesAndListsPastTheirLimitsAreRefused) {
  // The first floor breaks the limits on both sides, 4e7 above 100 and -3 below 1. The second sits
  // exactly on them, 100 and 1, and must be accepted because the limits are inclusive.
  auto j = nlohmann::json::parse(R"({"courtFloors": [{"width": 4e7, "length": -3, "pattern": "tiles"},
      {"width": 100, "length": 1}]})");
  nlohmann::json manyProps = nlohmann::json::array();
  // One more than the limit of 256, the smallest list that is refused.
  for (int i = 0; i < 257; ++i) manyProps.push_back({{"shape", "box"}});
  j["props"] = {{{"name", "crowd"}, {"props", manyProps}}, {{"name", "few"}, {"props", {{{"shape", "box"}}}}}};
  LogCapture cap;
  auto def = CourtDefintion::FromJson(j);
  ASSERT_EQ(def._courtFloors.size(), 2u);
  EXPECT_EQ(def._courtFloors[0].width, CourtFloorData{}.width);
  EXPECT_EQ(def._courtFloors[0].length, CourtFloorData{}.length);
  EXPECT_EQ(def._courtFloors[1].width, 100.0f);
  EXPECT_EQ(def._courtFloors[1].length, 1.0f);
  EXPECT_TRUE(cap.Contains(LogLevel::Error,
                           "CourtDefintion floor 1: field \"width\" is 40000000.0, outside the limit 1.0 to 100.0"));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "field \"length\" is -3"));
  // The crowded set is dropped whole, not cut to 256 props, while the set after it still loads and
  // moves up to index 0.
  ASSERT_EQ(def._props.size(), 1u);
  EXPECT_EQ(def._props[0].name, "few");
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "lists 257 props, above the limit of 256"));

  nlohmann::json floors = nlohmann::json::array();
  // Again one past the limit, here 64. The whole floor list is refused, so the result has no
  // floors at all.
  for (int i = 0; i < 65; ++i) floors.push_back(nlohmann::json::object());
  LogCapture cap2;
  EXPECT_TRUE(CourtDefintion::FromJson({{"courtFloors", floors}})._courtFloors.empty());
  EXPECT_TRUE(cap2.Contains(LogLevel::Error, "\"courtFloors\" lists 65 entries, above the limit of 64"));
}

}  // namespace
