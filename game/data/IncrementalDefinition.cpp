/*
 * Works out upgrade prices, upgrade effects and the coins earned while the player is away. The
 * formulas take a level as argument and depend only on the definition's fields. The Current*
 * methods look up the scene's LevelAccount, read a level from it and pass that to the same
 * formulas. Nothing here changes the account; crediting coins and restarting the offline count is
 * left to LevelAccount::ClaimOfflineEarnins.
 */
#include "game/data/IncrementalDefinition.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "game/data/DefinitionJson.h"
#include "game/data/LevelAccount.h"
#include "game/data/OfflineClock.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

int IncrementalDefinition::Price(float growth, int level) const {
  // Level 3 at growth 0.1 and base 50 gives 1.331 × 50 = 66.55, which the final cast cuts to 66.
  float factor = std::pow(1.0f + growth, static_cast<float>(level));
  float price = factor * static_cast<float>(CostBase);
  // Past the cap (or not a number at all) the conversion to int would
  // overflow; a price is never below nothing.
  if (std::isnan(price)) return kMaxPrice;
  if (price >= static_cast<float>(kMaxPrice)) return kMaxPrice;
  if (price <= 0.0f) return 0;
  return static_cast<int>(price);
}

int IncrementalDefinition::MaxLevel(float growth) const {
  // The price grows only with a growth above zero and a positive base.
  constexpr int kNever = std::numeric_limits<int>::max();
  // Written as a negation so that a growth that is not a number also ends here.
  if (!(growth > 0.0f) || CostBase <= 0) return kNever;
  if (Price(growth, 0) >= kMaxPrice) return 0;
  // Near the analytic answer, then the exact first level in single precision.
  const double guess = std::log(static_cast<double>(kMaxPrice) / CostBase) / std::log1p(static_cast<double>(growth));
  // Catches huge and undefined guesses before the cast to int, which could not hold them.
  if (!(guess < 1e9)) return kNever;
  // The logarithm is in double precision but Price works in float, so the two may disagree by a
  // level. The search starts a little low and steps until Price itself confirms the answer: by
  // default the guess is about 184.4, the start 182 and the result 185.
  int level = std::max(0, static_cast<int>(guess) - 2);
  while (level > 0 && Price(growth, level - 1) >= kMaxPrice) --level;
  while (level < kNever && Price(growth, level) < kMaxPrice) ++level;
  return level;
}

float IncrementalDefinition::AccuracyAt(int level) const {
  // With the default AccuracyValue of 0.01 the product reaches 1.0 at level 100, so the fixed
  // value joins on smoothly; another AccuracyValue puts a step here.
  if (level > 100) return 1.0f;
  return AccuracyValue * static_cast<float>(level);
}

float IncrementalDefinition::CoinBonusAt(int level) const {
  return (CoinBonusValue * static_cast<float>(level) + 1.0f) * static_cast<float>(CoinBase);
}

float IncrementalDefinition::OfflineRateAt(int level) const {
  return (OfflineEarningsValue * static_cast<float>(level) + 1.0f) * static_cast<float>(OfflineEarningBase);
}

int IncrementalDefinition::OfflineEarningsBetween(std::int64_t saved, std::int64_t now, int offlineLevel) const {
  // A clock set back since the save earns nothing, and the subtraction below relies on now being
  // the later moment.
  if (saved >= now) return 0;
  // Unsigned so that a corrupt moment far in the past cannot overflow; such a
  // span is capped below anyway.
  std::uint64_t span = static_cast<std::uint64_t>(now) - static_cast<std::uint64_t>(saved);
  // The whole-number division drops part seconds before the value becomes a float.
  float seconds = static_cast<float>(span / static_cast<std::uint64_t>(OfflineClock::kTicksPerSecond));
  float hours = seconds / 3600.0f;
  // At level 0 with the defaults, 90 minutes earn 50 × 1.5 = 75 coins, and 30 hours count as 24
  // and earn 1200.
  if (static_cast<float>(MaxOfflineSpan) < hours) hours = static_cast<float>(MaxOfflineSpan);
  return static_cast<int>(OfflineRateAt(offlineLevel) * hours);
}

namespace {
// Takes the getter as a member pointer so that the null check for a scene without an account is
// written once.
int LevelOf(int (LevelAccount::*get)()) {
  LevelAccount* account = LevelAccount::Find();
  return account ? (account->*get)() : 0;
}
}  // namespace

int IncrementalDefinition::CurrentAccuracyCost() const { return AccuracyCostAt(LevelOf(&LevelAccount::AccuracyLevel)); }
int IncrementalDefinition::CurrentCoinCost() const { return CoinCostAt(LevelOf(&LevelAccount::CoinsLevel)); }
int IncrementalDefinition::CurrentOfflineCost() const { return OfflineCostAt(LevelOf(&LevelAccount::OfflineLevel)); }
float IncrementalDefinition::CurrentAccuracy() const { return AccuracyAt(LevelOf(&LevelAccount::AccuracyLevel)); }
float IncrementalDefinition::CurrentCoinBonus() const { return CoinBonusAt(LevelOf(&LevelAccount::CoinsLevel)); }
float IncrementalDefinition::CurrentOfflineEarnings() const {
  return OfflineRateAt(LevelOf(&LevelAccount::OfflineLevel));
}

int IncrementalDefinition::OfflineEarnings() const {
  LevelAccount* account = LevelAccount::Find();
  return account ? OfflineEarningsFor(*account) : 0;
}

int IncrementalDefinition::OfflineEarningsFor(LevelAccount& account) const {
  std::int64_t now = OfflineClock::Now();
  Log::Info("Offline earnings: now " + std::to_string(now) + " (" + OfflineClock::Format(now) + ")");
  return OfflineEarningsBetween(account.OfflineTime(), now, account.OfflineLevel());
}

IncrementalDefinition IncrementalDefinition::FromJson(const nlohmann::json& j) {
  IncrementalDefinition def;
  if (!j.is_object()) {
    Log::Error("IncrementalDefinition: the asset is not a JSON object; using the defaults");
    return def;
  }
  const std::string what = "IncrementalDefinition";
  // The whole-number fields refuse a fraction: a CostBase of 50.5 is logged and stays 50.
  DefinitionJson::Read(j, "CostBase", def.CostBase, what);
  DefinitionJson::Read(j, "CoinBase", def.CoinBase, what);
  DefinitionJson::Read(j, "OfflineEarningBase", def.OfflineEarningBase, what);
  DefinitionJson::Read(j, "AccuracyCost", def.AccuracyCost, what);
  DefinitionJson::Read(j, "AccuracyValue", def.AccuracyValue, what);
  DefinitionJson::Read(j, "CoinBonusCost", def.CoinBonusCost, what);
  DefinitionJson::Read(j, "CoinBonusValue", def.CoinBonusValue, what);
  DefinitionJson::Read(j, "OfflineEarningsCost", def.OfflineEarningsCost, what);
  DefinitionJson::Read(j, "OfflineEarningsValue", def.OfflineEarningsValue, what);
  DefinitionJson::Read(j, "MaxOfflineSpan", def.MaxOfflineSpan, what);
  return def;
}

IncrementalDefinition IncrementalDefinition::Load(const std::string& assetPath) {
  auto j = Resources::LoadJson(assetPath);
  if (!j) {
    Log::Error("IncrementalDefinition: cannot load \"" + assetPath + "\"; using the defaults");
    return {};
  }
  return FromJson(*j);
}
