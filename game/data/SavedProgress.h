#pragma once
#include <cstdint>
#include <string>

// The level variant's progress in the key store (keys in Constants), with the
// repair applied on read. Each value keeps an in-memory copy that starts at -1
// ("not loaded yet"):
//  - CurrentLevel: a copy of 0 or less loads the stored int; a stored value of
//    0 or less becomes 1 and 1 is written back. The getter then returns the
//    stored value, read afresh.
//  - CurrentProgression, HighScore and the three upgrade levels: the same with
//    "below 0" as the trigger and 0 as the repair.
//  - Coins: a copy below 0 loads the stored int (negative → 0, written back);
//    the getter returns the copy, a float.
//  - OfflineTime: see OfflineTime().
// Each also has a ceiling (SavedRanges) that a stored value is repaired to at
// load, with a logged line.
// Writes set the copy and store the value at once (Coins truncated toward 0,
// held in 0..2^31).
// The level manager owns one of these and forwards its properties to it.
class SavedProgress {
 public:
  int CurrentLevel();
  void SetCurrentLevel(int value);
  int CurrentProgression();
  void SetCurrentProgression(int value);
  int HighScore();
  void SetHighScore(int value);
  int AccuracyLevel();
  void SetAccuracyLevel(int value);
  int CoinsLevel();
  void SetCoinsLevel(int value);
  int OfflineLevel();
  void SetOfflineLevel(int value);
  float Coins();
  void SetCoins(float value);

  // The moment offline time counts from (a file time). Loaded once: an absent
  // or empty text starts the count now and stores it; a text that is not a
  // decimal number is logged and treated the same way.
  std::int64_t OfflineTime();
  // Records now when it is later than the saved moment, so the moment never
  // moves backwards. (The level manager's setter passes a value it ignores.)
  void RecordOfflineTime();

  // Forgets the in-memory copies; the next reads load the store again.
  void Forget();

 private:
  // Loads the stored int when the copy is below `lowest`, repairing a stored
  // value below `lowest` to `lowest` and one above `highest` (SavedRanges) to
  // `highest`, written back; then returns the stored value.
  static int ReadValidated(int& copy, const std::string& key, int lowest, int highest);
  static void Write(int& copy, const std::string& key, int value);

  int _currentLevel = -1;
  int _currentProgression = -1;
  int _highScore = -1;
  int _AccuracyLevel = -1;
  int _CoinsLevel = -1;
  int _OfflineLevel = -1;
  std::int64_t _OfflineTime = -1;
  float _coins = -1.0f;
};
