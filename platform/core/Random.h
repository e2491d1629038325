#pragma once
#include <cstdint>

// The one random service. Integer ranges exclude the upper bound, float ranges include it.
class Random {
 public:
  static void InitState(std::uint32_t seed);
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float value();  // [0, 1]
  // A hash of the generator's whole state (replays compare it).
  static std::uint64_t Fingerprint();
};
