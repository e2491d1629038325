#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The local clock as a file time: 100-nanosecond intervals since
// 1601-01-01 00:00 UTC. UTC-based, so time-zone changes do not move it.
// Offline earnings are the only game logic that reads a wall clock; tests
// replace it to put the player "2 h" away.
class OfflineClock {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  // File time of 1970-01-01 00:00 UTC.
  static constexpr std::int64_t kUnixEpoch = 116'444'736'000'000'000;

  static std::int64_t Now();
  static void SetNowForTests(std::function<std::int64_t()> now);

  static std::int64_t FromUnixSeconds(std::int64_t seconds) { return kUnixEpoch + seconds * kTicksPerSecond; }
  // "2026-12-23 05:30:00 UTC"
  static std::string Format(std::int64_t fileTime);
  // The text as a decimal signed 64-bit number (optional sign, digits only,
  // nothing else), or nullopt.
  static std::optional<std::int64_t> Parse(const std::string& text);
};
