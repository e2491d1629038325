/*
 * Reads and writes the player's progress, keeping one in-memory copy per value in front of
 * BinaryPrefs. The int getters share ReadValidated, which repairs a bad stored number while
 * loading, and their setters share Write, which updates copy and store together without a range
 * check. Coins and the offline time have their own paths, since one is a float stored as an int
 * and the other a 64-bit number stored as text.
 */
#include "game/data/SavedProgress.h"

#include "game/data/Constants.h"
#include "game/data/OfflineClock.h"
#include "game/data/SavedRanges.h"
#include "packages/tech/BinaryPrefs.h"
#include "platform/core/Log.h"
#include "platform/core/SavedNumber.h"

int SavedProgress::ReadValidated(int& copy, const std::string& key, int lowest, int highest) {
  // Only a copy below lowest triggers loading and repair. With lowest 1, a copy of -1 and no
  // stored key, stored is 0, so copy and store both become 1.
  if (copy < lowest) {
    const int stored = BinaryPrefs::GetInt(key, 0);
    if (stored < lowest) {
      copy = lowest;
      BinaryPrefs::SetInt(key, lowest);
    } else if (stored > highest) {
      // Past anything a player reaches: the game's own steps would overflow.
      copy = SavedNumber::InRange(key, static_cast<long long>(stored), lowest, highest);
      BinaryPrefs::SetInt(key, copy);
    } else {
      copy = stored;
    }
  }
  // The store is read again, so a value changed there by other code is returned even when the copy
  // is older.
  return BinaryPrefs::GetInt(key, 0);
}

void SavedProgress::Write(int& copy, const std::string& key, int value) {
  copy = value;
  BinaryPrefs::SetInt(key, value);
}

int SavedProgress::CurrentLevel() {
  return ReadValidated(_currentLevel, Constants::CurrentLevel, 1, SavedRanges::kMaxLevel);
}
void SavedProgress::SetCurrentLevel(int v) { Write(_currentLevel, Constants::CurrentLevel, v); }
int SavedProgress::CurrentProgression() {
  return ReadValidated(_currentProgression, Constants::CurrentProgression, 0, SavedRanges::kMaxProgression);
}
void SavedProgress::SetCurrentProgression(int v) { Write(_currentProgression, Constants::CurrentProgression, v); }
int SavedProgress::HighScore() { return ReadValidated(_highScore, Constants::HighScore, 0, SavedRanges::kMaxScore); }
void SavedProgress::SetHighScore(int v) { Write(_highScore, Constants::HighScore, v); }
int SavedProgress::AccuracyLevel() {
  return ReadValidated(_AccuracyLevel, Constants::AccuracyLevel, 0, SavedRanges::kMaxUpgradeLevel);
}
void SavedProgress::SetAccuracyLevel(int v) { Write(_AccuracyLevel, Constants::AccuracyLevel, v); }
int SavedProgress::CoinsLevel() {
  return ReadValidated(_CoinsLevel, Constants::CoinsLevel, 0, SavedRanges::kMaxUpgradeLevel);
}
void SavedProgress::SetCoinsLevel(int v) { Write(_CoinsLevel, Constants::CoinsLevel, v); }
int SavedProgress::OfflineLevel() {
  return ReadValidated(_OfflineLevel, Constants::OfflineLevel, 0, SavedRanges::kMaxUpgradeLevel);
}
void SavedProgress::SetOfflineLevel(int v) { Write(_OfflineLevel, Constants::OfflineLevel, v); }

float SavedProgress::Coins() {
  // SetCoins never leaves a negative copy, so below 0 can only mean not loaded.
  if (_coins < 0.0f) {
    int stored = BinaryPrefs::GetInt(Constants::Coins, 0);
    if (stored < 0) {
      stored = 0;
      BinaryPrefs::SetInt(Constants::Coins, 0);
    }
    _coins = static_cast<float>(stored);
  }
  return _coins;
}

void SavedProgress::SetCoins(float value) {
  // The balance is kept as an int: held in 0..the largest float below 2^31,
  // so the conversion is defined (and a NaN never reaches it).
  constexpr float kMaxCoins = 2147483520.0f;
  // Written as a negation because a NaN fails the >= test too, and so becomes 0 here.
  if (!(value >= 0.0f)) value = 0.0f;
  if (value > kMaxCoins) value = kMaxCoins;
  // The copy keeps the fraction that the store drops: after setting 12.7, Coins returns 12.7, but
  // 12 once Forget has run.
  _coins = value;
  BinaryPrefs::SetInt(Constants::Coins, static_cast<int>(value));
}

std::int64_t SavedProgress::OfflineTime() {
  if (_OfflineTime >= 0) return _OfflineTime;
  const std::string text = BinaryPrefs::GetString(Constants::OfflineTime, "");
  if (!text.empty()) {
    if (auto parsed = OfflineClock::Parse(text)) {
      _OfflineTime = *parsed;
      return _OfflineTime;
    }
    Log::Warning("SavedProgress: \"" + Constants::OfflineTime + "\" holds \"" + text +
                 "\", not a decimal number; the offline time counts from now");
  }
  // Reached for both empty and unreadable text; storing the moment lets the next session count
  // from it.
  _OfflineTime = OfflineClock::Now();
  BinaryPrefs::SetString(Constants::OfflineTime, std::to_string(_OfflineTime));
  return _OfflineTime;
}

void SavedProgress::RecordOfflineTime() {
  std::int64_t now = OfflineClock::Now();
  if (now > _OfflineTime) {
    _OfflineTime = now;
    BinaryPrefs::SetString(Constants::OfflineTime, std::to_string(now));
  }
}

// A fresh object has each copy at its unloaded -1; the store is untouched.
void SavedProgress::Forget() { *this = SavedProgress{}; }
