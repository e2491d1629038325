#pragma once
#include <string>
#include <utility>

// A game event on the GameEvents bus: a name only, or the statistics of a
// finished match under the name "3Points".
struct GameEvent {
  std::string EventName;
  int shots = 0;
  int points = 0;
  int perfects = 0;
  int money = 0;
  int longestStreak = 0;
  int longestPerfects = 0;

  GameEvent() = default;
  explicit GameEvent(std::string name) : EventName(std::move(name)) {}
  GameEvent(int matchShots, int matchPoints, int matchPerfects, int matchMoney, int matchLongestStreak,
            int matchLongestPerfects)
      : EventName(kMatchStats),
        shots(matchShots),
        points(matchPoints),
        perfects(matchPerfects),
        money(matchMoney),
        longestStreak(matchLongestStreak),
        longestPerfects(matchLongestPerfects) {}

  static constexpr const char* kMatchStats = "3Points";
  static constexpr const char* kSave = "Save";
  static constexpr const char* kUpdateAchievementUI = "UpdateAchievementUI";
};
