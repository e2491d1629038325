// Upgrade prices and effects, alone and at the level manager's levels.
#include "game/data/IncrementalDefinition.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "game/data/LevelDataFixture.h"
#include "platform/core/Log.h"

namespace {

// Takes the shared fixture for its empty scene and key store; most tests here need only the
// definition itself.
class IncrementalDefinitionTest : public LevelDataTest {};

// Each price is 50 · 1.1^level with the fraction cut off, not rounded: level 4 gives 73.2 and
// costs 73, level 10 gives 129.69 and costs 129. The three upgrades share the curve.
TEST_F(IncrementalDefinitionTest, PricesGrowByTenPercentAndTruncate) {
  IncrementalDefinition def;
  const int expected[] = {50, 55, 60, 66, 73, 80, 88, 97, 107, 117, 129};
  for (int level = 0; level <= 10; ++level) {
    EXPECT_EQ(def.AccuracyCostAt(level), expected[level]) << level;
    EXPECT_EQ(def.CoinCostAt(level), expected[level]) << level;
    EXPECT_EQ(def.OfflineCostAt(level), expected[level]) << level;
  }
}

TEST_F(IncrementalDefinitionTest, PricesStopAtTheCapWithoutOverflow) {
  IncrementalDefinition def;
  // Level 184 is the last below 2^31; from 185 on the float product no longer fits an int.
  const struct {
    // The expected price at 184 is computed with the same float arithmetic, since an exact decimal
    // value could differ from it in the last digits.
    int level, price;
  } cases[] = {{0, 50},
               {1, 55},
               {184, static_cast<int>(std::pow(1.1f, 184.0f) * 50.0f)},
               {185, IncrementalDefinition::kMaxPrice},
               {186, IncrementalDefinition::kMaxPrice},
               {100000, IncrementalDefinition::kMaxPrice}};
  for (const auto& c : cases) {
    EXPECT_EQ(def.AccuracyCostAt(c.level), c.price) << c.level;
    // A price that overflowed would turn negative, and the player could then be paid for buying an
    // upgrade.
    EXPECT_GT(def.AccuracyCostAt(c.level), 0) << c.level;
  }
  // Shows that 184 is a real price near the top, about 2.07 billion, and not yet the cap.
  EXPECT_GT(def.AccuracyCostAt(184), 2'000'000'000);
  EXPECT_LT(def.AccuracyCostAt(184), IncrementalDefinition::kMaxPrice);
  // The levels stop where the price does.
  EXPECT_EQ(def.AccuracyMaxLevel(), 185);
  EXPECT_EQ(def.CoinMaxLevel(), 185);
  EXPECT_EQ(def.OfflineMaxLevel(), 185);
  // Other growths: the first capped level, or none when prices never grow.
  for (float growth : {0.05f, 0.5f, 3.0f}) {
    // Checking the level and the one below it pins the first capped level exactly; either check
    // alone would accept a value that is too high or too low.
    const int top = def.MaxLevel(growth);
    EXPECT_EQ(def.Price(growth, top), IncrementalDefinition::kMaxPrice) << growth;
    EXPECT_LT(def.Price(growth, top - 1), IncrementalDefinition::kMaxPrice) << growth;
  }
  // Without growth the factor stays 1 and the cap is never reached, so the largest int stands for
  // "no limit", and level 1,000,000 still costs 50.
  EXPECT_EQ(def.MaxLevel(0.0f), std::numeric_limits<int>::max());
  EXPECT_EQ(def.Price(0.0f, 1'000'000), 50);
  def.CostBase = -50;  // authored by mistake: never a negative price
  EXPECT_EQ(def.Price(0.1f, 3), 0);
}

// Accuracy gains 0.01 a level and stops at 1, so level 150 equals level 100. The other two gain a
// tenth of their base a level: 1 + 0.3 = 1.3 for coins and 50 · 1.3 = 65 an hour offline.
TEST_F(IncrementalDefinitionTest, EffectsByLevel) {
  IncrementalDefinition def;
  EXPECT_EQ(def.AccuracyAt(0), 0.0f);
  EXPECT_FLOAT_EQ(def.AccuracyAt(37), 0.37f);
  EXPECT_FLOAT_EQ(def.AccuracyAt(100), 1.0f);
  EXPECT_EQ(def.AccuracyAt(150), 1.0f);
  EXPECT_EQ(def.CoinBonusAt(0), 1.0f);
  EXPECT_FLOAT_EQ(def.CoinBonusAt(3), 1.3f);
  EXPECT_EQ(def.OfflineRateAt(0), 50.0f);
  EXPECT_FLOAT_EQ(def.OfflineRateAt(3), 65.0f);
}

TEST_F(IncrementalDefinitionTest, CurrentValuesFollowTheLevelManager) {
  // This definition is not the one the account owns. It takes only the levels from the account
  // found in the scene, and falls back to level 0 until there is one.
  IncrementalDefinition def;
  EXPECT_EQ(def.CurrentAccuracyCost(), 50) << "no manager: level 0";
  EXPECT_EQ(def.OfflineEarnings(), 0);
  auto* account = AddAccount();
  // Three different levels, so a getter that read the wrong one would show: 2 gives 60, 1 gives 55
  // and 4 gives 73.
  account->SetAccuracyLevel(2);
  account->SetCoinsLevel(1);
  account->SetOfflineLevel(4);
  EXPECT_EQ(def.CurrentAccuracyCost(), 60);
  EXPECT_EQ(def.CurrentCoinCost(), 55);
  EXPECT_EQ(def.CurrentOfflineCost(), 73);
  EXPECT_FLOAT_EQ(def.CurrentAccuracy(), 0.02f);
  EXPECT_FLOAT_EQ(def.CurrentCoinBonus(), 1.1f);
  EXPECT_FLOAT_EQ(def.CurrentOfflineEarnings(), 70.0f);
}

TEST_F(IncrementalDefinitionTest, JsonOverridesPresentFieldsAndLogsWrongKinds) {
  LogCapture cap;
  // Covers the three cases of a field: present and valid (80 is taken), present with the wrong
  // type (0.1 is kept and logged), and absent (24 is kept silently).
  auto def = IncrementalDefinition::FromJson(nlohmann::json::parse(R"({"CostBase": 80, "AccuracyCost": "a lot"})"));
  EXPECT_EQ(def.CostBase, 80);
  EXPECT_FLOAT_EQ(def.AccuracyCost, 0.1f);
  EXPECT_EQ(def.MaxOfflineSpan, 24);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "field \"AccuracyCost\" has the wrong type"));
}

}  // namespace
