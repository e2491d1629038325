#pragma once
#include <string>

// Keys of the level variant's progress in the key store (BinaryPrefs).
class Constants {
 public:
  static inline const std::string CurrentLevel = "CURRENTLEVEL_PREF";
  static inline const std::string CurrentProgression = "CURRENTPROGRESSION_PREF";
  static inline const std::string HighScore = "HIGHSCORE_PREF";
  static inline const std::string AccuracyLevel = "ACCURACYLEVEL_PREF";
  static inline const std::string CoinsLevel = "COINSLEVEL_PREF";
  static inline const std::string OfflineLevel = "OFFLINELEVEL_PREF";
  static inline const std::string OfflineTime = "OFFLINETIME_PREF";  // text: decimal file time
  static inline const std::string Coins = "COINS_PREF";
};
