#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

class LevelAccount;

// The upgrade economy: prices and effects of the accuracy, coin-bonus and
// offline upgrades. The levels themselves live in the level manager
// (LevelAccount); the Current* properties read them from the scene's manager
// and use level 0 when there is none. All arithmetic is single precision.
class IncrementalDefinition {
 public:
  int CostBase = 50;            // price of level 0 of every upgrade
  int CoinBase = 1;             // coin multiplier at coin-bonus level 0
  int OfflineEarningBase = 50;  // coins per hour away at offline level 0
  float AccuracyCost = 0.1f;    // price growth per accuracy level
  float AccuracyValue = 0.01f;  // accuracy gained per level
  float CoinBonusCost = 0.1f;
  float CoinBonusValue = 0.1f;  // multiplier gained per level
  float OfflineEarningsCost = 0.1f;
  float OfflineEarningsValue = 0.1f;  // fraction of OfflineEarningBase gained per level
  int MaxOfflineSpan = 24;            // hours of absence that count at most

  // Prices stop growing here: the largest whole number a float holds below
  // 2^31, so that a price always fits an int and a coin balance.
  static constexpr int kMaxPrice = 2147483520;

  // truncate(pow(1 + growth, level) × CostBase): 50, 55, 60, 66, 73, ... by
  // default, capped at kMaxPrice (level 185 with the default growth).
  int Price(float growth, int level) const;
  // The level an upgrade stops at: the first whose price reaches kMaxPrice
  // (185 with the default growth of 0.1); the largest int when the price
  // never reaches it.
  int MaxLevel(float growth) const;
  int AccuracyMaxLevel() const { return MaxLevel(AccuracyCost); }
  int CoinMaxLevel() const { return MaxLevel(CoinBonusCost); }
  int OfflineMaxLevel() const { return MaxLevel(OfflineEarningsCost); }
  int AccuracyCostAt(int level) const { return Price(AccuracyCost, level); }
  int CoinCostAt(int level) const { return Price(CoinBonusCost, level); }
  int OfflineCostAt(int level) const { return Price(OfflineEarningsCost, level); }
  // 1.0 above level 100, else AccuracyValue × level.
  float AccuracyAt(int level) const;
  // (CoinBonusValue × level + 1) × CoinBase.
  float CoinBonusAt(int level) const;
  // (OfflineEarningsValue × level + 1) × OfflineEarningBase, coins per hour.
  float OfflineRateAt(int level) const;
  // Whole coins earned from `saved` to `now` (file times) at an offline level:
  // nothing when the saved moment is not earlier than now; at most
  // MaxOfflineSpan hours count.
  int OfflineEarningsBetween(std::int64_t saved, std::int64_t now, int offlineLevel) const;

  // The same at the levels of the scene's level manager.
  int CurrentAccuracyCost() const;
  int CurrentCoinCost() const;
  int CurrentOfflineCost() const;
  float CurrentAccuracy() const;
  float CurrentCoinBonus() const;
  float CurrentOfflineEarnings() const;
  // Coins earned during the current absence (0 without a level manager).
  int OfflineEarnings() const;
  int OfflineEarningsFor(LevelAccount& account) const;

  // Fields present in the JSON override the defaults; wrong kinds are logged.
  static IncrementalDefinition FromJson(const nlohmann::json& j);
  static IncrementalDefinition Load(const std::string& assetPath = "Progression/Incremental");
};
