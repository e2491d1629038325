#pragma once
#include <climits>

// The sound range of each kind of saved number, used to repair what is read
// back. The caps sit far above anything a player can reach and far enough
// below INT_MAX that the game's own increments cannot overflow.
namespace SavedRanges {
inline constexpr int kMaxLevel = 1000000;        // a level number (both variants)
inline constexpr int kMaxScore = 1000000;        // a best score
inline constexpr int kMaxUpgradeLevel = 100000;  // an upgrade's level
inline constexpr int kMaxCount = INT_MAX;        // a career count or a coin balance; sums saturate
inline constexpr int kMaxProgression = 2;        // steps into a level: below the 3 that complete it
inline constexpr int kMaxExp = 99;               // experience into a classic level: 100 levels up
}  // namespace SavedRanges
